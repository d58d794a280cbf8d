/*
 * Keeps the text, settings and selection of an editable text control and exposes the control to
 * managed code. New text goes through SetTextValue, which strips line breaks in one-line fields,
 * applies the hook or the character filter, stores the result, corrects the selection, then raises
 * the change event and refreshes the label. The content kind is a preset over entry kind,
 * keyboard, line mode and filter, and changing one of these separately can turn the kind into
 * UserDefined. Changes to the caret's look queue a graphic rebuild. The tables at the end bind
 * managed names, serialized fields and virtual methods to the native members.
 */
#include "ScriptingAPI/UI/Controls/InputField.h"

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/GenericDictionary.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Controls/InputFieldPlatform.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Graphics/PropertyChangeGuard.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
namespace inputfielddata
{
// Lowercasing goes through a one-character managed string, so each call allocates. The result is
// read back from index 0.
char16_t LowerOf(char16_t c)
{
    Managed::Ref<System::String> lowered = Managed::ToLowerInvariant(System::String::New(&c, 1).Get());
    return lowered->GetChars()[0];
}

// A character counts as lower case when the invariant upper mapping changes it. Digits,
// punctuation and caseless letters map to themselves and give false.
bool IsLowerLetter(char16_t c)
{
    return Managed::ToUpperInvariant(c) != c;
}

bool IsUpperLetter(char16_t c)
{
    return LowerOf(c) != c;
}

// Letters with no case: the scripts whose letters are neither upper nor lower (the letter
// ranges of Hebrew, Arabic, the Indic scripts, kana, CJK and Hangul), and the modifier letters.
bool IsCaselessLetter(char16_t c)
{
    return (c >= 0x02B0 && c <= 0x02C1) || (c >= 0x05D0 && c <= 0x05EA) || (c >= 0x0620 && c <= 0x064A) ||
           (c >= 0x0904 && c <= 0x0DFF) || (c >= 0x3041 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || c == 0x00AA || c == 0x00BA || c == 0x01BB || (c >= 0x01C0 && c <= 0x01C3);
}

// U+00DF is listed by itself because the invariant mappings leave it unchanged, so neither case
// test recognises it. PersonName therefore passes it through as a letter without changing its
// case.
bool IsLetter(char16_t c)
{
    return IsLowerLetter(c) || IsUpperLetter(c) || IsCaselessLetter(c) || c == 0x00DF;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Limited to ASCII on purpose of the callers: LettersDigits and EmailText refuse accented and
// non-Latin letters, while PersonName uses the wider IsLetter.
bool IsAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || IsDigit(c);
}
}
using namespace inputfielddata;

// Gives the serialized settings their defaults. The text starts as an empty string rather than
// null, and both events exist from the start so listeners can be attached at once.
void InputField::Construct()
{
    m_TargetText = nullptr;
    m_PlaceholderGraphic = nullptr;
    m_ContentKind = InputContentKind::Plain;
    m_EntryKind = InputEntryKind::PlainEntry;
    m_MaskChar = u'*';
    m_KeyboardKind = kTouchScreenKeyboardDefault;
    m_LineMode = LineMode::OneLine;
    m_HideKeyboardInput = false;
    m_CharacterFilter = CharacterFilterKind::Unfiltered;
    // Zero means no limit. SetTextValue tests for a value above 0 before it cuts anything.
    m_MaxLength = 0;
    m_EditFinished = Managed::New<EditFinishedEvent>();
    m_TextChanged = Managed::New<TextChangedEvent>();
    m_ValidateHook = nullptr;
    // Colour channels run from 0 to 1, so byte values are divided by 255; 50 becomes about 0.196.
    // This tint is used only once m_UseCaretTint is on.
    m_CaretTint = Color{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    m_UseCaretTint = false;
    m_HighlightColor = Color{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
    m_TextValue = System::String::New("");
    m_BlinkRate = 0.85f;
    m_CaretThickness = 1;
    m_IsReadOnly = false;
    m_TextBeforeEdit = System::String::New("");
    m_PendingEvent = Managed::New<Event>();
    Selectable::Construct();
}

// A null composition string counts as length 0, meaning that no input method composition is in
// progress. The public selection setters rely on this test.
int32_t InputField::CompositionLength()
{
    Managed::Ref<System::String> composition = Input::GetCompositionString();
    return composition != nullptr ? composition->GetLength() : 0;
}

// Copies the managed characters into a native string and treats a null value as empty, so the
// caller can edit the copy without touching the field's text.
std::u16string InputField::Value() const
{
    return m_TextValue != nullptr ? std::u16string(m_TextValue->GetChars(), size_t(m_TextValue->GetLength())) : std::u16string();
}

// Replaces the managed string and does nothing else: no filtering, no selection clamp, no event
// and no label refresh. Callers have to do those steps themselves, as SetTextValue does.
void InputField::StoreValue(const std::u16string& value)
{
    m_TextValue = System::String::New(value.data(), int32_t(value.size()));
}

void InputField::SetTargetText(Text* value)
{
    PropertyChangeGuard::SetReferenceIfChanged(m_TargetText, value);
}

void InputField::SetPlaceholderGraphic(GraphicElement* value)
{
    PropertyChangeGuard::SetReferenceIfChanged(m_PlaceholderGraphic, value);
}

// The preset is applied only when the kind really changes, so setting the same kind again does not
// restore settings that were altered since.
void InputField::SetContentKind(InputContentKind value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_ContentKind, value))
        ApplyContentKind();
}

// Plain and Corrected keep their kind because they work with any line mode. Other kinds become
// UserDefined, since the new line mode may contradict their preset.
void InputField::SetLineMode(LineMode value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_LineMode, value))
        SwitchToUserDefinedUnless({InputContentKind::Plain, InputContentKind::Corrected});
}

