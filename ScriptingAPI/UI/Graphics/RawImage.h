// VornaEngine.UI.RawImage: any texture, or a window of it in UV units (not clamped), on a canvas
// as one quad; masks and rect clippers cut it. Without a texture it draws its material's main
// texture, else white. The game sets its texture at run time.
#pragma once

#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/UI/Graphics/MaskableGraphicElement.h"

namespace VornaEngine::UI
{
class RawImage : public MaskableGraphicElement
{
    VORNA_CLASS(RawImage, MaskableGraphicElement)
public:
    void Construct();

    Texture* GetTexture() const { return m_SourceTexture.Get(); }
    // The same texture marks nothing; another marks the geometry, then the material.
    void SetTexture(Texture* value);
    Rect GetUvWindow() const { return m_UvWindow; }
    void SetUvWindow(Rect value);
    Managed::Ref<Texture> GetDisplayTexture() override;
    // The rect's size becomes the window's size in the texture's pixels; nothing is marked.
    void FitToNativeSize() override;
    void OnPopulateMesh(VertexHelper* vertices) override;
    using MaskableGraphicElement::OnPopulateMesh;

    Managed::Ref<Texture> m_SourceTexture;
    Rect m_UvWindow{0.0f, 0.0f, 1.0f, 1.0f};
};
}
