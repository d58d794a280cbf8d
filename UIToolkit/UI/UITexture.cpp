/*
 * Draws a single texture as a widget, taking it from its own field or else from a material. The
 * setters return early on an unchanged value. A new texture or shader goes straight to the draw
 * call when this widget is alone in it and has no material; otherwise the widget leaves its panel,
 * changes and is rebuilt. FillGeometry turns the UV rectangle and the border into outer and inner
 * texture rectangles and hands them to the base class, while OnFrame keeps the fill region
 * letterboxed when the aspect is fixed.
 */
#include "UIToolkit/UI/UITexture.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

using VornaEngine::Object;
using VornaEngine::Rect;
using VornaEngine::Vector4;

namespace
{
// Adds the lowest bit: 5 becomes 6, and 4 stays 4.
int32_t RoundUpToEven(int32_t value)
{
    return value + (value & 1);
}
}

// True when a change can be made on the draw call itself: no other widget shares it, and no
// material supplies its own settings.
bool UITexture::OwnsItsDrawCall() const
{
    return ownDrawCall && ownDrawCall->widgetCount == 1 && !Object::OperatorBool(material.Get());
}

void UITexture::Rebuild()
{
    // -1 means not known yet, so the next query looks at the shader again.
    premultipliedCache = -1;
    MarkChanged();
}

Managed::Ref<VornaEngine::Texture> UITexture::GetMainTexture()
{
    // The widget's own texture takes precedence over the material's.
    if (Object::OperatorBool(texture.Get()))
        return texture;
    if (Object::OperatorBool(material.Get()))
        return material->GetMainTexture();
    return nullptr;
}

void UITexture::SetMainTexture(VornaEngine::Texture* value)
{
    // Compared with the field and not with GetMainTexture, so assigning the texture that the
    // material already supplies still stores it here.
    if (Object::OperatorEquals(texture.Get(), value))
        return;
    if (OwnsItsDrawCall())
    {
        texture = value;
        ownDrawCall->SetMainTexture(value);
        return;
    }
    // The widget leaves its panel while the old texture is still set; with the lines swapped, the
    // removal would already see the new one.
    RemoveFromPanel();
    texture = value;
    Rebuild();
}

void UITexture::SetMaterial(VornaEngine::Material* value)
{
    if (Object::OperatorEquals(material.Get(), value))
        return;
    RemoveFromPanel();
    // Setting a material clears the shader, and the slow path of SetShader clears the material, so
    // the later choice wins.
    shader = nullptr;
    material = value;
    Rebuild();
}

Managed::Ref<Object> UITexture::GetShader()
{
    return ShaderOfMaterialOrDefault(material.Get(), shader);
}

void UITexture::SetShader(Object* value)
{
    VornaEngine::Shader* next = Managed::Cast<VornaEngine::Shader>(value);
    if (Object::OperatorEquals(shader.Get(), next))
        return;
    if (OwnsItsDrawCall())
    {
        shader = next;
        ownDrawCall->SetShader(next);
        return;
    }
    RemoveFromPanel();
    shader = next;
    material = nullptr;
    Rebuild();
}

bool UITexture::GetUsesPremultipliedAlpha()
{
    if (premultipliedCache == -1)
    {
        Managed::Ref<VornaEngine::Material> m = GetMaterial();
        // The conditional covers the whole && expression, so a missing material is stored as 0 and
        // not looked up on each call.
        premultipliedCache = Object::OperatorBool(m.Get()) && NamesPremultipliedShader(m->GetShader().Get()) ? 1 : 0;
    }
    return premultipliedCache == 1;
}

void UITexture::SetBorderInsets(const Vector4& value)
{
    if (!Vector4::OperatorNotEquals(border, value))
        return;
    border = value;
    MarkChanged();
}

void UITexture::SetUVRect(const Rect& value)
{
    if (!Rect::OperatorNotEquals(uvRect, value))
        return;
    uvRect = value;
    MarkChanged();
}

void UITexture::SetFixedAspect(bool value)
{
    if (fixedAspect == value)
        return;
    fixedAspect = value;
    // Back to the whole widget. With the aspect fixed, OnFrame narrows the region again; with it
    // off, OnFrame leaves the region alone, so an old letterbox would otherwise remain.
    fillRegion = Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    MarkChanged();
}

// --- Drawn rectangle ---

Vector4 UITexture::GetFillBounds()
{
    Managed::Ref<VornaEngine::Texture> tex = GetMainTexture();
    // An untrimmed texture: only the odd-size padding of the simple and filled types applies.
    const bool padded = Object::OperatorBool(tex.Get()) && GetSpriteType() != Tiled;
    const Trims trims = padded ? Trims{0, 0, 0, 0, tex->GetWidth(), tex->GetHeight()} : Trims{};
    // With a fixed aspect the borders count as zero; otherwise the two opposite borders of each
    // axis are passed as one sum.
    const float bx = fixedAspect ? 0.0f : border.x + border.z;
    const float by = fixedAspect ? 0.0f : border.y + border.w;
    return TrimmedFillBounds(padded ? &trims : nullptr, bx, by);
}