// The new value is stored before the switch to UserDefined. That switch runs ApplyContentKind,
// which must leave the value alone, so UserDefined has to lie outside the preset table.
void InputField::SetEntryKind(InputEntryKind value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_EntryKind, value))
        SwitchToUserDefined();
}

void InputField::SetKeyboardKind(int32_t value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_KeyboardKind, value))
        SwitchToUserDefined();
}

void InputField::SetCharacterFilter(CharacterFilterKind value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_CharacterFilter, value))
        SwitchToUserDefined();
}

// Negative limits become 0, which means unlimited, and this happens before the comparison: setting
// -5 on a field whose limit is 0 changes nothing. The setter does not itself shorten m_TextValue;
// the limit is applied to text passed to SetTextValue.
void InputField::SetMaxLength(int32_t value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_MaxLength, std::max(value, 0)))
        RefreshLabel();
}

void InputField::SetMaskChar(char16_t value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_MaskChar, value))
        RefreshLabel();
}

// The stored flag counts only on the four listed platform codes. On others the answer is true
// whatever SetHideKeyboardInput stored, so reading the property back may not return the value just
// set.
bool InputField::GetHideKeyboardInput()
{
    switch (InputFieldPlatform::GetPlatformCode())
    {
        case 8:
        case 11:
        case 23:
        case 31: return m_HideKeyboardInput;
        default: return true;
    }
}

void InputField::SetHideKeyboardInput(bool value)
{
    PropertyChangeGuard::SetValueIfChanged(m_HideKeyboardInput, value);
}

bool InputField::GetActivateWhenSelected()
{
    return InputFieldPlatform::GetPlatformCode() != 31;
}

// Blinking is restarted only if the rate changed during editing; otherwise the new rate is just
// stored.
void InputField::SetBlinkRate(float value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_BlinkRate, value) && m_Editing)
        StartBlinking();
}

void InputField::SetCaretThickness(int32_t value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_CaretThickness, value))
        MarkCaretDirty();
}

// Without its own tint the caret follows the target text's colour, read anew at each call. In that
// case m_TargetText must be set, because it is used without a null check.
Color InputField::GetCaretTint()
{
    if (m_UseCaretTint)
        return m_CaretTint;
    return m_TargetText->GetTintColor();
}

void InputField::SetCaretTint(Color value)
{
    if (PropertyChangeGuard::SetColorIfChanged(m_CaretTint, value))
        MarkCaretDirty();
}

// The caret is queued for rebuild even if both colours happen to match, since only the flag is
// compared.
void InputField::SetUseCaretTint(bool value)
{
    if (m_UseCaretTint == value)
        return;
    m_UseCaretTint = value;
    MarkCaretDirty();
}

void InputField::SetHighlightColor(Color value)
{
    if (PropertyChangeGuard::SetColorIfChanged(m_HighlightColor, value))
        MarkCaretDirty();
}

void InputField::SetOnEditFinished(EditFinishedEvent* value)
{
    PropertyChangeGuard::SetReferenceIfChanged(m_EditFinished, value);
}

void InputField::SetOnValueChanged(TextChangedEvent* value)
{
    PropertyChangeGuard::SetReferenceIfChanged(m_TextChanged, value);
}

void InputField::SetValidateHook(InputCharValidator* value)
{
    PropertyChangeGuard::SetReferenceIfChanged(m_ValidateHook, value);
}

// Putting both ends at the same index leaves an empty selection, which is a plain caret. Each
// setter clamps for itself and ignores the call during composition.
void InputField::SetCaretIndex(int32_t value)
{
    SetSelectionAnchor(value);
    SetSelectionFocus(value);
}

