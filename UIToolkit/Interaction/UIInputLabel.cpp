// UIInput's label: the text it shows (the default text, the password mask, the IME composition
// at the caret, a one-line label scrolled to keep the caret in view) and the caret placed where
// the pointer presses or drags.
#include <algorithm>
#include <string>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Ray.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIInput.h"
#include "UIToolkit/Internal/BitmapFont.h"
#include "UIToolkit/Internal/UnscaledClock.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIFont.h"
#include "UIToolkit/UI/UIGeometryBuffer.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UITexture.h"

using Managed::Ref;
using System::String;
using VornaEngine::Object;
using VornaEngine::Vector3;

namespace uiinputlabel
{
// One UTF-16 unit, as is the fallback below, so masked text is as long as the real text and every
// index into one fits the other.
constexpr char16_t kMaskCharacter = u'*';
// Shown per character when the label's bitmap font has no asterisk.
constexpr char16_t kFallbackMask[] = u"\u2022";
constexpr const char* kHighlightName = "Input Highlight";
constexpr const char* kCaretName = "Input Caret";
// 32-bit ARGB, the same white in all four texels.
constexpr int32_t kBlankTextureFormat = 5;
// Added to the unscaled clock's time, so one full on and off cycle of the caret takes twice this,
// 1.0.
constexpr float kBlinkPeriod = 0.5f;
}

// Repeats the mask once per character: length 3 gives "***", length 0 an empty text. The asterisk
// is given up only when the label has a bitmap font whose valid data lacks that glyph; with no
// such font or data it is kept.
Ref<String> UIInput::PasswordMask(int32_t length)
{
    bool asterisk = true;
    if (Ref<UIFont> font = label->GetBitmapFont(); Object::OperatorBool(font.Get()))
        if (Ref<BitmapFont> data = font->GetBitmapFontData(); data && data->IsValid())
            asterisk = data->GetGlyphOnly(uiinputlabel::kMaskCharacter) != nullptr;
    const std::u16string mask = asterisk ? std::u16string(1, uiinputlabel::kMaskCharacter) : std::u16string(uiinputlabel::kFallbackMask);
    std::u16string shown;
    shown.reserve(mask.size() * size_t(length));
    for (int32_t i = 0; i < length; ++i)
        shown += mask;
    return ToText(shown);
}

// Moves the window that starts at drawStart just far enough to keep the caret visible, then cuts
// the hidden characters off the front of shown. drawStart lasts between calls, so the text stands
// still while the caret moves inside the window. With drawStart 5, a caret at 3 moves the window
// back to 3, while a caret whose preceding text gives FitOffset 8 moves it on to 8.
void UIInput::Scroll(std::u16string& shown, int32_t caretIndex)
{
    const int32_t offset = label->FitOffset(ToText(shown).Get());
    if (offset == 0)
    {
        drawStart = 0;
        label->SetAlignment(labelAlignment);
    }
    else if (caretIndex < drawStart)
    {
        drawStart = caretIndex;
        label->SetAlignment(XeloText::Left);
    }
    else if (offset < drawStart)
    {
        // The window starts further along than the text's end now needs, as after deleting: with
        // drawStart 10 and offset 7 it goes back to 7 and shows three more characters.
        drawStart = offset;
        label->SetAlignment(XeloText::Left);
    }
    else
    {
        // Only the text before the caret is measured, so what follows it cannot push the window
        // on. When this does not exceed drawStart, both the window and the alignment stay as the
        // last call left them.
        const int32_t beforeCaret = label->FitOffset(ToText(shown.substr(0, size_t(caretIndex))).Get());
        if (beforeCaret > drawStart)
        {
            drawStart = beforeCaret;
            label->SetAlignment(XeloText::Right);
        }
    }
    if (drawStart != 0)
        shown.erase(0, std::min(size_t(drawStart), shown.size()));
}

