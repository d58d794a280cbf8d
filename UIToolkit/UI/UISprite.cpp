/*
 * Draws one named sprite of an atlas. The atlas and the name are the lasting state; resolvedInfo
 * caches the entry they lead to, and spriteResolved says whether that cache may be trusted. The
 * setters drop the cache, and the next GetAtlasSprite or FillGeometry looks the entry up again.
 * Size, border and bounds queries go through GetAtlasSprite, while FillGeometry turns the entry's
 * pixel rectangles into texture coordinates for the base class's fill. Setting geometryStale makes
 * OnFrame discard the cached entry.
 */
#include "UIToolkit/UI/UISprite.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloStrings.h"
#include "UIToolkit/UI/UIAtlas.h"

using VornaEngine::Mathf;
using VornaEngine::Vector4;

VornaEngine::Material* UISprite::MaterialPointer()
{
    return VornaEngine::Object::OperatorBool(atlas.Get()) ? atlas->DrawMaterialPointer() : nullptr;
}

bool UISprite::BorrowDrawInputs(BorrowedDrawInputs& inputs)
{
    // A class derived from this one may read them otherwise.
    if (&GetClass() != &StaticClass())
        return false;
    inputs.material = MaterialPointer();
    return BorrowMemoReads(inputs);
}

// Sprites of exactly this class that share an atlas return the same key. A derived class gets
// null, in line with BorrowDrawInputs refusing it.
const void* UISprite::DrawInputsKey()
{
    return &GetClass() == &StaticClass() ? atlas.Get() : nullptr;
}

void UISprite::SetAtlas(UIAtlas* value)
{
    if (VornaEngine::Object::OperatorEquals(atlas.Get(), value))
        return;
    // Leaves the panel while the old atlas, and with it the old material, is still in place.
    RemoveFromPanel();
    atlas = value;
    spriteResolved = false;
    resolvedInfo = nullptr;
    // A sprite without a name adopts the first entry of the new atlas. One that has a name keeps
    // it, and the code below looks that name up in the new atlas.
    if (XeloStrings::IsEmpty(spriteName.Get()) && VornaEngine::Object::OperatorBool(value))
    {
        Managed::Ref<UIAtlas::SpriteList> sprites = value->GetAllSprites();
        if (sprites && sprites->GetCount() > 0)
        {
            TakeSpriteInfo((*sprites)[0].Get());
            spriteName = (*sprites)[0]->name;
        }
    }
    if (!XeloStrings::IsEmpty(spriteName.Get()))
    {
        // Cleared and set again, so the setter forces a fresh lookup.
        Managed::Ref<System::String> name = spriteName;
        spriteName = nullptr;
        SetSpriteName(name.Get());
        MarkChanged();
    }
}

// Only drops the cached entry and marks the geometry stale; the lookup waits until the entry is
// needed. An equal name returns early and keeps the cache.
void UISprite::SetSpriteName(System::String* value)
{
    if (XeloStrings::IsEmpty(value))
    {
        if (XeloStrings::IsEmpty(spriteName.Get()))
            return;
        spriteName = System::String::New("");
    }
    else
    {
        if (XeloStrings::SameText(spriteName.Get(), value))
            return;
        spriteName = value;
    }
    resolvedInfo = nullptr;
    geometryStale = true;
    spriteResolved = false;
}

void UISprite::SetCenterVisible(bool value)
{
    if (value == GetCenterVisible())
        return;
    // Showing the center again picks Stretched, whatever type it had before it was hidden.
    centerType = value ? Stretched : Hidden;
    MarkChanged();
}

void UISprite::SetGradientEnabled(bool value)
{
    if (value == gradientEnabled)
        return;
    gradientEnabled = value;
    MarkChanged();
}

void UISprite::SetTopTint(const VornaEngine::Color& value)
{
    if (!VornaEngine::Color::OperatorNotEquals(topTint, value))
        return;
    topTint = value;
    // The color is stored even while the gradient is off, but then nothing visible changes, so no
    // redraw is asked for. SetGradientEnabled marks the change when the gradient is turned on
    // later.
    if (gradientEnabled)
        MarkChanged();
}

