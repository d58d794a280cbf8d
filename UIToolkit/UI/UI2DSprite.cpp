/*
 * Draws a sprite asset, or a material's whole texture, by turning its pixel rectangles into
 * texture coordinates for the fills of UISpriteBase. Setters that change the sprite, material or
 * shader first take the widget off its panel, and those that can change the shader in use also
 * reset the cached premultiplied-alpha answer. OnFrame takes over a pending sprite before the base
 * update, and AssetTrims supplies the transparent margins to the layout methods. A missing sprite
 * or texture is allowed, so code that needs one tests for it first.
 */
#include "UIToolkit/UI/UI2DSprite.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"

using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Vector2;
using VornaEngine::Vector4;

void UI2DSprite::SetSpriteAsset(VornaEngine::Sprite* value)
{
    if (Object::OperatorEquals(spriteAsset.Get(), value))
        return;
    // The widget leaves its panel while the old sprite is still set, and looks for a panel again
    // once the new one is in place, because the main texture comes from the sprite.
    RemoveFromPanel();
    spriteAsset = value;
    // A direct set replaces a waiting sprite, which OnFrame would otherwise put over it. It is
    // cleared after the assignment because value may be that very sprite, passed in by OnFrame.
    pendingSpriteAsset = nullptr;
    FindOrCreatePanel();
}

void UI2DSprite::SetMaterial(VornaEngine::Material* value)
{
    if (Object::OperatorEquals(material.Get(), value))
        return;
    RemoveFromPanel();
    material = value;
    // The new material may bring another shader, so the premultiplied answer has to be worked out
    // again.
    premultipliedCache = -1;
    MarkChanged();
}

Managed::Ref<Object> UI2DSprite::GetShader()
{
    return ShaderOfMaterialOrDefault(material.Get(), shader);
}

void UI2DSprite::SetShader(Object* value)
{
    // The cast comes first, so a value of the wrong type raises before any state has changed.
    VornaEngine::Shader* next = Managed::Cast<VornaEngine::Shader>(value);
    if (Object::OperatorEquals(shader.Get(), next))
        return;
    RemoveFromPanel();
    shader = next;
    // While a material is set, GetShader answers from it, so the stored shader has no bearing on
    // the cached answer.
    if (!Object::OperatorBool(material.Get()))
    {
        premultipliedCache = -1;
        MarkChanged();
    }
}

Managed::Ref<VornaEngine::Texture> UI2DSprite::GetMainTexture()
{
    // The sprite's texture wins over the material's. With neither the result is null, and
    // FillGeometry then adds nothing.
    if (Object::OperatorBool(spriteAsset.Get()))
        return Managed::Ref<VornaEngine::Texture>(spriteAsset->GetTexture().Get());
    if (Object::OperatorBool(material.Get()))
        return material->GetMainTexture();
    return nullptr;
}

bool UI2DSprite::GetUsesPremultipliedAlpha()
{
    // -1 means not yet known; 0 and 1 are the remembered answers, which save testing the shader's
    // name on each call.
    if (premultipliedCache != -1)
        return premultipliedCache == 1;
    const bool premultiplied = NamesPremultipliedShader(GetShader().Get());
    premultipliedCache = premultiplied ? 1 : 0;
    return premultiplied;
}

void UI2DSprite::SetBorderInsets(const Vector4& value)
{
    if (!Vector4::OperatorNotEquals(insets, value))
        return;
    insets = value;
    MarkChanged();
}

// --- Drawn rectangle ---

UISpriteBase::Trims UI2DSprite::AssetTrims()
{
    // Needs a sprite; callers test for one. The offset gives the left and bottom margins, and the
    // rest of the size gives right and top. A 64 by 64 sprite with a 50 by 40 texture rectangle at
    // offset (4, 10) has margins of 4 left, 10 bottom, 10 right and 14 top.
    const VornaEngine::Rect r = spriteAsset->GetRect();
    const VornaEngine::Rect t = spriteAsset->GetTextureRect();
    const Vector2 o = spriteAsset->GetTextureRectOffset();
    return Trims{Mathf::RoundToInteger(o.x),
                 Mathf::RoundToInteger(o.y),
                 Mathf::RoundToInteger(r.width - t.width - o.x),
                 Mathf::RoundToInteger(r.height - t.height - o.y),
                 Mathf::RoundToInteger(r.width),
                 Mathf::RoundToInteger(r.height)};
}

Vector4 UI2DSprite::GetFillBounds()
{
    Trims trims{};
    // Tiled sprites pass no trims, and neither does a widget without a sprite.
    const bool trimmed = Object::OperatorBool(spriteAsset.Get()) && GetSpriteType() != Tiled;
    if (trimmed)
        trims = AssetTrims();
    // The total border per axis goes into the bounds: insets (4, 2, 6, 2) at pixel size 2 become
    // (8, 4, 12, 4), so 20 across and 8 up. Keeping the aspect counts no border.
    const Vector4 b = keepSpriteAspect ? Vector4{} : GetBorderInsets() * GetPixelSize();
    return TrimmedFillBounds(trimmed ? &trims : nullptr, b.x + b.z, b.y + b.w);
}

// --- Life cycle and geometry ---

