/*
 * Keeps a label's text, fonts and layout settings, and decides when the text is laid out again.
 * Setters store a changed value and mark the label, through MarkText for the layout alone or
 * MarkChanged for the widget as well; some then call RefreshText to run ProcessText at once, while
 * the size and corner getters run it later through ProcessIfNeeded. The font setters keep either
 * bitmapFont or dynamicFont, and activeFont records the dynamic font in use. Registered labels sit
 * in one static list, which OnDynamicFontRebuilt walks to refresh those whose font texture was
 * rebuilt.
 */
#include "UIToolkit/UI/UILabel.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/Internal/XeloStrings.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIFont.h"
#include "UIToolkit/UI/UIPanel.h"

using VornaEngine::Color;
using VornaEngine::Mathf;
using VornaEngine::Object;

// Labels from OnRegister until OnDisable; created on first use by Labels().
Managed::Ref<GrowList<Managed::Ref<UILabel>>> UILabel::labelList;
// Working list of OnDynamicFontRebuilt, empty again at the end of each run.
Managed::Ref<GrowList<Managed::Ref<UIDrawCall>>> UILabel::rebuiltDrawCalls;
// One flag for all labels, because the handler is static and serves the whole list.
bool UILabel::rebuildHandlerRegistered = false;
Managed::Ref<GrowList<VornaEngine::Vector3>> UILabel::tempVertices;
Managed::Ref<GrowList<int32_t>> UILabel::tempIndices;

void UILabel::Construct()
{
    UIWidget::Construct();
    text = System::String::New("");
}

GrowList<Managed::Ref<UILabel>>& UILabel::Labels()
{
    if (!labelList)
        labelList = Managed::New<GrowList<Managed::Ref<UILabel>>>();
    return *labelList;
}

// Sets the two flags only: needsLayout makes the next ProcessIfNeeded lay the text out, and
// geometryStale marks the quads as out of date. The base class is not told, which is what sets
// this apart from MarkChanged.
void UILabel::MarkText()
{
    geometryStale = true;
    needsLayout = true;
}

// The flags are set before the base call, so whatever it triggers already sees the layout as
// pending.
void UILabel::MarkChanged()
{
    MarkText();
    UIWidget::MarkChanged();
}

bool UILabel::HasFont() const
{
    return Object::OperatorBool(bitmapFont.Get()) || Object::OperatorBool(dynamicFont.Get());
}

// Without a font nothing is processed and needsLayout stays as it was, so text set before the font
// is still laid out once a font arrives.
void UILabel::RefreshText()
{
    if (HasFont())
        ProcessText(false, true);
}

// A font is all that counts here; a label with a material but no font is not valid.
bool UILabel::GetIsValid() const
{
    return HasFont();
}

// --- Text and fonts ---

void UILabel::SetText(System::String* value)
{
    // Null and the empty text differ here: the collider still follows a null-to-empty assignment.
    if (XeloStrings::SameText(text.Get(), value))
        return;
    // False only when the old and new text are both empty: the stored text then stays as it is,
    // and just the collider step below runs.
    if (!XeloStrings::IsEmpty(value) || !XeloStrings::IsEmpty(text.Get()))
    {
        // A null value is stored as an empty string, so a label that had text never goes back to
        // null.
        text = XeloStrings::IsEmpty(value) ? System::String::New("") : Managed::Ref<System::String>(value);
        MarkChanged();
        RefreshText();
    }
    ResizeColliderIfAsked();
}

// Switches the label to a bitmap font and drops its dynamic font. A value equal to the current
// bitmap font returns early and leaves dynamicFont alone.
void UILabel::SetBitmapFont(UIFont* value)
{
    if (Object::OperatorEquals(bitmapFont.Get(), value))
        return;
    // Leaves the panel while the fonts are still the old ones: GetMaterial answers from them, so
    // after the assignments the label would report a different material from the one it was
    // batched under.
    RemoveFromPanel();
    // Written directly, because SetEffectiveDynamicFont would clear bitmapFont and refresh the
    // text halfway through the switch.
    dynamicFont = nullptr;
    bitmapFont = value;
    MarkChanged();
}