// Besides returning the text to show, this sets the label's alignment, and for text that is not
// empty it settles drawStart, which DrawOverlay and GetCharUnderPointer use to convert indices.
Ref<String> UIInput::DisplayText(bool selected)
{
    const std::u16string full = Text();
    const std::u16string composition = Units(VornaEngine::Input::GetCompositionString().Get());
    if (full.empty() && composition.empty())
    {
        label->SetAlignment(labelAlignment);
        return selected ? String::New("") : defaultTextStored;
    }
    std::u16string shown = inputType == Password ? Units(PasswordMask(int32_t(full.size())).Get()) : full;
    // While composing, the caret index has moved past the text, so the composition is shown where
    // composing began (the selection's anchor) rather than after the whole text.
    const int32_t at = composition.empty() ? GetCursorPosition() : selectionStartIndex;
    // The clamp keeps the insert below in range, since a position past the end would throw: index
    // 7 in a text of 5 becomes 5. The 0 for an unselected field is never used, as the insert and
    // Scroll both need the selection.
    const int32_t caret = selected ? std::clamp(at, 0, int32_t(shown.size())) : 0;
    if (selected)
        shown.insert(size_t(caret), composition);
    if (selected && label->GetOverflowMethod() == UILabel::TrimContent && label->GetMaxLineCount() == 1)
    {
        Scroll(shown, caret);
        return ToText(shown);
    }
    drawStart = 0;
    label->SetAlignment(labelAlignment);
    return ToText(shown);
}

// Run this after a change to the text, selection or composition, as it sets colour, text and
// overlay together. DisplayText has to come before DrawOverlay, which subtracts the drawStart it
// chose.
void UIInput::UpdateLabel()
{
    if (!HasLabel())
        return;
    InitIfNeeded();
    const bool selected = GetIsSelected();
    const bool empty = Text().empty() && Units(VornaEngine::Input::GetCompositionString().Get()).empty();
    // The default colour goes with the default text: both appear only when nothing is typed or
    // composed and the field is not selected.
    label->SetColor(empty && !selected ? defaultColorStored : activeTextColor);
    label->SetText(DisplayText(selected).Get());
    if (selected && (!KeyboardOpen() || GetInputShouldBeHidden()))
        DrawOverlay();
    else
        Cleanup();
}

// Returns the given widget made ready for drawing, or a new child of the label when there is none
// or it was destroyed. The caller must store the result in its own field, or the next call creates
// another widget.
Ref<UITexture> UIInput::OverlayWidget(UITexture* widget, const char* name)
{
    Ref<UITexture> overlay = widget;
    if (!Object::OperatorBool(overlay.Get()))
    {
        overlay = XeloTools::AddWidgetChild<UITexture>(label->GetGameObject().Get(), 2147483647);
        overlay->GetGameObject()->SetName(String::New(name).Get());
        overlay->SetMainTexture(blankTexture.Get());
        // The geometry comes from BuildOverlay, which DrawOverlay hands this widget's buffer.
        overlay->regeneratesGeometry = false;
        overlay->SetPivot(label->GetPivot());
        overlay->AnchorTo(label->GetTransform().Get());
        return overlay;
    }
    // A kept widget still refers to the texture that Cleanup destroyed, so it is given the current
    // one. It is also enabled again, since Cleanup or a blink may have turned it off.
    overlay->SetPivot(label->GetPivot());
    overlay->SetMainTexture(blankTexture.Get());
    overlay->MarkChanged();
    overlay->SetEnabled(true);
    return overlay;
}

