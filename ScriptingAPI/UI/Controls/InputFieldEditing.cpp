// The input field's editing operations: typing in place within the length limit, deletion, the
// selected text, word starts, caret moves and the handling of one key-down event.
#include <algorithm>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/UI/Controls/InputField.h"
#include "ScriptingAPI/UI/Controls/InputFieldPlatform.h"
#include "ScriptingAPI/UI/Graphics/Text.h"

namespace VornaEngine::UI
{
namespace inputfieldediting
{
// HandleKey matches these values against the event's key code, so they cannot be renumbered. The
// letter keys use the lower-case character code (97 is 'a'), whatever the modifiers.
enum KeyCode : int32_t
{
    kKeyBackspace = 8,
    kKeyReturn = 13,
    kKeyEscape = 27,
    kKeyA = 97,
    kKeyC = 99,
    kKeyV = 118,
    kKeyX = 120,
    kKeyDelete = 127,
    kKeyKeypadEnter = 271,
    kKeyUp = 273,
    kKeyDown = 274,
    kKeyRight = 275,
    kKeyLeft = 276,
    kKeyHome = 278,
    kKeyEnd = 279,
};

bool IsWordSeparator(char16_t c)
{
    return std::find(std::begin(InputField::kWordSeparators), std::end(InputField::kWordSeparators), c) != std::end(InputField::kWordSeparators);
}
}
using namespace inputfieldediting;

bool InputField::IsInsertableChar(char16_t character)
{
    // Refused before the font is asked, so a glyph stored for 127 cannot bring it into the text.
    if (character == 127)
        return false;
    // Accepted without asking the font, since a font need not hold glyphs for tab and line feed.
    if (character == u'\t' || character == u'\n')
        return true;
    return m_TargetText->GetFontAsset()->HasCharacter(character);
}

void InputField::TypeText(System::String* text)
{
    if (m_IsReadOnly || InputFieldPlatform::KeyboardSupported() || text == nullptr)
        return;
    // Accepted characters end in RaiseValueChanged, so listeners may run between two rounds of the
    // loop. The reference keeps the string alive until the last character is read.
    Managed::Ref<System::String> keep(text);
    for (int32_t i = 0; i < text->GetLength(); ++i)
    {
        const char16_t c = text->GetChars()[i];
        // Other control characters are dropped. A carriage return goes on to Validate unchanged,
        // whereas HandleKey turns it into a line feed first.
        if (c == u'\t' || c == u'\n' || c == u'\r' || c >= u' ')
            TypeChar(c);
    }
}

void InputField::TypeChar(char16_t character)
{
    // With an on-screen keyboard nothing is typed in place; LateUpdate copies the keyboard's text
    // instead.
    if (m_IsReadOnly || InputFieldPlatform::KeyboardSupported())
        return;
    // Validate may swap the character for another, and 0 refuses it. It sees the text with the
    // selection still in it, because InsertChar deletes the selection afterwards.
    const char16_t accepted = Validate(m_TextValue.Get(), InternalAnchor(), character);
    if (accepted != 0)
        InsertChar(accepted);
}

void InputField::InsertChar(char16_t character)
{
    if (m_IsReadOnly)
        return;
    // The selection goes before the length is checked, so a full field can still be typed over:
    // with a limit of 5, "hello" and "ell" selected, an 'a' gives "hao". A limit of 0 means no
    // limit.
    DeleteSelection();
    if (m_MaxLength > 0 && m_TextValue->GetLength() >= m_MaxLength)
        return;
    std::u16string value = Value();
    const int32_t anchor = InternalAnchor();
    // Clamped because insert throws for a position past the end.
    value.insert(size_t(std::clamp(m_AnchorIndex, 0, int32_t(value.size()))), 1, character);
    StoreValue(value);
    SetInternalAnchor(anchor + 1);
    SetInternalFocus(anchor + 1);
    // The label is not refreshed here. HandleSelectionUpdate does that once after draining the
    // events, so a long paste costs one refresh there.
    RaiseValueChanged();
}

// Neither raises the value change nor refreshes the label; callers do so once their whole edit is
// done.
void InputField::DeleteSelection()
{
    if (m_IsReadOnly || InternalAnchor() == InternalFocus())
        return;
    std::u16string value = Value();
    const int32_t a = InternalAnchor(), f = InternalFocus();
    // The ends may come in either order: anchor 4 and focus 1 in "hello" remove indices 1 to 3 and
    // leave "ho".
    const int32_t from = std::clamp(std::min(a, f), 0, int32_t(value.size()));
    const int32_t to = std::clamp(std::max(a, f), 0, int32_t(value.size()));
    value.erase(size_t(from), size_t(to - from));
    StoreValue(value);
    // The end that lay behind the removed text moves to the lower one, so no selection is left.
    if (a < f)
        SetInternalFocus(a);
    else
        SetInternalAnchor(f);
}

void InputField::DeleteBackward()
{
    DeleteSelectionOrCharacter(true);
}

void InputField::DeleteForward()
{
    DeleteSelectionOrCharacter(false);
}

// A selection is removed whole whichever key was pressed. Otherwise, in "abc" with the caret at 2,
// backward leaves "ac" with the caret at 1, and forward leaves "ab" with the caret still at 2.
void InputField::DeleteSelectionOrCharacter(bool backward)
{
    if (m_IsReadOnly)
        return;
    if (GetHasRangeSelected())
        DeleteSelection();
    else
    {
        const int32_t anchor = InternalAnchor();
        // At either end of the text there is nothing to delete, so the method leaves before a
        // value change is raised.
        if (backward && anchor <= 0)
            return;
        std::u16string value = Value();
        if (!backward && (anchor < 0 || anchor >= int32_t(value.size())))
            return;
        // Backward takes the character before the caret, which moves onto it.
        const int32_t at = backward ? anchor - 1 : anchor;
        if (at < int32_t(value.size()))
            value.erase(size_t(at), 1);
        StoreValue(value);
        if (backward)
        {
            // Both ends move together; moving one alone would open a selection.
            SetInternalAnchor(at);
            SetInternalFocus(at);
        }
    }
    RaiseValueChanged();
    RefreshLabel();
}

Managed::Ref<System::String> InputField::SelectedText()
{
    if (!GetHasRangeSelected())
        return System::String::New("");
    const std::u16string value = Value();
    const int32_t from = std::clamp(std::min(InternalAnchor(), InternalFocus()), 0, int32_t(value.size()));
    const int32_t to = std::clamp(std::max(InternalAnchor(), InternalFocus()), 0, int32_t(value.size()));
    return System::String::New(value.data() + from, to - from);
}

// The search begins one past the caret and returns the index after the separator found. If the
// blank is a separator, "foo bar" from 0 gives 4, while "a  b" from 0 gives 2, since a run of
// separators is not skipped as one.
int32_t InputField::NextWordStart()
{
    const std::u16string value = Value();
    const int32_t length = int32_t(value.size());
    if (InternalFocus() + 1 >= length)
        return length;
    for (int32_t i = InternalFocus() + 1; i < length; ++i)
        if (IsWordSeparator(value[size_t(i)]))
            return i + 1;
    return length;
}

int32_t InputField::PreviousWordStart()
{
    const std::u16string value = Value();
    // Starting two before the caret skips the separator directly in front of it. With the caret at
    // 4 in "foo bar", a start at 3 would find that blank and return 4 again; a start at 2 reaches
    // 0. The minimum keeps the index inside the text.
    const int32_t start = std::min(InternalFocus() - 2, int32_t(value.size()) - 1);
    if (InternalFocus() - 2 < 0)
        return 0;
    for (int32_t i = start; i >= 0; --i)
        if (IsWordSeparator(value[size_t(i)]))
            return i + 1;
    return 0;
}

// Returns whether there was a selection. Left and right stop on true, while up and down ignore the
// answer.
bool InputField::CollapseSelection(bool toUpper)
{
    if (!GetHasRangeSelected())
        return false;
    const int32_t end = toUpper ? std::max(InternalAnchor(), InternalFocus()) : std::min(InternalAnchor(), InternalFocus());
    SetInternalAnchor(end);
    SetInternalFocus(end);
    return true;
}

// The anchor stays put while extending, so the selection spans from it to the moving focus. The
// target is passed on unchecked: CaretLeft at index 0 asks for -1.
void InputField::PlaceCaret(int32_t target, bool extend)
{
    if (!extend)
        SetInternalAnchor(target);
    SetInternalFocus(target);
}

void InputField::CaretLeft(bool extend, bool byWord)
{
    // Without Shift, the first press only drops the selection, also by word: a selection from 2 to
    // 5 leaves the caret at 2, not 1.
    if (!extend && CollapseSelection(false))
        return;
    PlaceCaret(byWord ? PreviousWordStart() : InternalFocus() - 1, extend);
}

void InputField::CaretRight(bool extend, bool byWord)
{
    if (!extend && CollapseSelection(true))
        return;
    PlaceCaret(byWord ? NextWordStart() : InternalFocus() + 1, extend);
}

// Up and down collapse a selection and then move on from its end.
void InputField::CaretUp(bool extend, bool toStart)
{
    if (!extend)
        CollapseSelection(false);
    // The focus is read after the collapse, so the move starts from the lower end. A single-line
    // field has no line above and goes to index 0; CaretDown goes to the text's length.
    PlaceCaret(GetIsMultiLine() ? IndexOnLineAbove(InternalFocus(), toStart) : 0, extend);
}

void InputField::CaretDown(bool extend, bool toEnd)
{
    if (!extend)
        CollapseSelection(true);
    PlaceCaret(GetIsMultiLine() ? IndexOnLineBelow(InternalFocus(), toEnd) : m_TextValue->GetLength(), extend);
}

void InputField::JumpToStart(bool extend)
{
    if (extend)
        SetInternalFocus(0);
    else
    {
        SetInternalAnchor(0);
        // Read back from the anchor, so both ends agree whatever the setter stored.
        SetInternalFocus(InternalAnchor());
    }
    RefreshLabel();
}

void InputField::JumpToEnd(bool extend)
{
    const int32_t length = m_TextValue->GetLength();
    if (extend)
        SetInternalFocus(length);
    else
    {
        SetInternalAnchor(length);
        SetInternalFocus(InternalAnchor());
    }
    RefreshLabel();
}

void InputField::SelectWholeText()
{
    // The anchor is at the end and the focus at 0, so Shift+Right afterwards shrinks the selection
    // from its start. Callers refresh the label.
    m_AnchorIndex = m_TextValue->GetLength();
    ClampIndex(m_AnchorIndex);
    m_FocusIndex = 0;
    ClampIndex(m_FocusIndex);
}

// Cases that break out of the switch go on to the character handling below, which is how a plain
// 'a' gets typed. The caller ends the edit on EndEditing.
KeyOutcome InputField::HandleKey(Event* event)
{
    const int32_t modifiers = event->GetModifiers();
    const int32_t platform = InputFieldPlatform::GetPlatformCode();
    const int32_t shortcutBit = platform == 0 || platform == 1 ? kModifierCommand : kModifierControl;
    const bool shortcut = (modifiers & shortcutBit) != 0;
    const bool shift = (modifiers & kModifierShift) != 0;
    const bool alt = (modifiers & kModifierAlt) != 0;
    // Shift or Alt beside the shortcut key makes it no shortcut. Characters typed with AltGr thus
    // get through where it is reported as Control plus Alt.
    const bool shortcutOnly = shortcut && !shift && !alt;
    switch (event->GetKeyCode())
    {
        case kKeyBackspace: DeleteBackward(); return KeyOutcome::KeepEditing;
        case kKeyDelete: DeleteForward(); return KeyOutcome::KeepEditing;
        case kKeyHome: JumpToStart(shift); return KeyOutcome::KeepEditing;
        case kKeyEnd: JumpToEnd(shift); return KeyOutcome::KeepEditing;
        case kKeyLeft: CaretLeft(shift, shortcut); return KeyOutcome::KeepEditing;
        case kKeyRight: CaretRight(shift, shortcut); return KeyOutcome::KeepEditing;
        case kKeyUp: CaretUp(shift, true); return KeyOutcome::KeepEditing;
        case kKeyDown: CaretDown(shift, true); return KeyOutcome::KeepEditing;
        case kKeyA:
            if (!shortcutOnly)
                break;
            SelectWholeText();
            return KeyOutcome::KeepEditing;
        case kKeyC:
        case kKeyX:
            if (!shortcutOnly)
                break;
            // A masked field does not hand its text to the clipboard, though a cut still deletes
            // the selection.
            SetClipboardText(m_EntryKind == InputEntryKind::MaskedEntry ? System::String::New("").Get() : SelectedText().Get());
            // A read-only field copies but keeps its value and raises nothing.
            if (event->GetKeyCode() == kKeyX && !m_IsReadOnly)
            {
                DeleteSelection();
                RaiseValueChanged();
                RefreshLabel();
            }
            return KeyOutcome::KeepEditing;
        case kKeyV:
            if (!shortcutOnly)
                break;
            TypeText(GetClipboardText().Get());
            return KeyOutcome::KeepEditing;
        case kKeyReturn:
        case kKeyKeypadEnter:
            if (m_LineMode != LineMode::MultiLineEnterBreaks)
                return KeyOutcome::EndEditing;
            break;
        // The flag makes EndEditing put back the text from before the edit.
        case kKeyEscape: m_EditCancelled = true; return KeyOutcome::EndEditing;
        default: break;
    }
    char16_t character = char16_t(event->GetCharacter());
    if (!GetIsMultiLine() && (character == u'\t' || character == u'\n' || character == u'\r'))
        return KeyOutcome::KeepEditing;
    // The line feed is the form IsInsertableChar accepts without the font; LateUpdate converts the
    // keyboard's text in the same way.
    if (character == u'\r' || character == 3)
        character = u'\n';
    if (IsInsertableChar(character))
        TypeChar(character);
    // An event without a character may belong to an open composition, so the label is redrawn
    // although the value did not change.
    if (character == 0 && CompositionLength() != 0)
        RefreshLabel();
    return KeyOutcome::KeepEditing;
}
}