// Ignored while composition text is pending, so outside code can't move the selection under the
// input method. Otherwise the index is clamped to the text: with 5 characters, 9 becomes 5 and -1
// becomes 0.
void InputField::SetSelectionAnchor(int32_t value)
{
    if (CompositionLength() != 0)
        return;
    m_AnchorIndex = value;
    ClampIndex(m_AnchorIndex);
}

void InputField::SetSelectionFocus(int32_t value)
{
    if (CompositionLength() != 0)
        return;
    m_FocusIndex = value;
    ClampIndex(m_FocusIndex);
}

// Unlike SetSelectionAnchor, this moves the anchor even during composition. The clamp against
// m_TextValue still applies.
void InputField::SetInternalAnchor(int32_t value)
{
    m_AnchorIndex = value;
    ClampIndex(m_AnchorIndex);
}

void InputField::SetInternalFocus(int32_t value)
{
    m_FocusIndex = value;
    ClampIndex(m_FocusIndex);
}

Managed::Ref<System::String> InputField::GetClipboardText()
{
    return GUIUtility::GetSystemCopyBuffer();
}

void InputField::SetClipboardText(System::String* value)
{
    GUIUtility::SetSystemCopyBuffer(value);
}

// True where no on-screen keyboard is supported, so the field has to handle the editing itself.
bool InputField::GetEditsInPlace()
{
    return !InputFieldPlatform::KeyboardSupported();
}

bool InputField::HasValidation() const
{
    return m_ValidateHook != nullptr || m_CharacterFilter != CharacterFilterKind::Unfiltered;
}

// Returns the character to insert, which may differ from the one given, or 0 to reject it. A hook
// replaces the built-in filter entirely; the two are never combined.
char16_t InputField::Validate(System::String* text, int32_t index, char16_t character)
{
    if (m_ValidateHook != nullptr)
    {
        // The string is passed as the object pointer itself, while the two value arguments are
        // passed by address. Order and types must match the Invoke signature registered for
        // InputCharValidator. The result comes back boxed.
        void* arguments[] = {text, &index, &character};
        Managed::Ref<System::Object> result(m_ValidateHook->Invoke(arguments));
        return Managed::UnboxAs<char16_t>(result.Get());
    }
    if (m_CharacterFilter != CharacterFilterKind::Unfiltered)
        return FilterChar(text, index, character);
    return character;
}

// Setting equal text returns early without an event, which also ends the loop when a listener
// writes the same text back. Null is treated as empty text but skips that comparison, so passing
// null to an already empty field still raises the event.
void InputField::SetTextValue(System::String* value)
{
    if (m_TextValue != nullptr && value != nullptr && m_TextValue->Equals(value))
        return;
    std::u16string incoming = value != nullptr ? std::u16string(value->GetChars(), size_t(value->GetLength())) : std::u16string();
    // Both characters of a line break are dropped and nothing replaces them, so "a\r\nb" becomes
    // "ab".
    if (m_LineMode == LineMode::OneLine)
        std::erase_if(incoming, [](char16_t c) { return c == u'\n' || c == u'\r'; });
    if (HasValidation())
    {
        // Both ends move past the incoming text before filtering because the number filters accept
        // a minus sign while a selection end is at 0. A leftover 0 here could let "1-2" through.
        m_AnchorIndex = m_FocusIndex = int32_t(incoming.size());
        m_TextValue = System::String::New("");
        // The limit counts incoming characters, not accepted ones. With a limit of 3 and the
        // WholeNumber filter, "a1b23" is read as far as "a1b" and gives "1".
        const size_t count = m_MaxLength > 0 ? std::min(incoming.size(), size_t(m_MaxLength)) : incoming.size();
        std::u16string built;
        for (size_t i = 0; i < count; ++i)
        {
            // The index equals the length of the text accepted so far, so each character is judged
            // as an append. Rejected characters leave no gap.
            const char16_t accepted = Validate(m_TextValue.Get(), int32_t(built.size()), incoming[i]);
            if (accepted == 0)
                continue;
            built.push_back(accepted);
            // m_TextValue is updated after every accepted character because the next Validate call
            // receives it as context. Rules such as a single decimal point depend on seeing the
            // earlier characters.
            StoreValue(built);
        }
    }
    else
    {
        if (m_MaxLength > 0 && incoming.size() > size_t(m_MaxLength))
            incoming.resize(size_t(m_MaxLength));
        StoreValue(incoming);
    }
    // An open touch keyboard receives the filtered and shortened text, so that it does not go on
    // holding characters the field refused.
    if (m_TouchKeyboard != nullptr)
        m_TouchKeyboard->SetText(m_TextValue.Get());
    // If the anchor lies past the end, both ends collapse to the end; otherwise only the focus is
    // pulled in. With anchor 2, focus 5 and a new length of 3, the selection becomes 2 to 3. After
    // filtering, the caret always ends up at the end of the text.
    const int32_t length = m_TextValue->GetLength();
    if (m_AnchorIndex > length)
        m_AnchorIndex = m_FocusIndex = length;
    else if (m_FocusIndex > length)
        m_FocusIndex = length;
    // Listeners run once text and selection agree. The label is refreshed afterwards, so it also
    // picks up a change made by a listener.
    RaiseValueChanged();
    RefreshLabel();
}

