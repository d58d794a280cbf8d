// UILabel's geometry: glyph quads with their shadow or outline copies placed by the pivot, the
// sizing operations, and the setters that show a progress bar's value.
#include <algorithm>
#include <cstdio>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/QualitySettings.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIFont.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIProgressBar.h"

using VornaEngine::Color;
using VornaEngine::Color32;
using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace uilabelgeometry
{
// SnapToPixels and AdoptPrintedSize lend this side to the widget while they measure, so the text
// meets a huge box instead of the widget's real one.
constexpr int32_t kSizingBox = 100000;

bool LinearSpace()
{
    return VornaEngine::QualitySettings::GetActiveColorSpace() == VornaEngine::kColorSpaceLinear;
}

Color ToLinear(Color c)
{
    c.r = Mathf::GammaToLinearSpace(c.r);
    c.g = Mathf::GammaToLinearSpace(c.g);
    c.b = Mathf::GammaToLinearSpace(c.b);
    c.a = Mathf::GammaToLinearSpace(c.a);
    return c;
}

// The lowest bit is set in odd values: 37 becomes 38, while 38 stays.
int32_t EvenUp(int32_t value)
{
    return (value & 1) == 1 ? value + 1 : value;
}
}

// The alpha scaling runs before the linear conversion. The conversion is a curve, so swapping the
// two steps would give different colours.
Color UILabel::DrawTint(Color tint)
{
    if (Object::OperatorBool(bitmapFont.Get()) && bitmapFont->GetPremultipliedAlphaShader())
        tint = XeloTools::ScaleColorByAlpha(tint);
    return uilabelgeometry::LinearSpace() ? uilabelgeometry::ToLinear(tint) : tint;
}

void UILabel::FillGeometry(Vertices* verts, TexCoords* uvs, Colors* cols)
{
    if (!GetIsValid())
        return;
    // The lists may already hold vertices, so the first new one is remembered and earlier geometry
    // is neither shifted nor copied.
    int32_t offset = verts->size;
    Color tint = color;
    tint.a = chainAlpha;
    tint = DrawTint(tint);
    Managed::Ref<System::String> wrapped = GetWrappedText();
    const int32_t printedStart = verts->size;
    ApplyTextSettings();
    XeloText::settings.tint = tint;
    XeloText::PrintGlyphs(wrapped.Get(), verts, uvs, cols);
    // The settings are shared by the whole text engine, so the font references go as soon as
    // printing, their last use here, is done.
    XeloText::settings.bitmapFont = nullptr;
    XeloText::settings.dynamicFont = nullptr;
    OffsetVertices(verts, printedStart);
    // Glyphs kept in separate colour channels cannot be tinted as copies.
    if (Object::OperatorBool(bitmapFont.Get()) && bitmapFont->GetUsesPackedShader())
        return;
    if (effectKind != None)
    {
        const float x = effectOffset.x, y = effectOffset.y;
        const float passes[8][2] = {{x, -y}, {-x, y}, {x, y}, {-x, -y}, {-x, 0.0f}, {x, 0.0f}, {0.0f, y}, {0.0f, -y}};
        // A shadow uses the first offset, an outline the four diagonals, and the remaining kind
        // adds the four straight directions.
        const int32_t count = effectKind == Shadow ? 1 : effectKind == Outline ? 4 : 8;
        int32_t end = verts->size;
        // Each pass appends a clean copy of a range and turns the range itself into the effect, so
        // the untouched text ends up last in the lists. With 4 vertices from 0, pass 0 recolours 0
        // to 3 and appends 4 to 7, and pass 1 recolours 4 to 7 and appends 8 to 11. An outline
        // ends with 20 vertices.
        for (int32_t pass = 0; pass < count; ++pass)
        {
            if (pass > 0)
            {
                offset = end;
                end = verts->size;
            }
            AddEffectCopy(verts, uvs, cols, offset, end, passes[pass][0], passes[pass][1]);
        }
    }
    if (afterFill)
    {
        // The callback gets offset as the passes left it: the start of the range the last pass
        // recoloured, or the label's first vertex when there was no effect.
        UIWidget* self = this;
        void* arguments[] = {self, &offset, verts, uvs, cols};
        afterFill->Invoke(arguments);
    }
}