void UISprite::SetBottomTint(const VornaEngine::Color& value)
{
    if (!VornaEngine::Color::OperatorNotEquals(bottomTint, value))
        return;
    bottomTint = value;
    if (gradientEnabled)
        MarkChanged();
}

// --- Resolving the sprite ---

Managed::Ref<UISpriteInfo> UISprite::GetAtlasSprite()
{
    // A resolved flag without an entry falls through to a new lookup, so a name the atlas did not
    // have is tried again on the next call.
    if (!spriteResolved)
        resolvedInfo = nullptr;
    else if (resolvedInfo)
        return resolvedInfo;
    // The cached entry is null whenever this line is reached, so without an atlas the answer is
    // null.
    if (!VornaEngine::Object::OperatorBool(atlas.Get()))
        return resolvedInfo;
    if (!XeloStrings::IsEmpty(spriteName.Get()))
    {
        Managed::Ref<UISpriteInfo> found = atlas->FindSprite(spriteName.Get());
        if (!found)
            return nullptr;
        TakeSpriteInfo(found.Get());
        return found;
    }
    // With no name set, the first entry of the atlas is adopted and its name stored, so later
    // lookups go by name.
    Managed::Ref<UIAtlas::SpriteList> sprites = atlas->GetAllSprites();
    if (!sprites || sprites->GetCount() == 0)
        return nullptr;
    Managed::Ref<UISpriteInfo> first = (*sprites)[0];
    if (!first)
        return nullptr;
    TakeSpriteInfo(first.Get());
    spriteName = first->name;
    return first;
}

// Null means dropping the entry: the name of the last entry is kept, so the sprite can be found
// again later.
void UISprite::TakeSpriteInfo(UISpriteInfo* sprite)
{
    geometryStale = true;
    spriteResolved = true;
    if (sprite != nullptr)
    {
        resolvedInfo = sprite;
        spriteName = sprite->name;
        return;
    }
    // The name has to be read before the entry is cleared on the next line.
    spriteName = resolvedInfo ? resolvedInfo->name : System::String::New("");
    resolvedInfo = nullptr;
}

// --- Answers for the fills ---

Vector4 UISprite::GetBorderInsets()
{
    Managed::Ref<UISpriteInfo> sprite = GetAtlasSprite();
    if (!sprite)
        return UISpriteBase::GetBorderInsets();
    // The order is left, bottom, right, top. Callers rely on it when they add x and z for the
    // width and y and w for the height.
    return Vector4{float(sprite->insetLeft), float(sprite->insetBottom), float(sprite->insetRight), float(sprite->insetTop)};
}

float UISprite::GetPixelSize()
{
    return VornaEngine::Object::OperatorBool(atlas.Get()) ? atlas->GetPixelSize() : 1.0f;
}

bool UISprite::GetUsesPremultipliedAlpha()
{
    return VornaEngine::Object::OperatorBool(atlas.Get()) && atlas->GetUsesPremultipliedAlpha();
}

// Expects borders already multiplied by the pixel size, while the trims are scaled here. The sum
// is rounded up to an even number: borders of 20 and trims of 3 at pixel size 1 give 23, then 24.
int32_t UISprite::SlicedMinimum(float borders, int32_t trims)
{
    const int32_t m = Mathf::RoundToInteger(borders) + Mathf::RoundToInteger(GetPixelSize() * float(trims));
    return m + (m & 1);
}

int32_t UISprite::GetSmallestWidth()
{
    const int32_t base = UISpriteBase::GetSmallestWidth();
    const int32_t type = GetSpriteType();
    // Only sliced and advanced sprites need room for both opposite borders; other types keep the
    // base minimum.
    if (type != Sliced && type != Advanced)
        return base;
    const Vector4 b = GetBorderInsets() * GetPixelSize();
    Managed::Ref<UISpriteInfo> sprite = GetAtlasSprite();
    const int32_t m = SlicedMinimum(b.x + b.z, sprite ? sprite->trimLeft + sprite->trimRight : 0);
    return base > m ? base : m;
}