// The label's own dynamic font wins; otherwise the bitmap font is asked, which follows its
// replacement chain to the last font. The answer is null for a font made of bitmap glyphs alone,
// and callers use that to tell the two kinds apart.
Managed::Ref<VornaEngine::Font> UILabel::GetEffectiveDynamicFont()
{
    if (Object::OperatorBool(dynamicFont.Get()))
        return dynamicFont;
    if (Object::OperatorBool(bitmapFont.Get()))
        return bitmapFont->GetDynamicFont();
    return nullptr;
}

void UILabel::SetEffectiveDynamicFont(VornaEngine::Font* value)
{
    // Compared with the label's own field, not with GetEffectiveDynamicFont, so assigning the very
    // font that bitmapFont wraps still makes the switch.
    if (Object::OperatorEquals(dynamicFont.Get(), value))
        return;
    // The old font is released from activeFont first and the new one recorded only after both
    // fields have changed, so activeFont never names a font that the fields have already dropped.
    SwitchDynamicFont(nullptr);
    RemoveFromPanel();
    MarkText();
    dynamicFont = value;
    bitmapFont = nullptr;
    SwitchDynamicFont(value);
    RefreshText();
    // After a null value activeFont is null too, so the base class is not notified; the marks from
    // MarkText remain.
    if (activeFont)
        UIWidget::MarkChanged();
}

// The bitmap font comes first here, as in GetMaterial, whereas GetEffectiveDynamicFont looks at
// dynamicFont first.
Managed::Ref<VornaEngine::Object> UILabel::GetAnyFont()
{
    if (Object::OperatorBool(bitmapFont.Get()))
        return bitmapFont.Get();
    return dynamicFont.Get();
}

// Chooses the setter by the object's type. A value that is neither kind of font reaches
// SetEffectiveDynamicFont as null.
void UILabel::SetAnyFont(VornaEngine::Object* value)
{
    if (auto* font = Managed::As<UIFont>(value))
        SetBitmapFont(font);
    else
        SetEffectiveDynamicFont(Managed::As<VornaEngine::Font>(value));
}

// Dynamic glyphs are drawn at any size, so the label's own fontSize answers for them; a pure
// bitmap font answers with its own size, and a label without a font with 16.
int32_t UILabel::GetDefaultFontSize()
{
    if (Object::OperatorBool(GetEffectiveDynamicFont().Get()))
        return fontSize;
    if (Object::OperatorBool(bitmapFont.Get()))
        return bitmapFont->GetDefaultSize();
    return 16;
}

void UILabel::SwitchDynamicFont(VornaEngine::Font* font)
{
    if (activeFont.Get() != font)
        activeFont = font;
}

// --- Settings that mark or refresh ---

void UILabel::SetFontSize(int32_t value)
{
    // Clamped before the comparison: 300 becomes 256, so setting 300 a second time finds 256
    // stored and returns without another layout.
    value = value < 0 ? 0 : value > 256 ? 256 : value;
    if (value == fontSize)
        return;
    fontSize = value;
    // The mark must come before the refresh, so that ProcessText runs on a label already known to
    // be stale.
    MarkText();
    RefreshText();
}

void UILabel::SetFontStyle(int32_t value)
{
    if (value == fontStyle)
        return;
    fontStyle = value;
    MarkText();
    RefreshText();
}

void UILabel::SetAlignment(int32_t value)
{
    if (value == alignment)
        return;
    alignment = value;
    MarkText();
    RefreshText();
}

// Stores a changed value and marks the text.
#define UILABEL_MARKING_SETTER(Name, field, Type) \
    void UILabel::Set##Name(Type value)           \
    {                                             \
        if (value == field)                       \
            return;                               \
        field = value;                            \
        MarkText();                               \
    }
// These setters leave the layout pending, so several can be changed in a row before a getter such
// as GetPrintedSize runs ProcessText.
UILABEL_MARKING_SETTER(Encoding, encoding, bool)
UILABEL_MARKING_SETTER(SymbolStyle, symbolStyle, int32_t)
UILABEL_MARKING_SETTER(OverflowMethod, overflowMethod, int32_t)
UILABEL_MARKING_SETTER(EffectKind, effectKind, int32_t)
UILABEL_MARKING_SETTER(UseFractionalSpacing, useFractionalSpacing, bool)
#undef UILABEL_MARKING_SETTER

// Stores a changed value and runs MarkChanged.
#define UILABEL_CHANGING_SETTER(Name, field, Type, Same) \
    void UILabel::Set##Name(Type value)                  \
    {                                                    \
        if (Same(value, field))                          \
            return;                                      \
        field = value;                                   \
        MarkChanged();                                   \
    }