// The upper bound is the length itself, not length - 1, because the caret may stand after the last
// character. Null text allows only 0.
void InputField::ClampIndex(int32_t& index)
{
    const int32_t length = m_TextValue != nullptr ? m_TextValue->GetLength() : 0;
    index = std::clamp(index, 0, length);
}

// Returns the accepted character, possibly with its case changed, or 0 to refuse it. A disabled
// field filters nothing.
char16_t InputField::FilterChar(System::String* text, int32_t index, char16_t c)
{
    if (m_CharacterFilter == CharacterFilterKind::Unfiltered || !GetEnabled())
        return c;
    const std::u16string_view s = text != nullptr ? std::u16string_view(text->GetChars(), size_t(text->GetLength())) : std::u16string_view();
    const int32_t length = int32_t(s.size());
    // Empty text gives a space as previous and a line feed as next, so a name's first letter is
    // capitalised and a leading space is refused. On an append, where index equals length, both
    // lookups clamp to the last character.
    const char16_t previous = length == 0 ? u' ' : s[size_t(std::clamp(index, 0, length - 1))];
    const char16_t next = length == 0 ? u'\n' : s[size_t(std::clamp(index + 1, 0, length - 1))];
    switch (m_CharacterFilter)
    {
        case CharacterFilterKind::WholeNumber:
        case CharacterFilterKind::FractionalNumber:
            // Nothing goes before the sign.
            if (index == 0 && length > 0 && s[0] == u'-')
                return 0;
            if (IsDigit(c))
                return c;
            // A minus sign is accepted at index 0 or while either end of the selection is at 0.
            // When text is built by SetTextValue the ends are already past the start, so "--5"
            // gives "-5".
            if (c == u'-' && (index == 0 || InternalAnchor() == 0 || InternalFocus() == 0))
                return c;
            // Only FractionalNumber takes a point, and only if the text has none yet: "1.2.3"
            // gives "1.23".
            if (c == u'.' && m_CharacterFilter == CharacterFilterKind::FractionalNumber && s.find(u'.') == std::u16string_view::npos)
                return c;
            return 0;
        case CharacterFilterKind::LettersDigits: return IsAsciiLetterOrDigit(c) ? c : 0;
        // Builds names letter by letter: "john smith" gives "John Smith", because j follows the
        // assumed space and s a real one. After an apostrophe the case is kept, so "O'Neil" stays
        // as it is, while "McDonald" becomes "Mcdonald".
        case CharacterFilterKind::PersonName:
            if (IsLetter(c))
            {
                if (IsLowerLetter(c) && previous == u' ')
                    return Managed::ToUpperInvariant(c);
                if (IsUpperLetter(c) && previous != u' ' && previous != u'\'')
                    return LowerOf(c);
                return c;
            }
            if (c == u' ')
                return previous != u' ' && previous != u'\'' && next != u' ' && next != u'\'' ? c : 0;
            // One apostrophe is allowed in the whole text, and it can't come first or straight
            // after a space.
            if (c == u'\'')
                return previous != u' ' && previous != u'\'' && next != u'\'' && s.find(u'\'') == std::u16string_view::npos ? c : 0;
            return 0;
        case CharacterFilterKind::EmailText:
            if (IsAsciiLetterOrDigit(c))
                return c;
            if (c == u'@')
                return s.find(u'@') == std::u16string_view::npos ? c : 0;
            // Characters found in kEmailExtraChars are accepted before the dot rule below is
            // reached, so adding a dot to that list would switch the rule off.
            if (std::u16string_view(kEmailExtraChars).find(c) != std::u16string_view::npos)
                return c;
            if (c == u'.')
                return previous != u'.' && next != u'.' ? c : 0;
            return 0;
        // An unknown filter value refuses every character instead of letting it pass.
        default: return 0;
    }
}

// A null event is tolerated because SetOnValueChanged can store one. Listeners receive the current
// m_TextValue.
void InputField::RaiseValueChanged()
{
    if (m_TextChanged != nullptr)
        m_TextChanged->InvokeWithArguments(m_TextValue);
}

void InputField::RaiseEditFinished()
{
    if (m_EditFinished != nullptr)
        m_EditFinished->InvokeWithArguments(m_TextValue);
}