int32_t UISprite::GetSmallestHeight()
{
    const int32_t base = UISpriteBase::GetSmallestHeight();
    const int32_t type = GetSpriteType();
    if (type != Sliced && type != Advanced)
        return base;
    const Vector4 b = GetBorderInsets() * GetPixelSize();
    Managed::Ref<UISpriteInfo> sprite = GetAtlasSprite();
    const int32_t m = SlicedMinimum(b.y + b.w, sprite ? sprite->trimTop + sprite->trimBottom : 0);
    return base > m ? base : m;
}

UISpriteBase::Trims UISprite::TrimsOf(const UISpriteInfo& sprite)
{
    Trims t{sprite.trimLeft, sprite.trimBottom, sprite.trimRight, sprite.trimTop, 0, 0};
    const float pixel = GetPixelSize();
    // Simple sprites keep their trims in atlas pixels; other types scale and round each side
    // separately before the totals are formed.
    if (GetSpriteType() != Simple && pixel != 1.0f)
    {
        t.left = Mathf::RoundToInteger(float(t.left) * pixel);
        t.bottom = Mathf::RoundToInteger(float(t.bottom) * pixel);
        t.right = Mathf::RoundToInteger(float(t.right) * pixel);
        t.top = Mathf::RoundToInteger(float(t.top) * pixel);
    }
    t.w = t.left + t.right + sprite.width;
    t.h = t.bottom + t.top + sprite.height;
    return t;
}

Vector4 UISprite::GetFillBounds()
{
    Managed::Ref<UISpriteInfo> sprite = GetAtlasSprite();
    Trims trims{};
    // Tiled sprites ignore the trims, so the bounds are computed with a null pointer instead of
    // zeroed trims.
    const bool trimmed = sprite && GetSpriteType() != Tiled;
    if (trimmed)
        trims = TrimsOf(*sprite);
    const Vector4 b = VornaEngine::Object::OperatorBool(atlas.Get()) ? GetBorderInsets() * GetPixelSize() : Vector4{};
    return TrimmedFillBounds(trimmed ? &trims : nullptr, b.x + b.z, b.y + b.w);
}

void UISprite::SnapToPixels()
{
    Managed::Ref<UISpriteInfo> sprite = GetAtlasSprite();
    if (!sprite)
        return;
    UIWidget::SnapToPixels();
    const int32_t type = GetSpriteType();
    if (type == Tiled || !VornaEngine::Object::OperatorBool(GetMainTexture().Get()))
        return;
    // Sliced and advanced sprites with insets are meant to stretch, so they keep their size.
    // Without insets they are sized to the sprite like a simple one.
    if (type != Simple && type != Filled && sprite->GetHasInsets())
        return;
    const float pixel = GetPixelSize();
    const int32_t w = Mathf::RoundToInteger(pixel * float(sprite->width + sprite->trimLeft + sprite->trimRight));
    const int32_t h = Mathf::RoundToInteger(pixel * float(sprite->height + sprite->trimTop + sprite->trimBottom));
    // Sizes are made even by adding one to odd values: a 61 wide sprite with trims of 2 and 0 at
    // pixel size 1 gives 63, then 64.
    SetWidth(w + (w & 1));
    SetHeight(h + (h & 1));
}

// --- Life cycle and geometry ---

void UISprite::OnRegister()
{
    // Moves the old serialized flag over to centerType. Setting the flag to true makes this happen
    // once, so a center type chosen later is not overwritten at the next registration.
    if (!legacyCenterVisible)
    {
        legacyCenterVisible = true;
        centerType = Hidden;
    }
    UISpriteBase::OnRegister();
}

void UISprite::OnFrame()
{
    UISpriteBase::OnFrame();
    if (geometryStale || !spriteResolved)
    {
        // Marked resolved with no entry, which makes the next GetAtlasSprite or FillGeometry fetch
        // it fresh from the atlas.
        spriteResolved = true;
        resolvedInfo = nullptr;
        geometryStale = true;
    }
}