#define UILABEL_SAME_VALUE(a, b) ((a) == (b))
UILABEL_CHANGING_SETTER(UseGradient, useGradient, bool, UILABEL_SAME_VALUE)
UILABEL_CHANGING_SETTER(SpacingX, spacingX, int32_t, UILABEL_SAME_VALUE)
UILABEL_CHANGING_SETTER(SpacingY, spacingY, int32_t, UILABEL_SAME_VALUE)
UILABEL_CHANGING_SETTER(FractionalSpacingX, fractionalSpacingX, float, Mathf::NearlyEqual)
UILABEL_CHANGING_SETTER(FractionalSpacingY, fractionalSpacingY, float, Mathf::NearlyEqual)
UILABEL_CHANGING_SETTER(AddEllipsis, addEllipsis, bool, UILABEL_SAME_VALUE)
#undef UILABEL_SAME_VALUE
#undef UILABEL_CHANGING_SETTER

void UILabel::SetMaxLineCount(int32_t value)
{
    // Negative limits collapse to 0, the value SetMultiLine(true) stores: −3 on a label that
    // already holds 0 changes nothing.
    value = value > 0 ? value : 0;
    if (value == maxLineCount)
        return;
    maxLineCount = value;
    MarkText();
    if (overflowMethod == ShrinkContent)
        SnapToPixels();
}

void UILabel::SetMultiLine(bool value)
{
    if (GetMultiLine() == value)
        return;
    // Overwrites any earlier limit, so switching multi-line off and on again ends at 0 rather than
    // at the old count.
    maxLineCount = value ? 0 : 1;
    MarkText();
}

// Only true acts; false keeps the current overflow method, since the flag does not say which other
// one to use.
void UILabel::SetShrinkToFit(bool value)
{
    if (value)
        SetOverflowMethod(ShrinkContent);
}

void UILabel::SetEffectTint(const Color& value)
{
    if (!Color::OperatorNotEquals(effectTint, value))
        return;
    effectTint = value;
    // With no effect drawn the tint is not visible, so it is stored without costing a layout.
    if (effectKind != None)
        MarkText();
}

void UILabel::SetEffectOffset(const VornaEngine::Vector2& value)
{
    if (!VornaEngine::Vector2::OperatorNotEquals(effectOffset, value))
        return;
    effectOffset = value;
    MarkText();
}

void UILabel::SetGradientTop(const Color& value)
{
    if (!Color::OperatorNotEquals(gradientTop, value))
        return;
    gradientTop = value;
    // While the gradient is off the colour is only stored; SetUseGradient runs MarkChanged when it
    // is turned on, and the new colour is picked up then.
    if (useGradient)
        MarkChanged();
}

void UILabel::SetGradientBottom(const Color& value)
{
    if (!Color::OperatorNotEquals(gradientBottom, value))
        return;
    gradientBottom = value;
    if (useGradient)
        MarkChanged();
}

// True marks the geometry as well, because a new layout moves the quads. False withdraws only the
// layout request and leaves geometryStale alone, so a redraw that is already due still happens.
void UILabel::SetNeedsLayout(bool value)
{
    needsLayout = value;
    if (value)
        geometryStale = true;
}

// Needs a dynamic font, the label's own or one wrapped by its bitmap font; for pure bitmap glyphs
// the answer is false whatever sharpnessMode says.
bool UILabel::GetKeepCrisp()
{
    return Object::OperatorBool(GetEffectiveDynamicFont().Get()) && sharpnessMode == Always;
}

// The size at which the glyphs end up: a printedFontSize of 40 with a scale of 0.5 gives 20.
int32_t UILabel::GetFinalFontSize() const
{
    return Mathf::RoundToInteger(float(printedFontSize) * scale);
}

// --- Lazily processed answers ---

void UILabel::ProcessIfNeeded()
{
    // Does not test for a font as RefreshText does, so ProcessText can be entered here on a label
    // without one.
    if (needsLayout)
        ProcessText(false, true);
}