void InputField::RaiseValueChangedAndRefresh()
{
    RaiseValueChanged();
    RefreshLabel();
}

// Writes the fields directly instead of calling their setters. SetEntryKind, SetKeyboardKind and
// SetCharacterFilter would each turn the kind into UserDefined while the preset was still being
// applied.
void InputField::ApplyContentKind()
{
    struct Preset
    {
        InputEntryKind entry;
        int32_t keyboard;
        bool oneLine;
        CharacterFilterKind filter;
    };
    // Rows are indexed by the numeric value of InputContentKind, so their order must follow the
    // enum, with SecretDigits as the last row. A new preset kind needs its row here and a matching
    // bound in the check below.
    static constexpr Preset kPresets[] = {
        {InputEntryKind::PlainEntry, kTouchScreenKeyboardDefault, false, CharacterFilterKind::Unfiltered},
        {InputEntryKind::AutocorrectEntry, kTouchScreenKeyboardDefault, false, CharacterFilterKind::Unfiltered},
        {InputEntryKind::PlainEntry, kTouchScreenKeyboardNumberPad, true, CharacterFilterKind::WholeNumber},
        {InputEntryKind::PlainEntry, kTouchScreenKeyboardNumbersAndPunctuation, true, CharacterFilterKind::FractionalNumber},
        {InputEntryKind::PlainEntry, kTouchScreenKeyboardASCIICapable, true, CharacterFilterKind::LettersDigits},
        {InputEntryKind::PlainEntry, kTouchScreenKeyboardDefault, true, CharacterFilterKind::PersonName},
        {InputEntryKind::PlainEntry, kTouchScreenKeyboardEmailAddress, true, CharacterFilterKind::EmailText},
        {InputEntryKind::MaskedEntry, kTouchScreenKeyboardDefault, true, CharacterFilterKind::Unfiltered},
        {InputEntryKind::MaskedEntry, kTouchScreenKeyboardNumberPad, true, CharacterFilterKind::WholeNumber},
    };
    const int32_t kind = int32_t(m_ContentKind);
    // Kinds without a row leave all four settings untouched. This is what lets a custom
    // combination survive the switch to UserDefined.
    if (kind < 0 || kind > int32_t(InputContentKind::SecretDigits))
        return;
    const Preset& preset = kPresets[kind];
    m_EntryKind = preset.entry;
    m_KeyboardKind = preset.keyboard;
    // The first two rows don't force a line mode, so the current one is kept. Later rows set
    // OneLine, but going back to an earlier kind does not restore the previous mode.
    if (preset.oneLine)
        m_LineMode = LineMode::OneLine;
    m_CharacterFilter = preset.filter;
}

// Goes through SetContentKind, so ApplyContentKind runs as well and must find no preset for
// UserDefined.
void InputField::SwitchToUserDefined()
{
    if (m_ContentKind != InputContentKind::UserDefined)
        SetContentKind(InputContentKind::UserDefined);
}

// Keeps the current kind if it is in the list, for settings that those kinds leave open.
void InputField::SwitchToUserDefinedUnless(std::initializer_list<InputContentKind> kinds)
{
    if (m_ContentKind == InputContentKind::UserDefined)
        return;
    for (InputContentKind kind : kinds)
        if (m_ContentKind == kind)
            return;
    SetContentKind(InputContentKind::UserDefined);
}

// Queues this object for a graphic rebuild, so callers may change several caret settings in a row
// without building geometry themselves.
void InputField::MarkCaretDirty()
{
    CanvasRebuildRegistry::QueueGraphicRebuild(this);
}
}

using namespace VornaEngine::UI;

