// UITexture: a widget that draws one texture, or the rectangle uvRect of it, through the sprite
// fills. The texture comes from the widget or its material; without a material the shader is
// found by the toolkit's default name. A widget alone in its draw call swaps texture or shader
// on the draw call itself instead of leaving its panel. Odd texture sizes trim one drawn pixel on
// the unflipped side so texels stay on pixels; fixedAspect letterboxes the texture in the widget.
#pragma once

#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "UIToolkit/UI/UISpriteBase.h"

namespace VornaEngine
{
class Shader;
}

class UITexture : public UISpriteBase
{
    VORNA_CLASS(UITexture, UISpriteBase)
public:
    Managed::Ref<VornaEngine::Texture> GetMainTexture() override;
    void SetMainTexture(VornaEngine::Texture* value) override;
    Managed::Ref<VornaEngine::Material> GetMaterial() override { return material; }
    void SetMaterial(VornaEngine::Material* value) override;
    Managed::Ref<VornaEngine::Object> GetShader() override;
    // A value that is not a shader raises InvalidCastException.
    void SetShader(VornaEngine::Object* value) override;
    // The material's shader name carries the premultiplied marker; tested once per change.
    bool GetUsesPremultipliedAlpha() override;
    VornaEngine::Vector4 GetBorderInsets() override { return border; }
    void SetBorderInsets(const VornaEngine::Vector4& value) override;
    VornaEngine::Rect GetUVRect() const { return uvRect; }
    void SetUVRect(const VornaEngine::Rect& value);
    bool GetFixedAspect() const { return fixedAspect; }
    // Resets the fill region, which the next update fits to the texture again.
    void SetFixedAspect(bool value);
    VornaEngine::Vector4 GetFillBounds() override;
    void OnFrame() override;
    void SnapToPixels() override;
    void FillGeometry(Vertices* verts, TexCoords* uvs, Colors* cols) override;

    VornaEngine::Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Managed::Ref<VornaEngine::Texture> texture;
    Managed::Ref<VornaEngine::Material> material;
    Managed::Ref<VornaEngine::Shader> shader;
    VornaEngine::Vector4 border{};
    bool fixedAspect = false;
    int32_t premultipliedCache = -1;

private:
    // A draw call of its own and no material: texture and shader changes go to the draw call.
    bool OwnsItsDrawCall() const;
    // Leaves the panel and rebuilds; the premultiplied test runs again.
    void Rebuild();
};
