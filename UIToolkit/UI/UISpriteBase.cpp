/*
 * Turns a widget's rectangle and two texture rectangles into quads appended to vertex, texture
 * coordinate and colour lists. Fill stores the outer and inner texture rectangles, then picks the
 * fill for the sprite type; the fills read those stored rectangles, ask the virtual getters for
 * bounds, borders and pixel size, and take their colour from DrawColor. Four-component vectors
 * hold left, bottom, right, top throughout. The sliced fill passes its grid through static arrays
 * shared by all sprites, so their contents hold only until the next fill writes them. Setters
 * append nothing themselves; they only mark the widget for a later rebuild.
 */
#include "UIToolkit/UI/UISpriteBase.h"

#include <utility>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/QualitySettings.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"

using VornaEngine::Color;
using VornaEngine::Color32;
using VornaEngine::Mathf;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

// Each array has four Vector2 entries and is created on first use. An entry is not a point: its x
// belongs to a column and its y to a row, so four entries describe a grid of sixteen corners.
Managed::Ref<System::Array> UISpriteBase::s_ScratchCorners;
Managed::Ref<System::Array> UISpriteBase::s_ScratchTexCorners;

System::Array& UISpriteBase::ScratchCorners()
{
    if (!s_ScratchCorners)
        s_ScratchCorners = System::Array::NewOf<Vector2>(4);
    return *s_ScratchCorners;
}

System::Array& UISpriteBase::ScratchTexCorners()
{
    if (!s_ScratchTexCorners)
        s_ScratchTexCorners = System::Array::NewOf<Vector2>(4);
    return *s_ScratchTexCorners;
}

// --- Properties ---

void UISpriteBase::SetSpriteType(int32_t value)
{
    if (value == spriteType)
        return;
    spriteType = value;
    // Type and mirror go through MarkChanged, while the fill setters below only set geometryStale.
    // The type also decides the smallest size, so it reaches beyond the quads.
    MarkChanged();
}

void UISpriteBase::SetMirror(int32_t value)
{
    if (value == mirror)
        return;
    mirror = value;
    MarkChanged();
}

void UISpriteBase::SetFillDirection(int32_t value)
{
    if (value == fillDirection)
        return;
    fillDirection = value;
    geometryStale = true;
}

void UISpriteBase::SetFillFraction(float value)
{
    // Clamping comes before the comparison, so setting 3 on a full sprite compares 1 with 1 and
    // causes no rebuild.
    const float clamped = Mathf::ClampToUnit(value);
    if (clamped == fillFraction)
        return;
    fillFraction = clamped;
    geometryStale = true;
}

void UISpriteBase::SetFillReversed(bool value)
{
    if (value == fillReversed)
        return;
    fillReversed = value;
    geometryStale = true;
}

bool UISpriteBase::GetHasBorderInsets()
{
    const Vector4 b = GetBorderInsets();
    return b.x != 0.0f || b.y != 0.0f || b.z != 0.0f || b.w != 0.0f;
}

// Mirroring leaves the quad's positions alone and runs the texture backwards. With an outer
// rectangle spanning 0 to 0.5 in x, XOnly returns 0.5 first and 0 third. An unknown mirror value
// gives all zeros.
Vector4 UISpriteBase::GetDrawTexCoords() const
{
    const VornaEngine::Rect& o = outerTexRect;
    switch (mirror)
    {
    case None: return Vector4{o.GetXMin(), o.GetYMin(), o.GetXMax(), o.GetYMax()};
    case XOnly: return Vector4{o.GetXMax(), o.GetYMin(), o.GetXMin(), o.GetYMax()};
    case YOnly: return Vector4{o.GetXMin(), o.GetYMax(), o.GetXMax(), o.GetYMin()};
    case XAndY: return Vector4{o.GetXMax(), o.GetYMax(), o.GetXMin(), o.GetYMin()};
    default: return Vector4{};
    }
}

// Rounds to a whole number and lifts odd results by one: 7.4 becomes 7, then 8, while 6 stays 6.
int32_t UISpriteBase::BorderMinimum(float borders)
{
    const int32_t m = Mathf::RoundToInteger(borders);
    return m + (m & 1);
}