// The enums and the event and validator classes below are registered as types nested in
// InputField, with an empty namespace of their own.
VORNA_VALUE_TYPE_BEGIN(InputContentKind, "", "InputContentKind", GetUIAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(InputField);
VORNA_CLASS_END
VORNA_VALUE_TYPE_BEGIN(InputEntryKind, "", "InputEntryKind", GetUIAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(InputField);
VORNA_CLASS_END
VORNA_VALUE_TYPE_BEGIN(CharacterFilterKind, "", "CharacterFilterKind", GetUIAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(InputField);
VORNA_CLASS_END
VORNA_VALUE_TYPE_BEGIN(LineMode, "", "LineMode", GetUIAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(InputField);
VORNA_CLASS_END
VORNA_VALUE_TYPE_BEGIN(KeyOutcome, "", "KeyOutcome", GetUIAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(InputField);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(EditFinishedEvent, "", "EditFinishedEvent", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NESTED_IN(InputField);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(TextChangedEvent, "", "TextChangedEvent", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NESTED_IN(InputField);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(InputCharValidator, "", "InputCharValidator", GetUIAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(InputField);
    // Takes the current text, the insert index and the candidate character, and returns the
    // character to use. Validate packs its arguments in this order and unboxes a char16_t, so the
    // two must change together.
    c.AbstractMethod<char16_t(Managed::Ref<System::String>, int32_t, char16_t)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(InputField, "VornaEngine.UI", "InputField", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::SerializeField;
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kInputFieldMenu, 31);
    // The event receiver interfaces declared here are served by the Handle methods registered
    // further down.
    VORNA_IMPLEMENTS(DragStartReceiver);
    VORNA_IMPLEMENTS(DragReceiver);
    VORNA_IMPLEMENTS(DragEndReceiver);
    VORNA_IMPLEMENTS(ClickReceiver);
    VORNA_IMPLEMENTS(SelectionUpdateReceiver);
    VORNA_IMPLEMENTS(SubmitReceiver);
    VORNA_UI_IMPLEMENTS(ICanvasRebuildTarget);
    // FormerlySerializedAs lets data saved under the given name still load into the renamed field.
    // Removing such an attribute would make older saved data lose that setting.
    VORNA_FIELD(m_TargetText).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("text");
    VORNA_FIELD(m_PlaceholderGraphic).Attribute<SerializeField>();
    VORNA_FIELD(m_ContentKind).Attribute<SerializeField>();
    VORNA_FIELD(m_EntryKind).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("inputType");
    VORNA_FIELD(m_MaskChar).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("asteriskChar");
    VORNA_FIELD(m_KeyboardKind).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("keyboardType");
    VORNA_FIELD(m_LineMode).Attribute<SerializeField>();
    VORNA_FIELD(m_HideKeyboardInput).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("hideMobileInput");
    VORNA_FIELD(m_CharacterFilter).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("validation");
    VORNA_FIELD(m_MaxLength).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("characterLimit");
    // Three former names lead to this one field, so saved listeners are found under any of them.
    VORNA_FIELD(m_EditFinished)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("m_EndEdit")
        .Attribute<FormerlySerializedAsAttribute>("m_OnSubmit")
        .Attribute<FormerlySerializedAsAttribute>("onSubmit");
    VORNA_FIELD(m_TextChanged)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("onValueChange")
        .Attribute<FormerlySerializedAsAttribute>("m_OnValueChange");
    VORNA_FIELD(m_ValidateHook).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("onValidateInput");
    VORNA_FIELD(m_CaretTint).Attribute<SerializeField>();
    VORNA_FIELD(m_UseCaretTint).Attribute<SerializeField>();
    VORNA_FIELD(m_HighlightColor).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("selectionColor");
    VORNA_FIELD(m_TextValue).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("mValue");
    VORNA_FIELD(m_BlinkRate).Attribute<SerializeField>();
    VORNA_FIELD(m_CaretThickness).Attribute<SerializeField>();
    VORNA_FIELD(m_IsReadOnly).Attribute<SerializeField>();
    // From here on the fields carry no SerializeField: they hold the state of the current editing
    // session, such as selection, caret and drag, rather than saved settings.
    VORNA_FIELD(m_TouchKeyboard);
    VORNA_FIELD(m_AnchorIndex);
    VORNA_FIELD(m_FocusIndex);
    VORNA_FIELD(m_CaretRect);
    VORNA_FIELD(m_EditGenerator);
    VORNA_FIELD(m_CaretRenderer);
    VORNA_FIELD(m_RefreshingLabel);
    VORNA_FIELD(m_CaretMesh);
    VORNA_FIELD(m_Editing);
    VORNA_FIELD(m_ActivatePending);
    VORNA_FIELD(m_DragActive);
    VORNA_FIELD(m_DragOutside);
    VORNA_FIELD(m_CaretShown);
    VORNA_FIELD(m_BlinkRoutine);
    VORNA_FIELD(m_DragRoutine);
    VORNA_FIELD(m_BlinkEpoch);
    VORNA_FIELD(m_VisibleStart);
    VORNA_FIELD(m_VisibleEnd);
    VORNA_FIELD(m_TextBeforeEdit);
    VORNA_FIELD(m_EditCancelled);
    VORNA_FIELD(m_FocusLookApplied);
    VORNA_FIELD(m_PendingEvent);
    VORNA_CONSTRUCTOR(Construct);
    // The get_ and set_ prefixes follow the managed naming convention for property accessors, so
    // each pair appears as one property. A getter registered without a setter, such as
    // get_isEditing, makes the property read-only.
    VORNA_NAMED_METHOD("get_currentText", GetCurrentText);
    VORNA_NAMED_METHOD("set_currentText", SetCurrentText);
    VORNA_NAMED_METHOD("get_targetText", GetTargetText);
    VORNA_NAMED_METHOD("set_targetText", SetTargetText);
    VORNA_NAMED_METHOD("get_placeholderGraphic", GetPlaceholderGraphic);
    VORNA_NAMED_METHOD("set_placeholderGraphic", SetPlaceholderGraphic);
    VORNA_NAMED_METHOD("get_contentKind", GetContentKind);
    VORNA_NAMED_METHOD("set_contentKind", SetContentKind);
    VORNA_NAMED_METHOD("get_lineMode", GetLineMode);
    VORNA_NAMED_METHOD("set_lineMode", SetLineMode);
    VORNA_NAMED_METHOD("get_entryKind", GetEntryKind);
    VORNA_NAMED_METHOD("set_entryKind", SetEntryKind);
    VORNA_NAMED_METHOD("get_keyboardKind", GetKeyboardKind);
    VORNA_NAMED_METHOD("set_keyboardKind", SetKeyboardKind);
    VORNA_NAMED_METHOD("get_characterFilter", GetCharacterFilter);
    VORNA_NAMED_METHOD("set_characterFilter", SetCharacterFilter);
    VORNA_NAMED_METHOD("get_maxLength", GetMaxLength);
    VORNA_NAMED_METHOD("set_maxLength", SetMaxLength);
    VORNA_NAMED_METHOD("get_maskChar", GetMaskChar);
    VORNA_NAMED_METHOD("set_maskChar", SetMaskChar);
    VORNA_NAMED_METHOD("get_isReadOnly", GetIsReadOnly);
    VORNA_NAMED_METHOD("set_isReadOnly", SetIsReadOnly);
    VORNA_NAMED_METHOD("get_hideKeyboardInput", GetHideKeyboardInput);
    VORNA_NAMED_METHOD("set_hideKeyboardInput", SetHideKeyboardInput);
    VORNA_NAMED_METHOD("get_activateWhenSelected", GetActivateWhenSelected);
    VORNA_NAMED_METHOD("get_isMultiLine", GetIsMultiLine);
    VORNA_NAMED_METHOD("get_isEditing", GetIsEditing);
    VORNA_NAMED_METHOD("get_editCancelled", GetEditCancelled);
    VORNA_NAMED_METHOD("get_blinkRate", GetBlinkRate);
    VORNA_NAMED_METHOD("set_blinkRate", SetBlinkRate);
    VORNA_NAMED_METHOD("get_caretThickness", GetCaretThickness);
    VORNA_NAMED_METHOD("set_caretThickness", SetCaretThickness);
    VORNA_NAMED_METHOD("get_caretTint", GetCaretTint);
    VORNA_NAMED_METHOD("set_caretTint", SetCaretTint);
    VORNA_NAMED_METHOD("get_useCaretTint", GetUseCaretTint);
    VORNA_NAMED_METHOD("set_useCaretTint", SetUseCaretTint);
    VORNA_NAMED_METHOD("get_highlightColor", GetHighlightColor);
    VORNA_NAMED_METHOD("set_highlightColor", SetHighlightColor);
    VORNA_NAMED_METHOD("get_onEditFinished", GetOnEditFinished);
    VORNA_NAMED_METHOD("set_onEditFinished", SetOnEditFinished);
    VORNA_NAMED_METHOD("get_onValueChanged", GetOnValueChanged);
    VORNA_NAMED_METHOD("set_onValueChanged", SetOnValueChanged);
    // The obsolete onValueChange accessors bind to the same native methods as onValueChanged, so
    // both names reach the same event object.
    VORNA_NAMED_METHOD("get_onValueChange", GetOnValueChanged).Attribute<System::ObsoleteAttribute>(Texts::kOnValueChangeObsolete);
    VORNA_NAMED_METHOD("set_onValueChange", SetOnValueChanged).Attribute<System::ObsoleteAttribute>(Texts::kOnValueChangeObsolete);
    VORNA_NAMED_METHOD("get_validateHook", GetValidateHook);
    VORNA_NAMED_METHOD("set_validateHook", SetValidateHook);
    VORNA_NAMED_METHOD("get_caretIndex", GetCaretIndex);
    VORNA_NAMED_METHOD("set_caretIndex", SetCaretIndex);
    VORNA_NAMED_METHOD("get_selectionAnchor", GetSelectionAnchor);
    VORNA_NAMED_METHOD("set_selectionAnchor", SetSelectionAnchor);
    VORNA_NAMED_METHOD("get_selectionFocus", GetSelectionFocus);
    VORNA_NAMED_METHOD("set_selectionFocus", SetSelectionFocus);
    VORNA_NAMED_METHOD("get_hasRangeSelected", GetHasRangeSelected);
    VORNA_NAMED_METHOD("get_clipboardText", GetClipboardText);
    VORNA_NAMED_METHOD("set_clipboardText", SetClipboardText);
    VORNA_NAMED_METHOD("get_editsInPlace", GetEditsInPlace);
    VORNA_METHOD(SetTextValue);
    VORNA_METHOD(FilterChar);
    VORNA_METHOD(RaiseValueChanged);
    VORNA_METHOD(RaiseEditFinished);
    VORNA_METHOD(RaiseValueChangedAndRefresh);
    VORNA_METHOD(ApplyContentKind);
    VORNA_METHOD(SwitchToUserDefined);
    VORNA_METHOD(MarkCaretDirty);
    VORNA_METHOD(IsInsertableChar);
    VORNA_METHOD(InsertChar);
    VORNA_METHOD(DeleteSelection);
    VORNA_METHOD(DeleteBackward);
    VORNA_METHOD(DeleteForward);
    VORNA_METHOD(SelectedText);
    VORNA_METHOD(NextWordStart);
    VORNA_METHOD(PreviousWordStart);
    VORNA_METHOD(CaretLeft);
    VORNA_METHOD(CaretRight);
    VORNA_METHOD(CaretUp);
    // Registers a second managed overload of CaretUp. The native method has a name of its own,
    // while managed callers choose between the two by their arguments. CaretDown is paired in the
    // same way.
    VORNA_NAMED_METHOD("CaretUp", CaretUpToStart);
    VORNA_METHOD(CaretDown);
    VORNA_NAMED_METHOD("CaretDown", CaretDownToEnd);
    VORNA_METHOD(JumpToStart);
    VORNA_METHOD(JumpToEnd);
    VORNA_METHOD(SelectWholeText);
    VORNA_METHOD(OnGainFocus);
    VORNA_METHOD(HandleKey);
    VORNA_METHOD(FeedEvent);
    VORNA_METHOD(BeginEditing);
    VORNA_METHOD(BeginEditingNow);
    VORNA_METHOD(EndEditing);
    VORNA_METHOD(LateUpdate);
    // Virtual marks methods that derived classes may replace, while Override takes over a method
    // already declared by a base class. Confusing the two would add a new method instead of
    // replacing the inherited one.
    VORNA_METHOD(HandleSelectionUpdate).Virtual();
    VORNA_METHOD(HandleSelect).Override();
    VORNA_METHOD(HandleDeselect).Override();
    VORNA_METHOD(HandleSubmit).Virtual();
    VORNA_METHOD(HandleClick).Virtual();
    VORNA_METHOD(HandlePress).Override();
    VORNA_METHOD(HandleDragStart).Virtual();
    VORNA_METHOD(HandleDrag).Virtual();
    VORNA_METHOD(HandleDragEnd).Virtual();
    VORNA_METHOD(CanDrag);
    VORNA_METHOD(AutoScrollWhileDragging);
    VORNA_METHOD(ApplyVisualState).Override();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(RefreshLabel);
    VORNA_METHOD(RefreshLabelNow);
    VORNA_METHOD(ScrollViewToIndex);
    VORNA_METHOD(LineAtPointUnclamped);
    VORNA_METHOD(CharIndexAtPoint);
    VORNA_METHOD(LineOfCharacter);
    VORNA_METHOD(LineStartIndex);
    VORNA_METHOD(LineEndIndex);
    VORNA_METHOD(IndexOnLineAbove);
    VORNA_METHOD(IndexOnLineBelow);
    VORNA_METHOD(ShowCaret);
    VORNA_METHOD(StartBlinking);
    VORNA_METHOD(BlinkCaret);
    VORNA_METHOD(RunRebuildStage);
    VORNA_METHOD(OnLayoutRebuildDone);
    VORNA_METHOD(OnGraphicRebuildDone);
    VORNA_METHOD(IsElementDestroyed);
    VORNA_NAMED_METHOD("get_elementTransform", GetElementTransform);
    VORNA_METHOD(BuildCaretGeometry);
    VORNA_METHOD(SyncCaretRect);
    VORNA_NAMED_METHOD("get_caretMesh", GetCaretMesh);
    VORNA_METHOD(FillCaretMesh);
    VORNA_METHOD(EmitCaret);
    VORNA_METHOD(EmitHighlight);
    VORNA_METHOD(MakeCaretQuad);
    VORNA_METHOD(ScreenPointToLocal).Attribute<System::ObsoleteAttribute>(Texts::kScreenPointToLocalObsolete);
    // Both typing methods are virtual, so a derived control can step in for whole strings or for
    // single characters.
    VORNA_METHOD(TypeText).Virtual();
    VORNA_METHOD(TypeChar).Virtual();
VORNA_CLASS_END