Managed::Ref<System::String> UILabel::GetWrappedText()
{
    // The size can change without any text setter marking the label, so it is compared with the
    // size seen at the last call; a difference forces a new wrap, and storing the size first keeps
    // the next call from forcing it again.
    if (width != lastWidth || height != lastHeight)
    {
        lastWidth = width;
        lastHeight = height;
        needsLayout = true;
    }
    ProcessIfNeeded();
    return layoutText;
}

VornaEngine::Vector2 UILabel::GetPrintedSize()
{
    ProcessIfNeeded();
    return measuredSize;
}

// Any pending layout runs before the base class answers, because a label whose overflow method
// grows with its text gets its size from that layout. The four overrides below do the same.
VornaEngine::Vector2 UILabel::GetSizeLocal()
{
    ProcessIfNeeded();
    return UIWidget::GetSizeLocal();
}

VornaEngine::Vector4 UILabel::GetFillBounds()
{
    ProcessIfNeeded();
    return UIWidget::GetFillBounds();
}

System::Array* UILabel::GetCornersLocal()
{
    ProcessIfNeeded();
    return UIWidget::GetCornersLocal();
}

System::Array* UILabel::GetCornersWorld()
{
    ProcessIfNeeded();
    return UIWidget::GetCornersWorld();
}

System::Array* UILabel::SidePoints(VornaEngine::Transform* relativeTo)
{
    ProcessIfNeeded();
    return UIWidget::SidePoints(relativeTo);
}

// A width that follows the text counts as already taken, just as if anchors held it. GrowBoth
// takes both directions, GrowHeight only the vertical one.
bool UILabel::GetHasHorizontalAnchor() const
{
    return UIWidget::GetHasHorizontalAnchor() || overflowMethod == GrowBoth;
}

bool UILabel::GetHasVerticalAnchor() const
{
    return UIWidget::GetHasVerticalAnchor() || overflowMethod == GrowBoth || overflowMethod == GrowHeight;
}

// The label's own material hides those of the fonts; then the bitmap font is asked, then the
// dynamic font. Changing a font can therefore change the material, which is why the font setters
// take the label off its panel.
Managed::Ref<VornaEngine::Material> UILabel::GetMaterial()
{
    if (Object::OperatorBool(material.Get()))
        return material;
    if (Object::OperatorBool(bitmapFont.Get()))
        return bitmapFont->GetMaterial();
    if (Object::OperatorBool(dynamicFont.Get()))
        return Managed::As<VornaEngine::Material>(dynamicFont->GetMaterial().Get());
    return nullptr;
}

void UILabel::SetMaterial(VornaEngine::Material* value)
{
    if (Object::OperatorEquals(material.Get(), value))
        return;
    // Before the assignment, for the same reason as in SetBitmapFont: the panel still knows the
    // label by its old material.
    RemoveFromPanel();
    material = value;
    MarkChanged();
}

// --- Life cycle ---

void UILabel::OnRegister()
{
    UIWidget::OnRegister();
    // From here on OnDynamicFontRebuilt can reach the label; one that is not in the list would
    // keep quads cut for the old texture.
    Labels().Add(this);
    SwitchDynamicFont(GetEffectiveDynamicFont().Get());
}

void UILabel::OnEnable()
{
    UIWidget::OnEnable();
    // The handler walks all labels itself, so a second registration would repeat the whole rebuild
    // for each font change.
    if (rebuildHandlerRegistered)
        return;
    rebuildHandlerRegistered = true;
    // Looked up by name, so the string must match the OnDynamicFontRebuilt entry in the class
    // table below; renaming one means renaming the other. The delegate has a null target because
    // the method is static.
    const Managed::Method* handler = StaticClass().FindMethod("OnDynamicFontRebuilt");
    VornaEngine::Font::AddStaticRebuildHandler(Managed::Cast<VornaEngine::Font::FontTextureRebuiltCallback>(
        System::MulticastDelegate::Create(VornaEngine::Font::FontTextureRebuiltCallback::StaticClass(), nullptr, *handler).Get()));
}

void UILabel::OnDisable()
{
    // Mirrors OnRegister: the font record and the list entry go before the base class disables the
    // widget.
    SwitchDynamicFont(nullptr);
    Labels().Remove(this);
    UIWidget::OnDisable();
}