// Borders count only for the types that draw them, and never lower the widget's own minimum. Left
// and right insets of 10 and 12 at pixel size 0.5 give 5 + 6 = 11, made even as 12.
int32_t UISpriteBase::GetSmallestWidth()
{
    const int32_t own = UIWidget::GetSmallestWidth();
    const int32_t type = GetSpriteType();
    if (type != Sliced && type != Advanced)
        return own;
    const Vector4 b = GetBorderInsets() * GetPixelSize();
    const int32_t m = BorderMinimum(b.x + b.z);
    return own > m ? own : m;
}

int32_t UISpriteBase::GetSmallestHeight()
{
    const int32_t own = UIWidget::GetSmallestHeight();
    const int32_t type = GetSpriteType();
    if (type != Sliced && type != Advanced)
        return own;
    const Vector4 b = GetBorderInsets() * GetPixelSize();
    const int32_t m = BorderMinimum(b.y + b.w);
    return own > m ? own : m;
}

// Works in the widget's local space with the pivot at the origin. For a simple sprite with w 101,
// width 202, trims 4 left and 6 right and pivot offset 0, the right trim is padded to 7 and the
// scale is 2, so x runs from 8 to 202 - 14 = 188.
Vector4 UISpriteBase::TrimmedFillBounds(const Trims* trims, float fw, float fh)
{
    const Vector2 po = GetPivotOffset();
    float x0 = -po.x * float(width), y0 = -po.y * float(height);
    float x1 = x0 + float(width), y1 = y0 + float(height);
    if (trims != nullptr)
    {
        int32_t pl = trims->left, pb = trims->bottom, pr = trims->right, pt = trims->top;
        const int32_t w = trims->w, h = trims->h;
        float px = 1.0f, py = 1.0f;
        const int32_t type = GetSpriteType();
        // Testing w and h here also keeps the divisions below from dividing by zero. Other types
        // keep a scale of 1, so their trims count as widget pixels.
        if (w > 0 && h > 0 && (type == Simple || type == Filled))
        {
            // The padding is added before the mirrored swap below, so it belongs to the sprite's
            // own top and right edges and moves with them when mirrored.
            pt += h & 1;
            pr += w & 1;
            px = float(width) / float(w);
            py = float(height) / float(h);
        }
        x0 = px * float(MirroredX() ? pr : pl) - po.x * float(width);
        x1 -= px * float(MirroredX() ? pl : pr);
        y0 = py * float(MirroredY() ? pt : pb) - po.y * float(height);
        y1 -= py * float(MirroredY() ? pb : pt);
    }
    const Vector4& r = fillRegion;
    // Reserving fw and fh keeps room for the borders however narrow the fill region is. With x
    // from 0 to 100, fw 20 and a region of 0.5 to 0.5, the result is 40 to 60, still 20 wide.
    return Vector4{Mathf::LerpClamped(x0, x1 - fw, r.x), Mathf::LerpClamped(y0, y1 - fh, r.y), Mathf::LerpClamped(x0 + fw, x1, r.z),
                   Mathf::LerpClamped(y0 + fh, y1, r.w)};
}

Managed::Ref<VornaEngine::Object> UISpriteBase::ShaderOfMaterialOrDefault(VornaEngine::Material* material,
                                                                          Managed::Ref<VornaEngine::Shader>& stored)
{
    // A live material decides alone, and stored is neither read nor changed.
    if (VornaEngine::Object::OperatorBool(material))
        return Managed::Ref<VornaEngine::Object>(material->GetShader().Get());
    // The caller owns stored, so the search by name is done once it succeeds and repeated only
    // while stored is empty.
    if (!stored)
        stored = VornaEngine::Shader::Find(System::String::New(XeloToolkitTexts::kDefaultUIShaderName).Get());
    return Managed::Ref<VornaEngine::Object>(stored.Get());
}

bool UISpriteBase::NamesPremultipliedShader(VornaEngine::Object* shader)
{
    return VornaEngine::Object::OperatorBool(shader) &&
           System::String::ToUTF8(shader->GetName().Get()).find(XeloToolkitTexts::kPremultipliedMarker) != core::string::npos;
}

// The larger of the two aspects decides which axis gets bars. For a widget of 200 by 100, content
// of aspect 4 needs a height of 50, so d is 0.25 and y runs from 0.25 to 0.75. Content of aspect 1
// gets the same 0.25 at the left and right instead. Width, height and aspect must be above zero,
// since each may be a divisor.
void UISpriteBase::LetterboxFillRegion(float contentAspect)
{
    const float w = float(width), h = float(height);
    if (contentAspect >= w / h)
    {
        const float d = (h - w / contentAspect) / h * 0.5f;
        SetFillRegion(Vector4{0.0f, d, 1.0f, 1.0f - d});
    }
    else
    {
        const float d = (w - h * contentAspect) / w * 0.5f;
        SetFillRegion(Vector4{d, 0.0f, 1.0f - d, 1.0f});
    }
}

