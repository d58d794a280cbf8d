// UILabel's text processing: wrapping into the widget by the overflow method and loading the
// label's settings into the text engine.
#include <cmath>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Text/Font.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/UI/UIFont.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIRoot.h"

using VornaEngine::Mathf;
using VornaEngine::Object;

namespace uilabellayout
{
constexpr int32_t kUnbounded = 1000000;

int32_t RegionSize(int32_t size, float region)
{
    // A full region returns the size untouched, without a trip through float. Otherwise 200 with a
    // region of 0.75 gives 150.
    return region == 1.0f ? size : Mathf::RoundToInteger(float(size) * region);
}

// A grown side: at least the minimum, scaled back by the drawn region, made even.
int32_t GrownSide(int32_t smallest, float measured, float region)
{
    // With a minimum of 20, a measured 119.4 and a region of 0.8, the side goes from 119 to 149
    // and then to 150, whose drawn part of 120 still holds the text.
    int32_t side = std::max(smallest, Mathf::RoundToInteger(measured));
    if (region != 1.0f)
        side = Mathf::RoundToInteger(float(side) / region);
    return (side & 1) == 1 ? side + 1 : side;
}

void ClearFonts()
{
    XeloText::settings.bitmapFont = nullptr;
    XeloText::settings.dynamicFont = nullptr;
}
}

// A dynamic font gets its size through the font size setting, so only the shrink factor is left. A
// bitmap font is scaled from its own size: font size 32 on a font of size 16 with shrink 0.5 gives
// 1.
float UILabel::FontScaleFor(float shrink)
{
    if (Object::OperatorBool(GetEffectiveDynamicFont().Get()))
        return shrink;
    // A bitmap font without a size is printed at its own size rather than at an infinite scale.
    const int32_t size = Object::OperatorBool(bitmapFont.Get()) ? bitmapFont->GetDefaultSize() : 0;
    return size > 0 ? shrink * float(fontSize) / float(size) : shrink;
}

// Wraps the text, shrinking it if the overflow method asks for that, then measures it and lets
// growing methods resize the widget. With full set, it loads the text settings itself and drops
// the fonts at the end; without it, the caller must have loaded them and still owns them.
void UILabel::ProcessText(bool legacyMode, bool full)
{
    if (!GetIsValid())
        return;
    geometryStale = true;
    needsLayout = false;
    const float regionX = RegionX(), regionY = RegionY();
    // Legacy mode takes its limits from the legacy sizes, where 0 means no limit, and the font
    // size from the object's x scale. That scale is therefore reset to one only after it has been
    // read.
    int32_t boxWidth = legacyMode ? (legacyWidth != 0 ? legacyWidth : uilabellayout::kUnbounded) : width;
    int32_t boxHeight = legacyMode ? (legacyHeight != 0 ? legacyHeight : uilabellayout::kUnbounded) : height;
    int32_t wrapWidth = uilabellayout::RegionSize(boxWidth, regionX);
    int32_t wrapHeight = uilabellayout::RegionSize(boxHeight, regionY);
    printedFontSize = legacyMode ? std::abs(Mathf::RoundToInteger(GetCachedTransform()->GetLocalScale().x)) : std::abs(GetDefaultFontSize());
    scale = 1.0f;
    // Leaves before any settings are loaded, so there are no fonts to drop.
    if (wrapWidth < 1 || wrapHeight < 0)
    {
        layoutText = System::String::New("");
        return;
    }
    const bool isDynamic = Object::OperatorBool(GetEffectiveDynamicFont().Get());
    // Density follows the same rule as densityFactor in ApplyTextSettings and must be set before
    // that call. If the two differed there, it would start a nested layout pass.
    if (isDynamic && GetKeepCrisp())
    {
        if (Managed::Ref<UIRoot> root = GetRoot())
            density = root->GetPixelSizeAdjustment();
    }
    else
        density = 1.0f;
    if (full)
        ApplyTextSettings();
    // These limits come after ApplyTextSettings, which would overwrite them with the widget's own
    // size. GrowHeight keeps the wrap width, so its lines still break at the widget's edge.
    if (overflowMethod == GrowBoth)
        boxWidth = wrapWidth = uilabellayout::kUnbounded;
    if (overflowMethod == GrowBoth || overflowMethod == GrowHeight)
        boxHeight = wrapHeight = uilabellayout::kUnbounded;
    XeloText::Settings& s = XeloText::settings;
    s.boxWidth = boxWidth;
    s.boxHeight = boxHeight;
    s.wrapWidth = wrapWidth;
    s.wrapHeight = wrapHeight;

    bool measure = false;
    if (printedFontSize < 1)
    {
        GetCachedTransform()->SetLocalScale(VornaEngine::Vector3::GetOne());
        layoutText = System::String::New("");
        scale = 1.0f;
    }
    else
    {
        const bool crisp = GetKeepCrisp();
        const int32_t startSize = printedFontSize;
        const bool ellipsis = addEllipsis && overflowMethod == TrimContent;
        // Tries smaller sizes in steps of two until the text fits. From 20, a crisp label prints
        // at 18, while others keep their font size and use a scale of 18 / 20 = 0.9.
        for (int32_t size = startSize; size >= 1; size -= 2)
        {
            if (crisp)
            {
                printedFontSize = size;
                s.fontSize = size;
            }
            else
            {
                scale = float(size) / float(startSize);
                s.fontScale = FontScaleFor(scale);
            }
            // The metrics depend on the size or scale just set, so they are renewed before each
            // wrap.
            XeloText::RefreshMetrics(false);
            const bool fits = XeloText::WrapToWidth(text.Get(), layoutText, true, false, ellipsis);
            // Only ShrinkContent goes on to smaller sizes; the other methods accept the first wrap
            // even if it does not fit.
            if (fits || overflowMethod != ShrinkContent)
            {
                measure = true;
                break;
            }
            // The smallest size did not fit either. The last wrap is kept, but measure stays
            // false, so measuredSize and the widget's size are not updated.
            if (size <= 2)
                break;
        }
    }
    if (measure)
    {
        measuredSize = XeloText::MeasureText(layoutText.Get());
        // The growing methods were wrapped without a height limit, so the widget now takes its
        // size from the result.
        if (overflowMethod == GrowBoth)
        {
            width = uilabellayout::GrownSide(GetSmallestWidth(), measuredSize.x, regionX);
            height = uilabellayout::GrownSide(GetSmallestHeight(), measuredSize.y, regionY);
        }
        else if (overflowMethod == GrowHeight)
            height = uilabellayout::GrownSide(GetSmallestHeight(), measuredSize.y, regionY);
        if (legacyMode)
        {
            SetWidth(Mathf::RoundToInteger(measuredSize.x));
            SetHeight(Mathf::RoundToInteger(measuredSize.y));
            GetCachedTransform()->SetLocalScale(VornaEngine::Vector3::GetOne());
        }
    }
    if (full)
        uilabellayout::ClearFonts();
}