void UILabel::OnStarted()
{
    UIWidget::OnStarted();
    // Moves the old float width into legacyWidth, which ConvertScaleToSize reads: 240.4 becomes
    // 240. Zeroing the source makes this happen once.
    if (legacyLineWidth > 0.0f)
    {
        legacyWidth = Mathf::RoundToInteger(legacyLineWidth);
        legacyLineWidth = 0.0f;
    }
    // An old single-line setting becomes a limit of one line. The flag is then set to true, so a
    // limit chosen later is not overwritten at the next start.
    if (!legacyMultiLine)
    {
        maxLineCount = 1;
        legacyMultiLine = true;
    }
    // Goes through GetMaterial, so a font's material counts when the label has none of its own.
    // premultiply ends up false when the material or its shader is missing.
    Managed::Ref<VornaEngine::Material> drawn = GetMaterial();
    Managed::Ref<VornaEngine::Shader> shader = Object::OperatorBool(drawn.Get()) ? drawn->GetShader() : nullptr;
    premultiply = Object::OperatorBool(shader.Get()) &&
                  System::String::ToUTF8(shader->GetName().Get()).find(XeloToolkitTexts::kPremultipliedMarker) != core::string::npos;
    RefreshText();
}

// Turns the legacy width, height and shrink settings into a widget size and an overflow method.
// The order matters, because the later steps overwrite what the earlier ones chose.
void UILabel::ConvertScaleToSize()
{
    ProcessText(true, true);
    if (legacyShrinkToFit)
    {
        SetOverflowMethod(ShrinkContent);
        maxLineCount = 0;
    }
    // With a width of 200, a label without a line limit shrinks its text and one limited to 2
    // lines grows in height. legacyShrinkToFit has just set the limit to 0, so it always leads to
    // shrinking here. Without a width the label grows both ways, replacing the method set above.
    if (legacyWidth != 0)
    {
        SetWidth(legacyWidth);
        SetOverflowMethod(maxLineCount < 1 ? ShrinkContent : GrowHeight);
    }
    else
        SetOverflowMethod(GrowBoth);
    if (legacyHeight != 0)
        SetHeight(legacyHeight);
    // Keeps a bitmap label at least as tall as its font: with a size of 24, a height of 18 is
    // raised to 24 and one of 40 stays.
    if (Object::OperatorBool(bitmapFont.Get()))
    {
        const int32_t size = bitmapFont->GetDefaultSize();
        if (height < size)
            SetHeight(size);
        SetFontSize(size);
    }
    // Clears the old values, so that a second conversion does not apply them over sizes set since.
    legacyWidth = legacyHeight = 0;
    legacyShrinkToFit = false;
    // Last, because the collider is fitted to the size that the steps above settle.
    XeloTools::FitWidgetCollider(GetCachedGameObject().Get(), true);
}

void UILabel::ApplyAnchors()
{
    const bool top = Object::OperatorBool(topSide->anchorTarget.Get());
    const bool bottom = Object::OperatorBool(bottomSide->anchorTarget.Get());
    const bool left = Object::OperatorBool(leftSide->anchorTarget.Get());
    const bool right = Object::OperatorBool(rightSide->anchorTarget.Get());
    // Anchors on opposite sides fix the very size that the text would drive, so the label shrinks
    // its text instead. GrowHeight with only the top anchored is left alone, and GrowBoth gives
    // way only when all four sides are anchored.
    if ((overflowMethod == GrowHeight && top && bottom) || (overflowMethod == GrowBoth && top && bottom && left && right))
        overflowMethod = ShrinkContent;
    // Runs after the method is settled, because GetHasHorizontalAnchor and GetHasVerticalAnchor
    // answer from overflowMethod.
    UIWidget::ApplyAnchors();
}

void UILabel::OnApplicationPause(bool paused)
{
    // Acts on resuming only, and only for a label with a dynamic font of its own.
    if (!paused && Object::OperatorBool(dynamicFont.Get()))
        FlagChanged(false);
}

// --- The dynamic font's rebuilt texture ---