void UISpriteBase::NotifyFilled(int32_t start, Vertices* verts, TexCoords* uvs, Colors* cols)
{
    if (!afterFill)
        return;
    // The pointer is converted to UIWidget first because the array holds untyped pointers, where
    // no later base class adjustment is possible. The start index is passed by address, the lists
    // as they are.
    UIWidget* self = this;
    void* arguments[] = {self, &start, verts, uvs, cols};
    afterFill->Invoke(arguments);
}

// --- Colour ---

Color32 UISpriteBase::DrawColor()
{
    Color c = color;
    // The chained alpha replaces the colour's own alpha; the two are not multiplied here.
    c.a = chainAlpha;
    // Scaling by alpha comes before the gamma curve. The curve is not linear, so swapping the two
    // steps would change the colour.
    if (GetUsesPremultipliedAlpha())
        c = XeloTools::ScaleColorByAlpha(c);
    if (VornaEngine::QualitySettings::GetActiveColorSpace() == VornaEngine::kColorSpaceLinear)
    {
        c.r = Mathf::GammaToLinearSpace(c.r);
        c.g = Mathf::GammaToLinearSpace(c.g);
        c.b = Mathf::GammaToLinearSpace(c.b);
        c.a = Mathf::GammaToLinearSpace(c.a);
    }
    return Color32::FromColor(c);
}

// Adds one colour, for one vertex. A row outside 0 to 3 adds nothing, which would leave the colour
// list shorter than the vertex list, so callers must stay in range. The tint multiplies the
// finished draw colour: a channel of 200 under a tint of 0.7 becomes about 140.
void UISpriteBase::AppendGradientColor(Colors* cols, int32_t row)
{
    if (row < 0 || row > 3)
        return;
    const Color& factor = row >= 2 ? topTint : bottomTint;
    cols->Add(Color32::FromColor(Color::MultiplyComponents(Color32::ToColor(DrawColor()), factor)));
}

// --- Fills ---

void UISpriteBase::Fill(Vertices* verts, TexCoords* uvs, Colors* cols, const VornaEngine::Rect& outer, const VornaEngine::Rect& inner)
{
    // Both rectangles must be stored before the switch, because the fills take no rectangle
    // arguments and read these fields. A sprite type outside the enum appends nothing.
    outerTexRect = outer;
    innerTexRect = inner;
    switch (GetSpriteType())
    {
    case Simple: FillSimple(verts, uvs, cols); break;
    case Sliced: FillSliced(verts, uvs, cols); break;
    case Tiled: FillTiled(verts, uvs, cols); break;
    case Filled: FillPartial(verts, uvs, cols); break;
    case Advanced: FillAdvanced(verts, uvs, cols); break;
    default: break;
    }
}

void UISpriteBase::FillSimple(Vertices* verts, TexCoords* uvs, Colors* cols)
{
    if (verts == nullptr || uvs == nullptr || cols == nullptr)
        Managed::Raise<System::NullReferenceException>();
    const Vector4 v = GetFillBounds();
    const Vector4 u = GetDrawTexCoords();
    AppendCorners(verts, uvs, v.x, v.z, v.y, v.w, u.x, u.z, u.y, u.w);
    // Rows 1 and 2 are the pair where the tint changes, so a gradient runs over the full height of
    // the single quad.
    AppendQuadColors(cols, 1, 2, DrawColor());
}

