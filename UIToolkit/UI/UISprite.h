// UISprite: draws one named sprite of an atlas. The sprite is looked up lazily, once per change
// of name, atlas or anything that marks the widget changed; an empty name takes the atlas's first
// sprite. Trimmed margins shrink the drawn rectangle: in proportion in the simple and filled
// types, in widget pixels in the others.
#pragma once

#include "UIToolkit/UI/UISpriteBase.h"

class UIAtlas;
class UISpriteInfo;

class UISprite : public UISpriteBase
{
    VORNA_CLASS(UISprite, UISpriteBase)
public:
    Managed::Ref<VornaEngine::Material> GetMaterial() override { return Managed::Ref<VornaEngine::Material>(MaterialPointer()); }
    // Its atlas's draw material, unheld; none without a live atlas.
    VornaEngine::Material* MaterialPointer();
    // A sprite of exactly this class reads its draw inputs plainly: its atlas's material, then the
    // base texture and shader reads of it.
    bool BorrowDrawInputs(BorrowedDrawInputs& inputs) override;
    // Its atlas, for a sprite of exactly this class.
    const void* DrawInputsKey() override;
    Managed::Ref<UIAtlas> GetAtlas() const { return atlas; }
    // The widget leaves its panel and looks its sprite up again.
    void SetAtlas(UIAtlas* value);
    Managed::Ref<System::String> GetSpriteName() const { return spriteName; }
    void SetSpriteName(System::String* value);
    bool GetHasSpriteInfo() { return static_cast<bool>(GetAtlasSprite()); }
    // Obsolete: centerType instead.
    bool GetCenterVisible() const { return centerType != Hidden; }
    void SetCenterVisible(bool value);
    bool GetGradientEnabled() const { return gradientEnabled; }
    void SetGradientEnabled(bool value);
    VornaEngine::Color GetTopTint() const { return topTint; }
    void SetTopTint(const VornaEngine::Color& value);
    VornaEngine::Color GetBottomTint() const { return bottomTint; }
    void SetBottomTint(const VornaEngine::Color& value);

    Managed::Ref<UISpriteInfo> GetAtlasSprite();
    void TakeSpriteInfo(UISpriteInfo* sprite);

    VornaEngine::Vector4 GetBorderInsets() override;
    float GetPixelSize() override;
    bool GetUsesPremultipliedAlpha() override;
    int32_t GetSmallestWidth() override;
    int32_t GetSmallestHeight() override;
    VornaEngine::Vector4 GetFillBounds() override;
    void SnapToPixels() override;
    void OnRegister() override;
    void OnFrame() override;
    void FillGeometry(Vertices* verts, TexCoords* uvs, Colors* cols) override;

    Managed::Ref<UIAtlas> atlas;
    Managed::Ref<System::String> spriteName;
    bool legacyCenterVisible = true;
    Managed::Ref<UISpriteInfo> resolvedInfo;
    bool spriteResolved = false;

private:
    // The trimmed margins in widget pixels for the sprite's type (w and h the padded size).
    Trims TrimsOf(const UISpriteInfo& sprite);
    int32_t SlicedMinimum(float borders, int32_t trims);
};
