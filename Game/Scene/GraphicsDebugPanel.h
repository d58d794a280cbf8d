// GraphicsDebugPanel: a developer's panel in the immediate-mode GUI. Two buttons show one of two
// preview objects (and aim the orbit camera at it), two more step the quality level, and a column
// drives the materials: shader keywords, three float properties, a texture from the list, a tint,
// or, in swap mode, a swap of their shaders. Two sliders turn a third object about x and y. After
// every change each material takes the game's shader variant for its keywords (it keeps its
// shader, with an error naming it and its keywords, when there is none).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class OrbitPanZoomCamera;
namespace System
{
class Array;
}
namespace VornaEngine
{
class Component;
class GUISkin;
class Material;
class Texture;
}

class GraphicsDebugPanel : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GraphicsDebugPanel, VornaEngine::GameBehaviour)
public:
    using TextureList = System::Collections::Generic::List<Managed::Ref<VornaEngine::Texture>>;

    void Construct();
    void Start();
    void OnGUI();
    void ApplyColoursAndSettings();
    void ApplySettings();
    void SetTintColours();
    void SetBlackTint();
    void SwapShaders();
    static void SetKeyword(VornaEngine::Material* material, bool on, const char* keyword);
    // The previous (-1) or next (+1) texture of the list, wrapping; a texture not in the list
    // counts as the first.
    void StepTexture(int32_t direction);
    // The two tint switches exclude each other: turning one on turns the other off and sets its
    // tint. The two sliders they govern are enabled while either is on.
    void SetSwitch4(bool on);
    void SetSwitch5(bool on);
    bool SlidersEnabled() const { return keywordSwitch4 || keywordSwitch5; }

    // --- Fields, in declaration order ---
    Managed::Ref<System::Array> materials;
    Managed::Ref<TextureList> textures;
    Managed::Ref<VornaEngine::GUISkin> skin;
    Managed::Ref<VornaEngine::Component> turnedObject;
    Managed::Ref<VornaEngine::GameObject> preview1;
    Managed::Ref<VornaEngine::GameObject> preview2;
    bool shaderSwapMode;
    bool keywordSwitch1;
    bool keywordSwitch2;
    bool keywordSwitch3;
    bool keywordSwitch4;
    bool keywordSwitch5;
    bool keywordSwitch6;
    float valueA;
    float valueB;
    bool textureSwitch;
    Managed::Ref<VornaEngine::Texture> currentTexture;
    float valueC;
    float angleY;
    float angleX;
    bool mode;
    bool markedSwitch;
    Managed::Ref<OrbitPanZoomCamera> viewScript;

private:
    void DrawModeButtons(float width);
    void DrawMarkedToggles(float width, float height);
    void DrawQualityRow(float width, float height);
    void DrawSettingsColumn(float width, float height);
    void ShowPreview(bool first);
};