void UI2DSprite::OnFrame()
{
    // Comes before the base update, so the base already works with the new sprite.
    if (pendingSpriteAsset)
    {
        if (!Object::OperatorEquals(pendingSpriteAsset.Get(), spriteAsset.Get()))
            SetSpriteAsset(pendingSpriteAsset.Get());
        // Also clears a pending sprite equal to the present one, which SetSpriteAsset was not
        // called for.
        pendingSpriteAsset = nullptr;
    }
    UISpriteBase::OnFrame();
    if (!keepSpriteAspect || !Object::OperatorBool(GetMainTexture().Get()) || !Object::OperatorBool(spriteAsset.Get()))
        return;
    const Trims t = AssetTrims();
    LetterboxFillRegion(float(t.w + t.left + t.right) / float(t.h + t.bottom + t.top));
}

void UI2DSprite::SnapToPixels()
{
    UIWidget::SnapToPixels();
    const int32_t type = GetSpriteType();
    if (type == Tiled || !Object::OperatorBool(GetMainTexture().Get()))
        return;
    // Types other than Simple and Filled keep their size when they have borders; a tiled sprite
    // has already returned above.
    if (type != Simple && type != Filled && GetHasBorderInsets())
        return;
    if (!Object::OperatorBool(spriteAsset.Get()))
        return;
    const VornaEngine::Rect r = spriteAsset->GetRect();
    const int32_t w = Mathf::RoundToInteger(r.width), h = Mathf::RoundToInteger(r.height);
    // Odd sizes go up by one to an even number: 33 becomes 34, while 32 stays. The size is the
    // untrimmed one.
    SetWidth(w + (w & 1));
    SetHeight(h + (h & 1));
}

void UI2DSprite::FillGeometry(Vertices* verts, TexCoords* uvs, Colors* cols)
{
    Managed::Ref<VornaEngine::Texture> tex = GetMainTexture();
    if (!Object::OperatorBool(tex.Get()))
        return;
    const float tw = float(tex->GetWidth()), th = float(tex->GetHeight());
    // Without a sprite the rectangle is the whole texture, so the outer coordinates run from 0 to
    // 1.
    const VornaEngine::Rect outer = Object::OperatorBool(spriteAsset.Get()) ? spriteAsset->GetTextureRect() : VornaEngine::Rect{0.0f, 0.0f, tw, th};
    const float x0 = outer.GetXMin(), y0 = outer.GetYMin(), x1 = outer.GetXMax(), y1 = outer.GetYMax();
    const VornaEngine::Rect outerUV = VornaEngine::Rect::FromMinMax(x0 / tw, y0 / th, x1 / tw, y1 / th);
    // The insets are left, bottom, right and top in texture pixels, moving each edge inwards. On a
    // texture 256 wide, a sprite from 64 to 128 with insets of 8 has outer coordinates 0.25 to 0.5
    // and inner ones 0.28125 to 0.46875.
    const VornaEngine::Rect innerUV =
        VornaEngine::Rect::FromMinMax((x0 + insets.x) / tw, (y0 + insets.y) / th, (x1 - insets.z) / tw, (y1 - insets.w) / th);
    // The list may already hold vertices, so the count before filling marks where this widget's
    // own begin. It has to be read before Fill adds to the list.
    const int32_t start = verts != nullptr ? verts->size : 0;
    Fill(verts, uvs, cols, outerUV, innerUV);
    NotifyFilled(start, verts, uvs, cols);
}

VORNA_CLASS_BEGIN(UI2DSprite, "", "UI2DSprite", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Xelo Vorna2D Sprite");
    VORNA_FIELD(spriteAsset);
    VORNA_FIELD(material);
    VORNA_FIELD(shader);
    VORNA_FIELD(insets);
    VORNA_FIELD(keepSpriteAspect).Public();
    VORNA_FIELD(unitPixelSize);
    // The pending sprite and the cached answer are run-time state, rebuilt as needed, so neither
    // is serialized.
    VORNA_FIELD(pendingSpriteAsset).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(premultipliedCache).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_spriteAsset", GetSpriteAsset);
    VORNA_NAMED_METHOD("set_spriteAsset", SetSpriteAsset);
    VORNA_NAMED_METHOD("get_material", GetMaterial).Override();
    VORNA_NAMED_METHOD("set_material", SetMaterial).Override();
    VORNA_NAMED_METHOD("get_shader", GetShader).Override();
    VORNA_NAMED_METHOD("set_shader", SetShader).Override();
    VORNA_NAMED_METHOD("get_mainTexture", GetMainTexture).Override();
    VORNA_NAMED_METHOD("get_usesPremultipliedAlpha", GetUsesPremultipliedAlpha).Override();
    VORNA_NAMED_METHOD("get_pixelSize", GetPixelSize).Override();
    VORNA_NAMED_METHOD("get_borderInsets", GetBorderInsets).Override();
    VORNA_NAMED_METHOD("set_borderInsets", SetBorderInsets).Override();
    VORNA_NAMED_METHOD("get_fillBounds", GetFillBounds).Override();
    VORNA_METHOD(OnFrame).Override();
    VORNA_METHOD(SnapToPixels).Override();
    VORNA_METHOD(FillGeometry).Override();
VORNA_CLASS_END