// --- Life cycle and geometry ---

void UITexture::OnFrame()
{
    UISpriteBase::OnFrame();
    Managed::Ref<VornaEngine::Texture> tex = GetMainTexture();
    if (!fixedAspect || !Object::OperatorBool(tex.Get()))
        return;
    // Uses the even sizes that SnapToPixels also applies: a 255 by 128 texture counts as 256 by
    // 128, a ratio of 2.
    LetterboxFillRegion(float(RoundUpToEven(tex->GetWidth())) / float(RoundUpToEven(tex->GetHeight())));
}

void UITexture::SnapToPixels()
{
    UIWidget::SnapToPixels();
    Managed::Ref<VornaEngine::Texture> tex = GetMainTexture();
    const int32_t type = GetSpriteType();
    if (type == Tiled || !Object::OperatorBool(tex.Get()))
        return;
    // Types other than simple and filled keep their size when they have a border, since only their
    // middle stretches. Without a border they snap to the texture size too.
    if (type != Simple && type != Filled && GetHasBorderInsets())
        return;
    SetWidth(RoundUpToEven(tex->GetWidth()));
    SetHeight(RoundUpToEven(tex->GetHeight()));
}

void UITexture::FillGeometry(Vertices* verts, TexCoords* uvs, Colors* cols)
{
    Managed::Ref<VornaEngine::Texture> tex = GetMainTexture();
    if (!Object::OperatorBool(tex.Get()))
        return;
    const float tw = float(tex->GetWidth()), th = float(tex->GetHeight());
    // Worked out in pixels, because the border is in pixels while uvRect is in fractions. For a
    // 256 wide texture with uvRect.x = 0.25, width 0.5 and side borders of 16, x runs from 64 to
    // 192: outer is 0.25 to 0.75 and inner 80 / 256 = 0.3125 to 176 / 256 = 0.6875.
    const float x0 = uvRect.x * tw, y0 = uvRect.y * th;
    const float x1 = x0 + uvRect.width * tw, y1 = y0 + uvRect.height * th;
    const Rect outer = Rect::FromMinMax(x0 / tw, y0 / th, x1 / tw, y1 / th);
    const Rect inner = Rect::FromMinMax((x0 + border.x) / tw, (y0 + border.y) / th, (x1 - border.z) / tw, (y1 - border.w) / th);
    // Taken before Fill appends, so that NotifyFilled receives the index of this widget's first
    // vertex.
    const int32_t start = verts != nullptr ? verts->size : 0;
    Fill(verts, uvs, cols, outer, inner);
    NotifyFilled(start, verts, uvs, cols);
}

VORNA_CLASS_BEGIN(UITexture, "", "UITexture", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Xelo Texture");
    VORNA_FIELD(uvRect).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(texture).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(material).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(shader).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(border).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(fixedAspect).Attribute<VornaEngine::SerializeField>();
    // Derived from the material's shader on demand, so it is not saved with the component.
    VORNA_FIELD(premultipliedCache).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_mainTexture", GetMainTexture).Override();
    VORNA_NAMED_METHOD("set_mainTexture", SetMainTexture).Override();
    VORNA_NAMED_METHOD("get_material", GetMaterial).Override();
    VORNA_NAMED_METHOD("set_material", SetMaterial).Override();
    VORNA_NAMED_METHOD("get_shader", GetShader).Override();
    VORNA_NAMED_METHOD("set_shader", SetShader).Override();
    VORNA_NAMED_METHOD("get_usesPremultipliedAlpha", GetUsesPremultipliedAlpha).Override();
    VORNA_NAMED_METHOD("get_borderInsets", GetBorderInsets).Override();
    VORNA_NAMED_METHOD("set_borderInsets", SetBorderInsets).Override();
    VORNA_NAMED_METHOD("get_uvRect", GetUVRect);
    VORNA_NAMED_METHOD("set_uvRect", SetUVRect);
    VORNA_NAMED_METHOD("get_fixedAspect", GetFixedAspect);
    VORNA_NAMED_METHOD("set_fixedAspect", SetFixedAspect);
    VORNA_NAMED_METHOD("get_fillBounds", GetFillBounds).Override();
    VORNA_METHOD(OnFrame).Override();
    VORNA_METHOD(SnapToPixels).Override();
    VORNA_METHOD(FillGeometry).Override();
VORNA_CLASS_END