void UISprite::FillGeometry(Vertices* verts, TexCoords* uvs, Colors* cols)
{
    Managed::Ref<VornaEngine::Texture> tex = GetMainTexture();
    if (!VornaEngine::Object::OperatorBool(tex.Get()))
        return;
    if (!resolvedInfo)
    {
        // Asks the atlas directly, because GetAtlasSprite would set geometryStale again in the
        // middle of the fill.
        resolvedInfo = atlas->FindSprite(spriteName.Get());
        if (!resolvedInfo)
            return;
    }
    const UISpriteInfo& s = *resolvedInfo;
    const VornaEngine::Rect outer{float(s.x), float(s.y), float(s.width), float(s.height)};
    // The insets shrink the rectangle from each side, with y counted from the top. A sprite at 10,
    // 20 sized 100x50 with insets of 8 gives 18, 28 and 84x34.
    const VornaEngine::Rect inner{float(s.x + s.insetLeft), float(s.y + s.insetTop), float(s.width - s.insetLeft - s.insetRight),
                                  float(s.height - s.insetTop - s.insetBottom)};
    const int32_t tw = tex->GetWidth(), th = tex->GetHeight();
    // Taken before the fill, since the lists may already hold vertices; NotifyFilled receives it
    // as the index where this sprite's own begin.
    const int32_t start = verts != nullptr ? verts->size : 0;
    Fill(verts, uvs, cols, XeloMath::PixelRectToUV(outer, tw, th), XeloMath::PixelRectToUV(inner, tw, th));
    NotifyFilled(start, verts, uvs, cols);
}

VORNA_CLASS_BEGIN(UISprite, "", "UISprite", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Xelo Sprite");
    VORNA_FIELD(atlas).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(spriteName).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacyCenterVisible).Attribute<VornaEngine::SerializeField>();
    // The cached entry and its flag are not saved; after loading, the entry is found again from
    // the serialized atlas and name.
    VORNA_FIELD(resolvedInfo).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(spriteResolved).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_material", GetMaterial).Override();
    VORNA_NAMED_METHOD("get_atlas", GetAtlas);
    VORNA_NAMED_METHOD("set_atlas", SetAtlas);
    VORNA_NAMED_METHOD("get_spriteName", GetSpriteName);
    VORNA_NAMED_METHOD("set_spriteName", SetSpriteName);
    VORNA_NAMED_METHOD("get_hasSpriteInfo", GetHasSpriteInfo);
    VORNA_NAMED_METHOD("get_centerVisible", GetCenterVisible).Attribute<System::ObsoleteAttribute>("Use 'centerType' instead");
    VORNA_NAMED_METHOD("set_centerVisible", SetCenterVisible).Attribute<System::ObsoleteAttribute>("Use 'centerType' instead");
    VORNA_NAMED_METHOD("get_gradientEnabled", GetGradientEnabled);
    VORNA_NAMED_METHOD("set_gradientEnabled", SetGradientEnabled);
    VORNA_NAMED_METHOD("get_topTint", GetTopTint);
    VORNA_NAMED_METHOD("set_topTint", SetTopTint);
    VORNA_NAMED_METHOD("get_bottomTint", GetBottomTint);
    VORNA_NAMED_METHOD("set_bottomTint", SetBottomTint);
    VORNA_METHOD(GetAtlasSprite);
    VORNA_METHOD(TakeSpriteInfo);
    VORNA_NAMED_METHOD("get_borderInsets", GetBorderInsets).Override();
    VORNA_NAMED_METHOD("get_pixelSize", GetPixelSize).Override();
    VORNA_NAMED_METHOD("get_usesPremultipliedAlpha", GetUsesPremultipliedAlpha).Override();
    VORNA_NAMED_METHOD("get_smallestWidth", GetSmallestWidth).Override();
    VORNA_NAMED_METHOD("get_smallestHeight", GetSmallestHeight).Override();
    VORNA_NAMED_METHOD("get_fillBounds", GetFillBounds).Override();
    VORNA_METHOD(SnapToPixels).Override();
    VORNA_METHOD(OnRegister).Override();
    VORNA_METHOD(OnFrame).Override();
    VORNA_METHOD(FillGeometry).Override();
VORNA_CLASS_END