// Kept apart from the other settings because ApplyTextSettings needs it a second time, after a
// nested layout pass has replaced the limits.
void UILabel::LoadBoxSizes()
{
    XeloText::Settings& s = XeloText::settings;
    s.boxWidth = width;
    s.boxHeight = height;
    s.wrapWidth = Mathf::RoundToInteger(float(width) * RegionX());
    s.wrapHeight = Mathf::RoundToInteger(float(height) * RegionY());
}

// Loads the label's state into the shared settings. The caller must clear the two font references
// once it has finished with the text engine.
void UILabel::ApplyTextSettings()
{
    Managed::Ref<VornaEngine::Font> effective = GetEffectiveDynamicFont();
    const bool isDynamic = Object::OperatorBool(effective.Get());
    XeloText::Settings& s = XeloText::settings;
    s.fontSize = printedFontSize;
    s.fontStyle = fontStyle;
    LoadBoxSizes();
    const bool hasBitmapFont = Object::OperatorBool(bitmapFont.Get());
    s.gradient = useGradient && (!hasBitmapFont || !bitmapFont->GetUsesPackedShader());
    s.gradientBottom = gradientBottom;
    s.gradientTop = gradientTop;
    s.encoding = encoding;
    s.premultiply = premultiply;
    s.symbolStyle = symbolStyle;
    s.maxLines = maxLineCount;
    s.spacingX = GetEffectiveSpacingX();
    s.spacingY = GetEffectiveSpacingY();
    s.fontScale = FontScaleFor(scale);
    if (hasBitmapFont)
    {
        // The last font of the replacement chain prints; a dynamic one through its engine font.
        UIFont& last = bitmapFont->Final();
        // Exactly one of the two font references is set and the other is nulled, so no font from
        // an earlier label remains.
        if (last.GetIsDynamic())
        {
            s.bitmapFont = nullptr;
            s.dynamicFont = last.GetDynamicFont();
        }
        else
        {
            s.bitmapFont = &last;
            s.dynamicFont = nullptr;
        }
    }
    else
    {
        s.bitmapFont = nullptr;
        s.dynamicFont = effective;
    }
    if (isDynamic && GetKeepCrisp())
    {
        if (Managed::Ref<UIRoot> root = GetRoot())
            s.densityFactor = root->GetPixelSizeAdjustment();
    }
    else
        s.densityFactor = 1.0f;
    // The density changed since the last layout, so the text is wrapped again. Passing false for
    // full keeps that pass from calling back here and from dropping the fonts just loaded. It may
    // leave unbounded limits behind, hence the reload of the box sizes.
    if (density != s.densityFactor)
    {
        ProcessText(false, false);
        LoadBoxSizes();
    }
    if (alignment != XeloText::Automatic)
        s.alignment = alignment;
    else
    {
        // Pivots are numbered in rows of three, so the remainder is the column: 3 gives 0 and
        // left, 4 gives 1 and centre, 5 gives 2 and right.
        const int32_t column = int32_t(pivot) % 3;
        s.alignment = column == 0 ? XeloText::Left : column == 2 ? XeloText::Right : XeloText::Center;
    }
    // Comes last because the metrics are derived from the settings written above.
    XeloText::RefreshMetrics(true);
}