// Converts the selection from indices in the whole text to positions in the shown part: with
// drawStart 4, a selection from 6 to 9 becomes 2 to 5. A start scrolled out on the left goes
// negative, as 1 becomes -3, and is passed on like that.
void UIInput::DrawOverlay()
{
    const int32_t start = selectionStartIndex - drawStart;
    const int32_t end = selectionEndIndex - drawStart;
    // Cleanup drops the texture, so it is made again here, before OverlayWidget assigns it to the
    // widgets.
    if (!Object::OperatorBool(blankTexture.Get()))
    {
        blankTexture = Managed::New<VornaEngine::Texture2D>();
        blankTexture->ConstructWithFormat(2, 2, uiinputlabel::kBlankTextureFormat, false);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                blankTexture->SetPixel(x, y, VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        blankTexture->Apply(true, false);
    }
    if (start != end)
        highlight = OverlayWidget(highlight.Get(), uiinputlabel::kHighlightName);
    caret = OverlayWidget(caret.Get(), uiinputlabel::kCaretName);
    if (start != end)
    {
        label->BuildOverlay(start, end, caret->geometryBuffer.Get(), highlight->geometryBuffer.Get(), caretColor, selectionColor);
        highlight->SetEnabled(highlight->GetHasGeometry());
    }
    else
    {
        label->BuildOverlay(start, start, caret->geometryBuffer.Get(), nullptr, caretColor, selectionColor);
        if (Object::OperatorBool(highlight.Get()))
            highlight->SetEnabled(false);
    }
    // Restarting the period at each redraw keeps the caret visible while the user types or moves
    // it.
    nextBlink = UnscaledClock::GetTime() + uiinputlabel::kBlinkPeriod;
    lastAlpha = label->chainAlpha;
}

// Hides the two widgets but keeps them for OverlayWidget to reuse; only the texture is destroyed.
// Clearing the field makes the next DrawOverlay build a new one, and lets a repeated call skip the
// destruction.
void UIInput::Cleanup()
{
    if (Object::OperatorBool(highlight.Get()))
        highlight->SetEnabled(false);
    if (Object::OperatorBool(caret.Get()))
        caret->SetEnabled(false);
    if (Object::OperatorBool(blankTexture.Get()))
    {
        XeloTools::DestroyDetached(blankTexture.Get());
        blankTexture = nullptr;
    }
}

// The next blink counts from now, not from the missed deadline, so a slow frame causes one toggle
// instead of a burst: a deadline of 10.5 seen at 10.6 gives 11.1. A changed alpha redraws the
// label, and DrawOverlay then records the new value.
void UIInput::BlinkAndFollowAlpha()
{
    const float now = UnscaledClock::GetTime();
    if (Object::OperatorBool(caret.Get()) && nextBlink < now)
    {
        nextBlink = now + uiinputlabel::kBlinkPeriod;
        caret->SetEnabled(!caret->GetEnabled());
    }
    if (GetIsSelected() && HasLabel() && lastAlpha != label->chainAlpha)
        UpdateLabel();
}

// Meets the pointer's ray with the plane through three of the label's corners. The label only
// knows the shown part, so drawStart is added: position 3 with drawStart 4 is index 7. A ray that
// misses the plane gives 0. Callers check HasLabel first.
int32_t UIInput::GetCharUnderPointer()
{
    System::Array* corners = label->GetCornersWorld();
    const VornaEngine::Plane plane =
        VornaEngine::Plane::ConstructFromPoints(corners->At<Vector3>(0), corners->At<Vector3>(1), corners->At<Vector3>(2));
    const VornaEngine::Ray ray = UICamera::GetCurrentRay();
    float distance = 0.0f;
    if (!plane.RaycastRay(ray, distance))
        return 0;
    return drawStart + label->CharacterIndexAtWorld(ray.GetPointAtDistance(distance));
}

// Without shift, the selection's start is brought to its end, so a plain press leaves nothing
// selected. With shift held the start stays, and the press stretches the selection to the pointer.
void UIInput::OnPress(bool pressed)
{
    const int32_t scheme = UICamera::GetCurrentScheme();
    if (!pressed || !GetIsSelected() || !HasLabel() || (scheme != UICamera::Mouse && scheme != UICamera::Touch))
        return;
    SetCursorPosition(GetCharUnderPointer());
    if (!VornaEngine::Input::GetKeyByCode(UICamera::kKeyLeftShift) && !VornaEngine::Input::GetKeyByCode(UICamera::kKeyRightShift))
        SetSelectionStart(selectionEndIndex);
}

// Leaves the selection's start where the press put it, so dragging selects from there to the
// pointer. The drag distance is not needed.
void UIInput::OnDrag(VornaEngine::Vector2)
{
    const int32_t scheme = UICamera::GetCurrentScheme();
    if (HasLabel() && (scheme == UICamera::Mouse || scheme == UICamera::Touch))
        SetCursorPosition(GetCharUnderPointer());
}