void UILabel::OnDynamicFontRebuilt(VornaEngine::Font* font)
{
    // Made at the first rebuild and reused afterwards.
    if (!rebuiltDrawCalls)
        rebuiltDrawCalls = Managed::New<GrowList<Managed::Ref<UIDrawCall>>>();
    GrowList<Managed::Ref<UILabel>>& labels = Labels();
    for (int32_t i = 0; i < labels.size; ++i)
    {
        UILabel* label = labels[i].Get();
        // Compares the effective font, so labels that reach this font through a UIFont wrapper are
        // refreshed too.
        if (!Object::OperatorBool(label) || label->GetEffectiveDynamicFont().Get() != font)
            continue;
        // Asks for the glyphs at the size last printed, which can differ from fontSize, so that
        // they are in the new texture before any quads are cut from it.
        font->RequestCharactersInTexture(label->text.Get(), label->printedFontSize, label->fontStyle);
        label->MarkChanged();
        if (!label->panel)
            label->FindOrCreatePanel();
        UIDrawCall* drawCall = label->ownDrawCall.Get();
        // Labels batched together share a draw call; three labels in one call add it once, and it
        // is refilled once. A label that is not in a draw call adds nothing.
        if (drawCall != nullptr && !rebuiltDrawCalls->Contains(drawCall))
            rebuiltDrawCalls->Add(drawCall);
    }
    // A second pass, so that each refill happens after all affected labels have requested their
    // glyphs and been marked; refilling inside the first loop could draw a neighbour that was not
    // yet updated.
    for (int32_t i = 0; i < rebuiltDrawCalls->size; ++i)
    {
        UIDrawCall* drawCall = (*rebuiltDrawCalls)[i].Get();
        if (drawCall->ownerPanel)
            drawCall->ownerPanel->RefillDrawCall(drawCall);
    }
    // Empties the list so that the next rebuild starts fresh and no draw call is kept alive by it.
    rebuiltDrawCalls->Clear();
}

