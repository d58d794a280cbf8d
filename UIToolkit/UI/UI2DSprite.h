// UI2DSprite: draws an engine sprite asset (or, without one, the whole main texture of its
// material) through the sprite fills, with its own material or shader and border widths. The
// frame animator hands it the next sprite to take in its own update; with keepSpriteAspect the
// drawn region keeps the sprite's aspect inside the widget.
#pragma once

#include "ScriptingAPI/Math/Vector4.h"
#include "UIToolkit/UI/UISpriteBase.h"

namespace VornaEngine
{
class Shader;
class Sprite;
}

class UI2DSprite : public UISpriteBase
{
    VORNA_CLASS(UI2DSprite, UISpriteBase)
public:
    Managed::Ref<VornaEngine::Sprite> GetSpriteAsset() const { return spriteAsset; }
    void SetSpriteAsset(VornaEngine::Sprite* value);
    Managed::Ref<VornaEngine::Material> GetMaterial() override { return material; }
    void SetMaterial(VornaEngine::Material* value) override;
    // The material's shader; without material the stored one, found by the default name when none.
    Managed::Ref<VornaEngine::Object> GetShader() override;
    // A value that is not a shader raises InvalidCastException.
    void SetShader(VornaEngine::Object* value) override;
    Managed::Ref<VornaEngine::Texture> GetMainTexture() override;
    bool GetUsesPremultipliedAlpha() override;
    float GetPixelSize() override { return unitPixelSize; }
    VornaEngine::Vector4 GetBorderInsets() override { return insets; }
    void SetBorderInsets(const VornaEngine::Vector4& value) override;
    VornaEngine::Vector4 GetFillBounds() override;
    void OnFrame() override;
    void SnapToPixels() override;
    void FillGeometry(Vertices* verts, TexCoords* uvs, Colors* cols) override;

    Managed::Ref<VornaEngine::Sprite> spriteAsset;
    Managed::Ref<VornaEngine::Material> material;
    Managed::Ref<VornaEngine::Shader> shader;
    VornaEngine::Vector4 insets{};
    bool keepSpriteAspect = false;
    float unitPixelSize = 1.0f;
    Managed::Ref<VornaEngine::Sprite> pendingSpriteAsset;
    int32_t premultipliedCache = -1;

private:
    // The sprite asset's trimmed margins and untrimmed size, in its pixels.
    Trims AssetTrims();
};
