// Buttons made of the legacy GUI layer's screen textures, hit by the mouse over the rectangle the
// texture covers for the main camera (taken at start). GuiTextureButton tints itself while the
// pointer is over it and sends its message on a press; GuiTextureToggle flips its state on a
// press, sends its message, shows its hover or normal texture and tints itself and the label in
// its children by the state.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VornaEngine
{
class GameObject;
class GUIText;
class GUITexture;
class Texture;
}

class GuiTextureButton : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GuiTextureButton, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();

    VornaEngine::Color normalColour;
    VornaEngine::Color hoverColour;
    Managed::Ref<System::String> message;
    Managed::Ref<VornaEngine::GameObject> messageTarget;
    VornaEngine::Rect screenRect;
};

class GuiTextureToggle : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GuiTextureToggle, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();
    // The texture for the hover state, the tint for the on state, the label 1.75 times as bright.
    void Refresh();

    Managed::Ref<VornaEngine::Texture> normalTexture;
    Managed::Ref<VornaEngine::Texture> hoverTexture;
    VornaEngine::Color onColour;
    VornaEngine::Color offColour;
    bool isOn;
    bool hovered;
    Managed::Ref<System::String> message;
    Managed::Ref<VornaEngine::GameObject> messageTarget;
    VornaEngine::Rect screenRect;
    Managed::Ref<VornaEngine::GUIText> label;
};