// Describes the class to the managed runtime. Lookups by name, such as the one in OnEnable, and
// saved data depend on these names, so renaming a field or method here reaches beyond this table.
VORNA_CLASS_BEGIN(UILabel, "", "UILabel", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Xelo Label");
    VORNA_FIELD(sharpnessMode).Public();
    VORNA_FIELD(dynamicFont).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(bitmapFont).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(text).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(fontSize).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(fontStyle).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(alignment).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(encoding).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(maxLineCount).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(effectKind).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(effectTint).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(symbolStyle).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(effectOffset).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(overflowMethod).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(material).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(useGradient).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(gradientTop).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(gradientBottom).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(spacingX).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(spacingY).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(useFractionalSpacing).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(fractionalSpacingX).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(fractionalSpacingY).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(addEllipsis).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacyShrinkToFit).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacyWidth).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacyHeight).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacyLineWidth).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(legacyMultiLine).Attribute<VornaEngine::SerializeField>();
    // State worked out while running, such as the layout result and the last size seen; it is left
    // out of saved data because processing the text fills it in again.
    VORNA_FIELD(activeFont).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(density).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(needsLayout).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(layoutText).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(premultiply).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(measuredSize).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(scale).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(printedFontSize).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(lastWidth).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(lastHeight).Flags(Managed::kFieldNotSerialized);
    VORNA_STATIC_FIELD(labelList);
    VORNA_STATIC_FIELD(rebuiltDrawCalls);
    VORNA_STATIC_FIELD(rebuildHandlerRegistered);
    VORNA_STATIC_FIELD(tempVertices);
    VORNA_STATIC_FIELD(tempIndices);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_text", GetText);
    VORNA_NAMED_METHOD("set_text", SetText);
    VORNA_NAMED_METHOD("get_bitmapFont", GetBitmapFont);
    VORNA_NAMED_METHOD("set_bitmapFont", SetBitmapFont);
    // The older property name runs the same functions as bitmapFont, so both always agree.
    VORNA_NAMED_METHOD("get_font", GetBitmapFont).Attribute<System::ObsoleteAttribute>("Use UILabel.bitmapFont instead");
    VORNA_NAMED_METHOD("set_font", SetBitmapFont).Attribute<System::ObsoleteAttribute>("Use UILabel.bitmapFont instead");
    VORNA_NAMED_METHOD("get_effectiveDynamicFont", GetEffectiveDynamicFont);
    VORNA_NAMED_METHOD("set_effectiveDynamicFont", SetEffectiveDynamicFont);
    VORNA_NAMED_METHOD("get_anyFont", GetAnyFont);
    VORNA_NAMED_METHOD("set_anyFont", SetAnyFont);
    VORNA_NAMED_METHOD("get_defaultFontSize", GetDefaultFontSize);
    VORNA_NAMED_METHOD("get_fontSize", GetFontSize);
    VORNA_NAMED_METHOD("set_fontSize", SetFontSize);
    VORNA_NAMED_METHOD("get_fontStyle", GetFontStyle);
    VORNA_NAMED_METHOD("set_fontStyle", SetFontStyle);
    VORNA_NAMED_METHOD("get_alignment", GetAlignment);
    VORNA_NAMED_METHOD("set_alignment", SetAlignment);
    VORNA_NAMED_METHOD("get_encoding", GetEncoding);
    VORNA_NAMED_METHOD("set_encoding", SetEncoding);
    VORNA_NAMED_METHOD("get_symbolStyle", GetSymbolStyle);
    VORNA_NAMED_METHOD("set_symbolStyle", SetSymbolStyle);
    VORNA_NAMED_METHOD("get_overflowMethod", GetOverflowMethod);
    VORNA_NAMED_METHOD("set_overflowMethod", SetOverflowMethod);
    VORNA_NAMED_METHOD("get_effectKind", GetEffectKind);
    VORNA_NAMED_METHOD("set_effectKind", SetEffectKind);
    VORNA_NAMED_METHOD("get_useFractionalSpacing", GetUseFractionalSpacing);
    VORNA_NAMED_METHOD("set_useFractionalSpacing", SetUseFractionalSpacing);
    VORNA_NAMED_METHOD("get_maxLineCount", GetMaxLineCount);
    VORNA_NAMED_METHOD("set_maxLineCount", SetMaxLineCount);
    VORNA_NAMED_METHOD("get_multiLine", GetMultiLine).Attribute<System::ObsoleteAttribute>("");
    VORNA_NAMED_METHOD("set_multiLine", SetMultiLine).Attribute<System::ObsoleteAttribute>("");
    VORNA_NAMED_METHOD("get_shrinkToFit", GetShrinkToFit)
        .Attribute<System::ObsoleteAttribute>("Use 'overflowMethod == UILabel.Overflow.ShrinkContent' instead");
    VORNA_NAMED_METHOD("set_shrinkToFit", SetShrinkToFit)
        .Attribute<System::ObsoleteAttribute>("Use 'overflowMethod == UILabel.Overflow.ShrinkContent' instead");
    VORNA_NAMED_METHOD("get_lineWidth", GetLineWidth).Attribute<System::ObsoleteAttribute>("Use 'width' instead");
    VORNA_NAMED_METHOD("set_lineWidth", SetLineWidth).Attribute<System::ObsoleteAttribute>("Use 'width' instead");
    VORNA_NAMED_METHOD("get_lineHeight", GetLineHeight).Attribute<System::ObsoleteAttribute>("Use 'height' instead");
    VORNA_NAMED_METHOD("set_lineHeight", SetLineHeight).Attribute<System::ObsoleteAttribute>("Use 'height' instead");
    VORNA_NAMED_METHOD("get_effectTint", GetEffectTint);
    VORNA_NAMED_METHOD("set_effectTint", SetEffectTint);
    VORNA_NAMED_METHOD("get_effectOffset", GetEffectOffset);
    VORNA_NAMED_METHOD("set_effectOffset", SetEffectOffset);
    VORNA_NAMED_METHOD("get_useGradient", GetUseGradient);
    VORNA_NAMED_METHOD("set_useGradient", SetUseGradient);
    VORNA_NAMED_METHOD("get_gradientTop", GetGradientTop);
    VORNA_NAMED_METHOD("set_gradientTop", SetGradientTop);
    VORNA_NAMED_METHOD("get_gradientBottom", GetGradientBottom);
    VORNA_NAMED_METHOD("set_gradientBottom", SetGradientBottom);
    VORNA_NAMED_METHOD("get_spacingX", GetSpacingX);
    VORNA_NAMED_METHOD("set_spacingX", SetSpacingX);
    VORNA_NAMED_METHOD("get_spacingY", GetSpacingY);
    VORNA_NAMED_METHOD("set_spacingY", SetSpacingY);
    VORNA_NAMED_METHOD("get_fractionalSpacingX", GetFractionalSpacingX);
    VORNA_NAMED_METHOD("set_fractionalSpacingX", SetFractionalSpacingX);
    VORNA_NAMED_METHOD("get_fractionalSpacingY", GetFractionalSpacingY);
    VORNA_NAMED_METHOD("set_fractionalSpacingY", SetFractionalSpacingY);
    VORNA_NAMED_METHOD("get_addEllipsis", GetAddEllipsis);
    VORNA_NAMED_METHOD("set_addEllipsis", SetAddEllipsis);
    VORNA_NAMED_METHOD("get_effectiveSpacingX", GetEffectiveSpacingX);
    VORNA_NAMED_METHOD("get_effectiveSpacingY", GetEffectiveSpacingY);
    VORNA_NAMED_METHOD("get_needsLayout", GetNeedsLayout);
    VORNA_NAMED_METHOD("set_needsLayout", SetNeedsLayout);
    VORNA_NAMED_METHOD("get_keepCrisp", GetKeepCrisp);
    VORNA_NAMED_METHOD("get_isValid", GetIsValid);
    VORNA_NAMED_METHOD("get_finalFontSize", GetFinalFontSize);
    VORNA_NAMED_METHOD("get_wrappedText", GetWrappedText);
    VORNA_NAMED_METHOD("get_printedSize", GetPrintedSize);
    VORNA_METHOD(MarkChanged).Override();
    VORNA_METHOD(RefreshText);
    VORNA_METHOD(RebuildLayout);
    VORNA_METHOD(ProcessText);
    VORNA_METHOD(ApplyTextSettings);
    VORNA_METHOD(SwitchDynamicFont);
    VORNA_METHOD(OnDynamicFontRebuilt);
    VORNA_METHOD(FillGeometry).Override();
    VORNA_METHOD(AddEffectCopy);
    VORNA_METHOD(OffsetVertices);
    VORNA_METHOD(SnapToPixels).Override();
    VORNA_METHOD(AdoptPrintedSize);
    // Two native methods share one managed name as overloads: the world-position variant needs its
    // name spelled out, the other keeps its own. The pairs for CharacterIndexAt, WordAtPosition,
    // LinkAtPosition and Wrap work the same way.
    VORNA_NAMED_METHOD("GetCharacterAtPosition", GetCharacterAtWorldPosition);
    VORNA_METHOD(GetCharacterAtPosition);
    VORNA_NAMED_METHOD("CharacterIndexAt", CharacterIndexAtWorld).Attribute<System::ObsoleteAttribute>("Use UILabel.GetCharacterAtPosition instead");
    VORNA_METHOD(CharacterIndexAt).Attribute<System::ObsoleteAttribute>("Use UILabel.GetCharacterAtPosition instead");
    VORNA_NAMED_METHOD("WordAtPosition", WordAtWorldPosition);
    VORNA_METHOD(WordAtPosition);
    VORNA_METHOD(WordAtCharacterIndex);
    VORNA_NAMED_METHOD("LinkAtPosition", LinkAtWorldPosition);
    VORNA_METHOD(LinkAtPosition);
    VORNA_METHOD(LinkAtCharacterIndex);
    VORNA_METHOD(CaretIndexAfterKey);
    VORNA_METHOD(BuildOverlay);
    VORNA_METHOD(FitOffset);
    VORNA_METHOD(Wrap);
    VORNA_NAMED_METHOD("Wrap", WrapWithHeight);
    VORNA_METHOD(ShowCurrentProgress);
    VORNA_METHOD(ShowCurrentPercent);
    VORNA_METHOD(ShowPopupValue);
    VORNA_NAMED_METHOD("get_material", GetMaterial).Override();
    VORNA_NAMED_METHOD("set_material", SetMaterial).Override();
    VORNA_NAMED_METHOD("get_sizeLocal", GetSizeLocal).Override();
    VORNA_NAMED_METHOD("get_fillBounds", GetFillBounds).Override();
    VORNA_NAMED_METHOD("get_cornersLocal", GetCornersLocal).Override();
    VORNA_NAMED_METHOD("get_cornersWorld", GetCornersWorld).Override();
    VORNA_NAMED_METHOD("get_hasHorizontalAnchor", GetHasHorizontalAnchor).Override();
    VORNA_NAMED_METHOD("get_hasVerticalAnchor", GetHasVerticalAnchor).Override();
    VORNA_METHOD(OnRegister).Override();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(OnStarted).Override();
    VORNA_METHOD(ApplyAnchors).Override();
    VORNA_METHOD(SidePoints).Override();
    VORNA_METHOD(ConvertScaleToSize).Override();
    VORNA_METHOD(OnApplicationPause);
VORNA_CLASS_END