void UILabel::AddEffectCopy(Vertices* verts, TexCoords* uvs, Colors* cols, int32_t start, int32_t end, float x, float y)
{
    Color c = effectTint;
    c.a *= chainAlpha;
    c = DrawTint(c);
    const Color32 c32 = Color32::FromColor(c);
    // The end is fixed by the caller, so the loop does not run into the vertices it appends.
    for (int32_t i = start; i < end; ++i)
    {
        verts->Add((*verts)[i]);
        uvs->Add((*uvs)[i]);
        cols->Add((*cols)[i]);
        Vector3& v = (*verts)[i];
        v.x += x;
        v.y += y;
        Color32& glyph = (*cols)[i];
        // An opaque vertex takes the prepared colour directly. Otherwise the effect's alpha is
        // scaled by the glyph's own: 51 of 255 with an effect alpha of 0.5 gives 0.1.
        if (glyph.a == 255)
        {
            glyph = c32;
            continue;
        }
        Color faded{c.r, c.g, c.b, c.a * float(glyph.a) / 255.0f};
        if (uilabelgeometry::LinearSpace())
            faded = uilabelgeometry::ToLinear(faded);
        glyph = Color32::FromColor(faded);
    }
}

Vector2 UILabel::OffsetVertices(Vertices* verts, int32_t start)
{
    const Vector2 p = GetPivotOffset();
    const float h = float(height);
    float fx = Mathf::LerpClamped(0.0f, -float(width), p.x);
    // The second term makes up for text lower or higher than the widget. With height 50, measured
    // height 30 and p.y 0.5, fy is 25 - 10 = 15; p.y 1 gives 0 and p.y 0 gives 30.
    float fy = Mathf::LerpClamped(h, 0.0f, p.y) + Mathf::LerpClamped(measuredSize.y - h, 0.0f, p.y);
    fx = float(Mathf::RoundToInteger(fx));
    fy = float(Mathf::RoundToInteger(fy));
    for (int32_t i = start; i < verts->size; ++i)
    {
        (*verts)[i].x += fx;
        (*verts)[i].y += fy;
    }
    return Vector2{fx, fy};
}

void UILabel::SnapToPixels()
{
    if (!HasFont())
    {
        UIWidget::SnapToPixels();
        return;
    }
    Managed::Ref<VornaEngine::Transform> transform = GetCachedTransform();
    transform->SetLocalPosition(XeloTools::RoundVector(transform->GetLocalPosition()));
    transform->SetLocalScale(Vector3::GetOne());
    if (overflowMethod == GrowBoth)
    {
        AdoptPrintedSize();
        return;
    }
    const int32_t w = width, h = height, method = overflowMethod;
    // GrowHeight keeps its real width, because the lines must still break there; the other methods
    // are measured without that limit.
    if (method != GrowHeight)
        width = uilabelgeometry::kSizingBox;
    height = uilabelgeometry::kSizingBox;
    // Under this method ProcessText leaves width and height alone and only fills measuredSize. The
    // real method is put back right after.
    overflowMethod = ShrinkContent;
    ProcessText(false, true);
    overflowMethod = method;
    const int32_t minW = std::max(Mathf::RoundToInteger(measuredSize.x), GetSmallestWidth());
    const int32_t minH = std::max(Mathf::RoundToInteger(measuredSize.y), GetSmallestHeight());
    // The widget can only grow here. A width of 101 stays with a measured 37, while a measured 119
    // makes it 120.
    width = std::max(w, uilabelgeometry::EvenUp(minW));
    height = std::max(h, uilabelgeometry::EvenUp(minH));
    MarkChanged();
}

void UILabel::AdoptPrintedSize()
{
    if (!HasFont())
        return;
    // Unlike the path for the other methods in SnapToPixels, the old size is not kept, so the
    // widget can also shrink. A measured 119 by 31 becomes 120 by 32.
    width = height = uilabelgeometry::kSizingBox;
    ProcessText(false, true);
    width = uilabelgeometry::EvenUp(Mathf::RoundToInteger(measuredSize.x));
    height = uilabelgeometry::EvenUp(Mathf::RoundToInteger(measuredSize.y));
    MarkChanged();
}

void UILabel::ShowCurrentProgress()
{
    if (UIProgressBar* bar = UIProgressBar::GetCurrent())
    {
        char number[32];
        // Two decimals are always written, so 0.5 shows as 0.50. Without a current bar the text
        // stays as it is.
        std::snprintf(number, sizeof(number), "%.2f", double(bar->GetValue()));
        SetText(System::String::New(number).Get());
    }
}

void UILabel::ShowPopupValue()
{
    if (UIPopupList* popup = UIPopupList::current.Get())
        SetText(popup->localizeItems ? Localization::Get(popup->GetValue().Get()).Get() : popup->GetValue().Get());
}

void UILabel::ShowCurrentPercent()
{
    if (UIProgressBar* bar = UIProgressBar::GetCurrent())
    {
        // The value is scaled before rounding: 0.333 gives 33, followed by the suffix.
        const core::string value = std::to_string(Mathf::RoundToInteger(bar->GetValue() * 100.0f)) + XeloToolkitTexts::kPercentSuffix;
        SetText(System::String::New(value).Get());
    }
}
