// A legacy screen-space image: a GUI element drawing its texture over the rectangle its game
// object's position and scale make in viewport units, moved by a pixel inset, with nine-slice
// borders that keep their pixel size. It draws with the internal GUI-texture shader and a
// property sheet of its own, rebuilt when the texture's size or the mip skip changes.
#pragma once

#include <cstdint>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Text/GUIElement.h"

class ShaderPropertySheet;
class Texture;

class GUITexture : public GUIElement
{
    DECLARE_OBJECT_CLASS(GUITexture, GUIElement, 131)
public:
    GUITexture(MemoryLabel label, ObjectCreationMode mode);
    ~GUITexture() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void RenderGUIElement(const Rectf& cameraRect) override;
    // Only the camera rectangle's size is used.
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    Texture* GetTexture() const;
    // Null clears the reference; caches the image size and mip skip, then rebuilds the sheet.
    void SetTexture(Texture* texture);
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    // Null until a texture was drawn or set.
    const ShaderPropertySheet* GetPropertySheet() const { return m_Sheet; }

    int32_t m_LeftBorder = 0;
    int32_t m_RightBorder = 0;
    int32_t m_TopBorder = 0;
    int32_t m_BottomBorder = 0;
    PPtr<Texture> m_Texture;
    Rectf m_PixelInset;

private:
    static void InitializeClass();
    static void CleanupClass();
    void RebuildSheet();
    void DrawWithBorders(const Rectf& rect, const Texture& texture);

    ColorRGBAf m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    ShaderPropertySheet* m_Sheet = nullptr;
    int32_t m_CachedWidth = 0;
    int32_t m_CachedHeight = 0;
    int32_t m_CachedMipSkip;
};
