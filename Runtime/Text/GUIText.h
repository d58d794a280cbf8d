// A legacy screen-space text: a GUI element whose game object's position is a viewport point.
// The camera's GUILayer draws the cached generator's mesh with the element's material, either
// pixel-exact at the font's size (the default) or scaled by the game object's scale.
#pragma once

#include <cstdint>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Text/GUIElement.h"
#include "Runtime/Utilities/EngineString.h"

class Material;
class TextMeshGenerator;
namespace TextRenderingPrivate
{
class Font;

class GUIText : public GUIElement
{
    DECLARE_OBJECT_CLASS(GUIText, GUIElement, 132)
public:
    static constexpr int32_t kSerializedVersion = 3;

    GUIText(MemoryLabel label, ObjectCreationMode mode);
    ~GUIText() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // m_Font, else the built-in font.
    Font* GetFont() const;
    // Both null when neither the element nor the built-in font gives them (logged once per lookup).
    void GetFontAndMaterial(Font*& font, Material*& material);
    void SetFont(int32_t fontInstanceID) { m_Font.SetInstanceID(fontInstanceID); }
    void SetMaterial(int32_t materialInstanceID) { m_Material.SetInstanceID(materialInstanceID); }

    core::string m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset = Vector2f(0.0f, 0.0f);
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
    bool m_PixelCorrect = true;
    bool m_RichText = true;

private:
    static void InitializeClass();
    static void CleanupClass();
    TextMeshGenerator* GetGenerator(Font& font);
    // The anchor point's offset of the generator's block (with the alignment term when aligned).
    Vector2f GetBlockOffset(const TextMeshGenerator& generator, bool withAlignment) const;
};
}

using TextRenderingPrivate::GUIText;