// Fills both shared arrays from the bounds v and the scaled borders b. Mirroring an axis reverses
// its texture coordinates and also swaps its border widths, so each border keeps its own thickness
// on the opposite side. With x from 0 to 100, a left border of 10 and a right one of 20, the
// columns are 0, 10, 80, 100 plain and 0, 20, 90, 100 mirrored.
void UISpriteBase::BuildSlicedGrid(const Vector4& v, const Vector4& b)
{
    System::Array& p = ScratchCorners();
    System::Array& s = ScratchTexCorners();
    const VornaEngine::Rect& o = outerTexRect;
    const VornaEngine::Rect& i = innerTexRect;
    p.At<Vector2>(0).x = v.x;
    p.At<Vector2>(3).x = v.z;
    p.At<Vector2>(0).y = v.y;
    p.At<Vector2>(3).y = v.w;
    if (!MirroredX())
    {
        p.At<Vector2>(1).x = v.x + b.x;
        p.At<Vector2>(2).x = v.z - b.z;
        s.At<Vector2>(0).x = o.GetXMin();
        s.At<Vector2>(1).x = i.GetXMin();
        s.At<Vector2>(2).x = i.GetXMax();
        s.At<Vector2>(3).x = o.GetXMax();
    }
    else
    {
        p.At<Vector2>(1).x = v.x + b.z;
        p.At<Vector2>(2).x = v.z - b.x;
        s.At<Vector2>(0).x = o.GetXMax();
        s.At<Vector2>(1).x = i.GetXMax();
        s.At<Vector2>(2).x = i.GetXMin();
        s.At<Vector2>(3).x = o.GetXMin();
    }
    if (!MirroredY())
    {
        p.At<Vector2>(1).y = v.y + b.y;
        p.At<Vector2>(2).y = v.w - b.w;
        s.At<Vector2>(0).y = o.GetYMin();
        s.At<Vector2>(1).y = i.GetYMin();
        s.At<Vector2>(2).y = i.GetYMax();
        s.At<Vector2>(3).y = o.GetYMax();
    }
    else
    {
        p.At<Vector2>(1).y = v.y + b.w;
        p.At<Vector2>(2).y = v.w - b.y;
        s.At<Vector2>(0).y = o.GetYMax();
        s.At<Vector2>(1).y = i.GetYMax();
        s.At<Vector2>(2).y = i.GetYMin();
        s.At<Vector2>(3).y = o.GetYMin();
    }
}

void UISpriteBase::FillSliced(Vertices* verts, TexCoords* uvs, Colors* cols)
{
    const Vector4 b = GetBorderInsets() * GetPixelSize();
    // Without borders the grid would be eight empty cells around one full one, so a single quad
    // does. This path ignores centerType: a hidden centre is still drawn.
    if (b.x == 0.0f && b.y == 0.0f && b.z == 0.0f && b.w == 0.0f)
    {
        FillSimple(verts, uvs, cols);
        return;
    }
    if (verts == nullptr || uvs == nullptr || cols == nullptr)
        Managed::Raise<System::NullReferenceException>();
    const Color32 col = DrawColor();
    BuildSlicedGrid(GetFillBounds(), b);
    System::Array& p = ScratchCorners();
    System::Array& s = ScratchTexCorners();
    for (int32_t x = 0; x < 3; ++x)
    {
        const float x0 = p.At<Vector2>(x).x, x1 = p.At<Vector2>(x + 1).x;
        const float s0 = s.At<Vector2>(x).x, s1 = s.At<Vector2>(x + 1).x;
        for (int32_t y = 0; y < 3; ++y)
        {
            // Only the middle cell can be left out, giving eight quads instead of nine. Position
            // and colour entries are skipped together, so the lists stay in step.
            if (x == 1 && y == 1 && centerType == Hidden)
                continue;
            const float y0 = p.At<Vector2>(y).y, y1 = p.At<Vector2>(y + 1).y;
            const float t0 = s.At<Vector2>(y).y, t1 = s.At<Vector2>(y + 1).y;
            AppendCorners(verts, uvs, x0, x1, y0, y1, s0, s1, t0, t1);
            // Row numbers follow the grid lines. With a gradient, the lower cells use rows 0 and
            // 1, both the bottom tint, and the upper cells rows 2 and 3, both the top tint, so the
            // blend happens only across the middle row.
            AppendQuadColors(cols, y, y + 1, col);
        }
    }
}

// Repeats the inner texture rectangle from the bottom left of the bounds, cutting the last row and
// column to fit. Borders and gradient tints play no part.
void UISpriteBase::FillTiled(Vertices* verts, TexCoords* uvs, Colors* cols)
{
    Vector2 size;
    // The size is also the loop step below. Requiring 2 pixels limits the number of quads and
    // rules out a zero step, which would never end. This return comes before the null check, so
    // too small a tile with null lists does not raise.
    if (!InnerTexRectSize(size) || size.x < 2.0f || size.y < 2.0f)
        return;
    if (verts == nullptr || uvs == nullptr || cols == nullptr)
        Managed::Raise<System::NullReferenceException>();
    const Color32 col = DrawColor();
    const Vector4 v = GetFillBounds();
    float a0 = innerTexRect.GetXMin(), a1 = innerTexRect.GetXMax();
    float b0 = innerTexRect.GetYMin(), b1 = innerTexRect.GetYMax();
    // Swapping the ends mirrors each tile in place, while the tiles are still laid from the left
    // and the bottom.
    if (MirroredX())
        std::swap(a0, a1);
    if (MirroredY())
        std::swap(b0, b1);
    for (float y0 = v.y; y0 < v.w; y0 += size.y)
    {
        float y1 = y0 + size.y, tb = b1;
        if (y1 > v.w)
        {
            tb = Mathf::LerpClamped(b0, b1, (v.w - y0) / size.y);
            y1 = v.w;
        }
        for (float x0 = v.x; x0 < v.z; x0 += size.x)
        {
            float x1 = x0 + size.x, ta = a1;
            if (x1 > v.z)
            {
                // The texture is cut by the same share as the quad, so the last tile is cropped,
                // not squeezed. With bounds 0 to 250 and a 100 pixel tile, the third starts at
                // 200, takes 0.5 of the range and ends at 250. Measuring from a0 keeps this right
                // for mirrored tiles too.
                ta = Mathf::LerpClamped(a0, a1, (v.z - x0) / size.x);
                x1 = v.z;
            }
            AppendCorners(verts, uvs, x0, x1, y0, y1, a0, ta, b0, tb);
            for (int32_t k = 0; k < 4; ++k)
                cols->Add(col);
        }
    }
}

VORNA_CLASS_BEGIN(UISpriteBase, "", "UISpriteBase", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_FIELD(spriteType).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(fillDirection).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(fillFraction).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(fillReversed).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(mirror).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(gradientEnabled).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(topTint).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(bottomTint).Attribute<VornaEngine::SerializeField>();
    // The two texture rectangles carry no serialization attribute; every Fill overwrites them.
    VORNA_FIELD(innerTexRect);
    VORNA_FIELD(outerTexRect);
    VORNA_FIELD(centerType).Public();
    VORNA_FIELD(leftEdgeType).Public();
    VORNA_FIELD(rightEdgeType).Public();
    VORNA_FIELD(bottomEdgeType).Public();
    VORNA_FIELD(topEdgeType).Public();
    c.Static("scratchCorners", &s_ScratchCorners);
    c.Static("scratchTexCorners", &s_ScratchTexCorners);
    // Accessors marked Virtual match the virtual methods of the class, which concrete widgets
    // override to supply their own type, alpha mode and pixel size.
    VORNA_NAMED_METHOD("get_spriteType", GetSpriteType).Virtual();
    VORNA_NAMED_METHOD("set_spriteType", SetSpriteType).Virtual();
    VORNA_NAMED_METHOD("get_usesPremultipliedAlpha", GetUsesPremultipliedAlpha).Virtual();
    VORNA_NAMED_METHOD("get_pixelSize", GetPixelSize).Virtual();
    VORNA_NAMED_METHOD("get_mirror", GetMirror);
    VORNA_NAMED_METHOD("set_mirror", SetMirror);
    VORNA_NAMED_METHOD("get_fillDirection", GetFillDirection);
    VORNA_NAMED_METHOD("set_fillDirection", SetFillDirection);
    VORNA_NAMED_METHOD("get_fillFraction", GetFillFraction);
    VORNA_NAMED_METHOD("set_fillFraction", SetFillFraction);
    VORNA_NAMED_METHOD("get_fillReversed", GetFillReversed);
    VORNA_NAMED_METHOD("set_fillReversed", SetFillReversed);
    VORNA_NAMED_METHOD("get_hasBorderInsets", GetHasBorderInsets);
    VORNA_NAMED_METHOD("get_drawTexCoords", GetDrawTexCoords);
    VORNA_NAMED_METHOD("get_smallestWidth", GetSmallestWidth).Override();
    VORNA_NAMED_METHOD("get_smallestHeight", GetSmallestHeight).Override();
    VORNA_METHOD(DrawColor);
    VORNA_METHOD(Fill);
    VORNA_METHOD(FillSimple);
    VORNA_METHOD(FillSliced);
    VORNA_METHOD(FillTiled);
    VORNA_METHOD(FillPartial);
    VORNA_METHOD(FillAdvanced);
    VORNA_METHOD(AppendGradientColor);
    VORNA_METHOD(CutToSector);
    VORNA_METHOD(MoveSectorCorners);
    VORNA_METHOD(AppendQuad);
VORNA_CLASS_END
