// The input field's data and editing: the content presets and what the line mode and the other
// settings do to them, the value setter (the limit, one-line stripping, filtered indices, its
// events), each character filter typed in place, the key table on a control-shortcut and a
// command-shortcut platform, the silent deletions, Return per line mode, Escape, masked copy and
// cut, the limit against typing over a selection; then focus: editing starting at the next
// LateUpdate, the event pump, the on-screen keyboard copied back and filtered, its Return and its
// cancel, and the field that stops accepting interaction while its keyboard is open.
#include <gtest/gtest.h>

#include "Runtime/Core/InputEvent.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Controls/InputField.h"
#include "Tests/ScriptingAPI/UI/Controls/InputFieldScene.h"

using VornaEngine::UI::CharacterFilterKind;
using VornaEngine::UI::InputContentKind;
using VornaEngine::UI::InputEntryKind;
using VornaEngine::UI::InputField;
using VornaEngine::UI::KeyOutcome;
using VornaEngine::UI::LineMode;
using Strings = std::vector<std::string>;

namespace
{
using InputFieldTest = InputFieldScene;

// Short names for the key tables; they can be combined, as in kShift | kControl.
constexpr int32_t kShift = VornaEngine::kModifierShift, kControl = VornaEngine::kModifierControl, kCommand = VornaEngine::kModifierCommand;
constexpr int32_t kBackspace = 8, kReturn = 13, kEscape = 27, kDelete = 127, kUp = 273, kDown = 274, kRight = 275, kLeft = 276, kHome = 278,
                  kEnd = 279;
}

TEST_F(InputFieldTest, ContentKindsSetEntryKeyboardLineModeAndFilter)
{
    struct Row
    {
        InputContentKind kind;
        InputEntryKind entry;
        int32_t keyboard;
        CharacterFilterKind filter;
        bool forcesOneLine;
    };
    const Row rows[] = {
        {InputContentKind::Plain, InputEntryKind::PlainEntry, 0, CharacterFilterKind::Unfiltered, false},
        {InputContentKind::Corrected, InputEntryKind::AutocorrectEntry, 0, CharacterFilterKind::Unfiltered, false},
        {InputContentKind::WholeNumber, InputEntryKind::PlainEntry, 4, CharacterFilterKind::WholeNumber, true},
        {InputContentKind::FractionalNumber, InputEntryKind::PlainEntry, 2, CharacterFilterKind::FractionalNumber, true},
        {InputContentKind::LettersDigits, InputEntryKind::PlainEntry, 1, CharacterFilterKind::LettersDigits, true},
        {InputContentKind::PersonName, InputEntryKind::PlainEntry, 0, CharacterFilterKind::PersonName, true},
        {InputContentKind::EmailText, InputEntryKind::PlainEntry, 7, CharacterFilterKind::EmailText, true},
        {InputContentKind::Secret, InputEntryKind::MaskedEntry, 0, CharacterFilterKind::Unfiltered, true},
        {InputContentKind::SecretDigits, InputEntryKind::MaskedEntry, 4, CharacterFilterKind::WholeNumber, true},
    };
    Managed::Ref<InputField> field = MakeField();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(int32_t(row.kind));
        // The field is shared by the rows, so each one starts again from several lines. A one-line
        // result can then come only from the preset under test, not from the row before.
        field->SetContentKind(InputContentKind::UserDefined);
        field->SetLineMode(LineMode::MultiLineEnterBreaks);
        field->SetContentKind(row.kind);
        EXPECT_EQ(field->GetEntryKind(), row.entry);
        EXPECT_EQ(field->GetKeyboardKind(), row.keyboard);
        EXPECT_EQ(field->GetCharacterFilter(), row.filter);
        EXPECT_EQ(field->GetLineMode(), row.forcesOneLine ? LineMode::OneLine : LineMode::MultiLineEnterBreaks);
        // Applying a preset changes the entry, keyboard and filter settings, but must not count as
        // a change by hand, which would turn the kind into UserDefined.
        EXPECT_EQ(field->GetContentKind(), row.kind);
    }
}

TEST_F(InputFieldTest, ChangingOneSettingMakesThePresetUserDefinedExceptTheLineModeOfPlainKinds)
{
    Managed::Ref<InputField> field = MakeField();
    // Forces one line, which the switch to Plain then leaves as it is.
    field->SetContentKind(InputContentKind::WholeNumber);
    field->SetContentKind(InputContentKind::Plain);
    // Plain does not give the line mode back.
    EXPECT_EQ(field->GetLineMode(), LineMode::OneLine);
    // Plain says nothing about the line mode, so changing that mode keeps the preset. EmailText
    // demands one line, and the same change there breaks it.
    field->SetLineMode(LineMode::MultiLineEnterBreaks);
    EXPECT_EQ(field->GetContentKind(), InputContentKind::Plain);
    field->SetContentKind(InputContentKind::EmailText);
    field->SetLineMode(LineMode::MultiLineEnterBreaks);
    EXPECT_EQ(field->GetContentKind(), InputContentKind::UserDefined);
    // A preset is chosen again before each setter: on a field that is already UserDefined the next
    // check would prove nothing.
    field->SetContentKind(InputContentKind::Corrected);
    field->SetKeyboardKind(7);
    EXPECT_EQ(field->GetContentKind(), InputContentKind::UserDefined);
    field->SetContentKind(InputContentKind::Plain);
    field->SetEntryKind(InputEntryKind::MaskedEntry);
    EXPECT_EQ(field->GetContentKind(), InputContentKind::UserDefined);
    field->SetContentKind(InputContentKind::Plain);
    field->SetCharacterFilter(CharacterFilterKind::LettersDigits);
    EXPECT_EQ(field->GetContentKind(), InputContentKind::UserDefined);
    // The last Plain preset also undid the MaskedEntry set above, and the filter change did not
    // touch it.
    EXPECT_EQ(field->GetEntryKind(), InputEntryKind::PlainEntry);
}

TEST_F(InputFieldTest, TheValueKeepsTheLimitDropsLineBreaksInOneLineAndRaisesItsEvent)
{
    Managed::Ref<InputField> field = MakeField();
    RecordEvents(*field);
    field->SetMaxLength(3);
    field->SetCurrentText(Str("abcdef").Get());
    EXPECT_EQ(Value(*field), "abc");
    // A lower limit does not shorten the value, but typing inserts nothing while it is reached.
    field->SetMaxLength(2);
    EXPECT_EQ(Value(*field), "abc");
    // The caret can stand at 3 although the limit is 2, because the limit binds insertion and not
    // the existing text.
    field->SetCaretIndex(3);
    field->TypeChar(u'x');
    EXPECT_EQ(Value(*field), "abc");
    // A negative limit becomes 0, which means no limit: the three characters set next are all
    // kept.
    field->SetMaxLength(-4);
    EXPECT_EQ(field->GetMaxLength(), 0);
    // The new text differs from the stored "abc", so this counts as a change even though it is
    // "abc" again once the breaks are gone. That is the second "abc" in the event list below.
    field->SetCurrentText(Str("a\nb\r\nc").Get());
    EXPECT_EQ(Value(*field), "abc");
    field->SetLineMode(LineMode::MultiLineEnterBreaks);
    field->SetCurrentText(Str("a\nb").Get());
    EXPECT_EQ(Value(*field), "a\nb");
    // The same value is no change; null is stored as the empty value.
    field->SetCurrentText(Str("a\nb").Get());
    field->SetCurrentText(nullptr);
    EXPECT_EQ(Value(*field), "");
    // Four events for five assignments: the repeated "a\nb" raises none, and neither do the limit
    // changes or the refused character.
    EXPECT_EQ(m_Changed->values, (Strings{"abc", "abc", "a\nb", ""}));
    // Assigning the value is not the end of an edit, so the finish event stays silent.
    EXPECT_TRUE(m_Finished->values.empty());
}

TEST_F(InputFieldTest, AFilteredValueSetsTheIndicesToTheUnfilteredLengthThenClampsThem)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetContentKind(InputContentKind::WholeNumber);
    // Three characters come in and the filter drops the point. The indices are set to 3, the
    // length before filtering, and then clamped to the 2 characters that are left.
    field->SetCurrentText(Str("3.5").Get());
    EXPECT_EQ(Value(*field), "35");
    EXPECT_EQ(field->GetSelectionAnchor(), 2);
    EXPECT_EQ(field->GetSelectionFocus(), 2);
    // Without a filter the indices keep their values (clamped only when past the end).
    field->SetContentKind(InputContentKind::Plain);
    // Index 1 exists both in the old "35" and in the new "abcd", so it survives the assignment; in
    // the empty value it is clamped to 0.
    field->SetCaretIndex(1);
    field->SetCurrentText(Str("abcd").Get());
    EXPECT_EQ(field->GetCaretIndex(), 1);
    field->SetCurrentText(Str("").Get());
    EXPECT_EQ(field->GetCaretIndex(), 0);
}

TEST_F(InputFieldTest, EachFilterAcceptsOrRejectsTheTypedCharacters)
{
    // Typed characters go in one by one from the left, so each is judged against the text accepted
    // before it.
    struct Row
    {
        InputContentKind kind;
        const char16_t* typed;
        const char* expected;
    };
    // A name takes a capital at the start and after a space or an apostrophe, small letters
    // elsewhere, one apostrophe and no second space in a row. A fraction takes one point, which
    // may come first. An address takes one '@' and no two points in a row; the last row keeps the
    // listed symbols and drops the space and the accented letter.
    const Row rows[] = {
        {InputContentKind::PersonName, u"john o'neil", "John O'neil"},
        {InputContentKind::PersonName, u"o'ne'il", "O'neil"},
        {InputContentKind::PersonName, u"ann  lee", "Ann Lee"},
        {InputContentKind::PersonName, u"mARY", "Mary"},
        {InputContentKind::PersonName, u"a1-b", "Ab"},
        {InputContentKind::WholeNumber, u"-12", "-12"},
        {InputContentKind::WholeNumber, u"1-2a.3", "123"},
        {InputContentKind::FractionalNumber, u"-1.2.3", "-1.23"},
        {InputContentKind::FractionalNumber, u".5.", ".5"},
        {InputContentKind::LettersDigits, u"a-b_1 Z", "ab1Z"},
        {InputContentKind::EmailText, u"a@b@c.d", "a@bc.d"},
        {InputContentKind::EmailText, u"x..y", "x.y"},
        {InputContentKind::EmailText, u"o'k!#$%&*+-/=?^_`{|}~ é", "o'k!#$%&*+-/=?^_`{|}~"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.expected);
        // A new field for each row, so typing starts from an empty value with the caret at 0.
        Managed::Ref<InputField> field = MakeField();
        field->SetContentKind(row.kind);
        Type(*field, row.typed);
        EXPECT_EQ(Value(*field), row.expected);
    }
}

TEST_F(InputFieldTest, NumbersTakeTheSignOnlyFirstAndNothingBeforeIt)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetContentKind(InputContentKind::WholeNumber);
    Type(*field, u"5");
    field->SetCaretIndex(0);
    Type(*field, u"-");
    EXPECT_EQ(Value(*field), "-5");
    // With the caret before the existing sign both characters are refused: a digit there would
    // give "3-5", and a second sign "--5".
    field->SetCaretIndex(0);
    Type(*field, u"3-");
    EXPECT_EQ(Value(*field), "-5");
    // A selection starting at 0 takes the sign in place of the selected digits.
    field->SetCurrentText(Str("12").Get());
    // The old digits do not block the sign, since the selection from 0 to 2 is replaced by it.
    field->SetSelectionAnchor(0);
    field->SetSelectionFocus(2);
    field->TypeChar(u'-');
    EXPECT_EQ(Value(*field), "-");
}

TEST_F(InputFieldTest, AValidatorHookReplacesTheFilterInTypingAndInTheValue)
{
    Managed::Ref<InputField> field = MakeField();
    // This preset's own filter would drop the underscore. It appears in the result below, so the
    // hook is asked instead of the filter and not after it.
    field->SetContentKind(InputContentKind::LettersDigits);
    Managed::Ref<UIFrameworkTests::ValueRecorder> validator = Managed::New<UIFrameworkTests::ValueRecorder>();
    Managed::Ref<System::MulticastDelegate> hook = System::MulticastDelegate::Create(
        VornaEngine::UI::InputCharValidator::StaticClass(), validator.Get(), *validator->GetClass().FindMethod("Shout"));
    // The cast holds because the delegate was created with the InputCharValidator class.
    field->SetValidateHook(static_cast<VornaEngine::UI::InputCharValidator*>(hook.Get()));
    // The hook decides the character that is stored: letters come back as capitals, '_' passes and
    // '-' is dropped.
    Type(*field, u"a-_b");
    EXPECT_EQ(Value(*field), "A_B");
    field->SetCurrentText(Str("x-y").Get());
    EXPECT_EQ(Value(*field), "XY");
    // Each character is offered at the length of the text built so far.
    EXPECT_EQ(validator->values, (Strings{"0", "1", "1", "2", "0", "1", "1"}));
}

TEST_F(InputFieldTest, TheKeyTableOnBothShortcutPlatforms)
{
    // Anchor is where a selection began and focus is the end that moves, so the anchor may be the
    // larger of the two. Equal values mean a plain caret.
    struct Row
    {
        const char* name;
        int32_t platform;
        Managed::Ref<VornaEngine::Event> key;
        const char* before;
        int32_t anchor, focus;
        const char* after;
        int32_t anchorAfter, focusAfter;
    };
    // A word move goes to the start of a word: from 11 in "one two three" left to 8, and from 1 in
    // "one two, three" right to 4. Select-all puts the anchor at the end and the focus at 0. It
    // needs the platform's own modifier without shift; with another combination the letter is
    // typed. In a one-line field up and down go to the start and the end, and a tab is refused.
    const Row rows[] = {
        {"backspace", kDesktopPlatform, Key(kBackspace), "abc", 2, 2, "ac", 1, 1},
        {"backspace over a selection", kDesktopPlatform, Key(kBackspace), "abcd", 3, 1, "ad", 1, 1},
        {"delete", kDesktopPlatform, Key(kDelete), "abc", 1, 1, "ac", 1, 1},
        {"home", kDesktopPlatform, Key(kHome), "abc", 2, 2, "abc", 0, 0},
        {"shift home", kDesktopPlatform, Key(kHome, 0, kShift), "abc", 2, 2, "abc", 2, 0},
        {"end", kDesktopPlatform, Key(kEnd), "abc", 1, 1, "abc", 3, 3},
        {"shift end", kDesktopPlatform, Key(kEnd, 0, kShift), "abc", 1, 1, "abc", 1, 3},
        {"left", kDesktopPlatform, Key(kLeft), "abc", 2, 2, "abc", 1, 1},
        {"left collapses a selection", kDesktopPlatform, Key(kLeft), "abcd", 3, 1, "abcd", 1, 1},
        {"shift left at 0", kDesktopPlatform, Key(kLeft, 0, kShift), "abc", 0, 0, "abc", 0, 0},
        {"right collapses a selection", kDesktopPlatform, Key(kRight), "abcd", 1, 3, "abcd", 3, 3},
        {"shift right", kDesktopPlatform, Key(kRight, 0, kShift), "abc", 1, 1, "abc", 1, 2},
        {"control left by word", kDesktopPlatform, Key(kLeft, 0, kControl), "one two three", 11, 11, "one two three", 8, 8},
        {"control right by word", kDesktopPlatform, Key(kRight, 0, kControl), "one two, three", 1, 1, "one two, three", 4, 4},
        {"command left by word", kCommandKeyPlatform, Key(kLeft, 0, kCommand), "one two", 6, 6, "one two", 4, 4},
        {"control left one character with command shortcuts", kCommandKeyPlatform, Key(kLeft, 0, kControl), "one two", 6, 6, "one two", 5, 5},
        {"up in one line", kDesktopPlatform, Key(kUp), "abc", 2, 2, "abc", 0, 0},
        {"down in one line", kDesktopPlatform, Key(kDown), "abc", 1, 1, "abc", 3, 3},
        {"control A", kDesktopPlatform, Letter(u'a', kControl), "abc", 1, 1, "abc", 3, 0},
        {"command A", kCommandKeyPlatform, Letter(u'a', kCommand), "abc", 1, 1, "abc", 3, 0},
        {"command A types with control shortcuts", kDesktopPlatform, Letter(u'a', kCommand), "bc", 0, 0, "abc", 1, 1},
        {"shift control A types", kDesktopPlatform, Letter(u'a', kShift | kControl), "bc", 2, 2, "bca", 3, 3},
        {"control A types with command shortcuts", kCommandKeyPlatform, Letter(u'a', kControl), "bc", 2, 2, "bca", 3, 3},
        {"a letter over a selection", kDesktopPlatform, Letter(u'x'), "abcd", 1, 3, "axd", 2, 2},
        {"tab in one line", kDesktopPlatform, Key(9, u'\t'), "ab", 1, 1, "ab", 1, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Set before the field is made and the key handled, because the platform code decides
        // which modifier is the shortcut one.
        UsePlatform(row.platform);
        Managed::Ref<InputField> field = MakeField();
        field->SetCurrentText(Str(row.before).Get());
        // Set one at a time, unlike SetCaretIndex, which moves both and could not make a
        // selection.
        field->SetSelectionAnchor(row.anchor);
        field->SetSelectionFocus(row.focus);
        // Keys that change nothing, such as shift left at 0 or the refused tab, keep the edit
        // going as well.
        EXPECT_EQ(field->HandleKey(row.key.Get()), KeyOutcome::KeepEditing);
        EXPECT_EQ(Value(*field), row.after);
        EXPECT_EQ(field->GetSelectionAnchor(), row.anchorAfter);
        EXPECT_EQ(field->GetSelectionFocus(), row.focusAfter);
    }
}

TEST_F(InputFieldTest, BackspaceAtTheStartAndDeleteAtTheEndRaiseNoEvent)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("ab").Get());
    RecordEvents(*field);
    // Nothing lies before index 0, and nothing after index 2 in "ab", so neither key deletes
    // anything.
    field->SetCaretIndex(0);
    field->HandleKey(Key(kBackspace).Get());
    field->SetCaretIndex(2);
    field->HandleKey(Key(kDelete).Get());
    EXPECT_TRUE(m_Changed->values.empty());
    // A deletion that does happen reports "a", which shows that the recorder was listening during
    // the silent ones.
    field->HandleKey(Key(kBackspace).Get());
    EXPECT_EQ(m_Changed->values, (Strings{"a"}));
}

TEST_F(InputFieldTest, TypingOverASelectionPastALoweredLimitOnlyDeletesItSilently)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetMaxLength(3);
    field->SetCurrentText(Str("abc").Get());
    // Three characters already meet the limit of 3, so a plain caret can insert nothing.
    field->SetCaretIndex(1);
    field->TypeChar(u'x');
    EXPECT_EQ(Value(*field), "abc");
    // Over a selection the deletion comes first and makes room: "abc" loses 'a' and takes 'x' in
    // its place.
    field->SetSelectionAnchor(0);
    field->SetSelectionFocus(1);
    field->TypeChar(u'x');
    EXPECT_EQ(Value(*field), "xbc");
    field->SetCurrentText(Str("xbc").Get());
    field->SetMaxLength(1);
    RecordEvents(*field);
    field->SetSelectionAnchor(0);
    field->SetSelectionFocus(1);
    // Deleting 'x' leaves "bc", whose two characters still exceed the limit of 1, so 'y' is
    // refused. The deletion stands but raises no event of its own; the event would have come with
    // the insertion.
    field->TypeChar(u'y');
    EXPECT_EQ(Value(*field), "bc");
    EXPECT_TRUE(m_Changed->values.empty());
}

TEST_F(InputFieldTest, CopyCutAndPasteGoThroughTheClipboardAndAMaskedFieldCopiesNothing)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("secret").Get());
    field->SetSelectionAnchor(0);
    field->SetSelectionFocus(3);
    field->HandleKey(Letter(u'c', kControl).Get());
    EXPECT_EQ(System::String::ToUTF8(InputField::GetClipboardText().Get()), "sec");
    // The selection still covers "sec" after the copy, so the cut removes just that and leaves
    // "ret".
    field->HandleKey(Letter(u'x', kControl).Get());
    EXPECT_EQ(Value(*field), "ret");
    field->SetCaretIndex(3);
    field->HandleKey(Letter(u'v', kControl).Get());
    EXPECT_EQ(Value(*field), "retsec");

    // The kind changes how the value is shown and copied; "retsec" itself stays.
    field->SetContentKind(InputContentKind::Secret);
    field->SetSelectionAnchor(0);
    field->SetSelectionFocus(3);
    field->HandleKey(Letter(u'c', kControl).Get());
    EXPECT_EQ(System::String::ToUTF8(InputField::GetClipboardText().Get()), "");
    // Puts known text on the clipboard, so the check after the cut shows that a masked cut
    // replaces it with an empty string instead of leaving it alone.
    VornaEngine::GUIUtility::SetSystemCopyBuffer(Str("kept").Get());
    field->HandleKey(Letter(u'x', kControl).Get());
    EXPECT_EQ(System::String::ToUTF8(InputField::GetClipboardText().Get()), "");
    // The masked cut still deletes its selection, the first three characters of "retsec".
    EXPECT_EQ(Value(*field), "sec");
}

TEST_F(InputFieldTest, ReturnEndsOrBreaksByLineModeAndEscapeCancels)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("ab").Get());
    field->SetCaretIndex(2);
    // HandleKey just reports that the edit should end: the Return character is not added to the
    // value in either mode.
    for (LineMode mode : {LineMode::OneLine, LineMode::MultiLineEnterFinishes})
    {
        field->SetLineMode(mode);
        EXPECT_EQ(field->HandleKey(Key(kReturn, u'\r').Get()), KeyOutcome::EndEditing);
        EXPECT_EQ(field->HandleKey(Key(271, u'\n').Get()), KeyOutcome::EndEditing);
        EXPECT_EQ(Value(*field), "ab");
    }
    field->SetLineMode(LineMode::MultiLineEnterBreaks);
    // The key carries a carriage return, but the value stores a line feed, the one line break used
    // in it.
    EXPECT_EQ(field->HandleKey(Key(kReturn, u'\r').Get()), KeyOutcome::KeepEditing);
    EXPECT_EQ(Value(*field), "ab\n");
    EXPECT_FALSE(field->GetEditCancelled());
    // The outcome is the same as for Return, so the cancel flag is what tells the two endings
    // apart.
    EXPECT_EQ(field->HandleKey(Key(kEscape).Get()), KeyOutcome::EndEditing);
    EXPECT_TRUE(field->GetEditCancelled());
}

TEST_F(InputFieldTest, ReadOnlyFieldsMoveAndCopyButNeverChange)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("abc").Get());
    field->SetIsReadOnly(true);
    field->SetCaretIndex(2);
    // The deletion and the letter are refused and leave the caret at 2, as the cut below shows.
    field->HandleKey(Key(kBackspace).Get());
    field->HandleKey(Letter(u'z').Get());
    // Moves the focus from 2 to 1, selecting "b".
    field->HandleKey(Key(kLeft, 0, kShift).Get());
    RecordEvents(*field);
    // In a read-only field a cut acts as a copy: "b" reaches the clipboard and stays in the value.
    field->HandleKey(Letter(u'x', kControl).Get());
    EXPECT_EQ(Value(*field), "abc");
    EXPECT_EQ(System::String::ToUTF8(InputField::GetClipboardText().Get()), "b");
    EXPECT_TRUE(m_Changed->values.empty());
}

TEST_F(InputFieldTest, AClickRequestsEditingWhichStartsAtTheNextLateUpdateWithTheWholeValueSelected)
{
    MakeEventSystem();
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("hello").Get());
    // A click made with this other button asks for nothing, so even a frame later no edit has
    // begun.
    field->HandleClick(Pointer(1).Get());
    Frame();
    EXPECT_FALSE(field->GetIsEditing());
    // This click is accepted, but the edit begins in the frame below, not inside the handler.
    field->HandleClick(Pointer().Get());
    EXPECT_FALSE(field->GetIsEditing());
    Frame();
    EXPECT_TRUE(field->GetIsEditing());
    EXPECT_EQ(m_System->GetSelectedObject(), field->GetGameObject().Get());
    // The whole of "hello" is selected backwards, from anchor 5 to focus 0.
    EXPECT_EQ(field->GetSelectionAnchor(), 5);
    EXPECT_EQ(field->GetSelectionFocus(), 0);
}

TEST_F(InputFieldTest, ThePumpTypesQueuedKeysAndReturnFinishesWhileEscapeRestores)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("old").Get());
    RecordEvents(*field);
    StartEditing(*field);
    ASSERT_TRUE(field->GetIsEditing());
    // One Pump handles all the queued keys. StartEditing selected "old", so 'n' replaces it and
    // the other two letters are appended.
    QueueKey('n', u'n');
    QueueKey('e', u'e');
    QueueKey('w', u'w');
    Pump(*field);
    EXPECT_EQ(Value(*field), "new");
    EXPECT_EQ(Shown(*m_Text), "new");
    QueueKey(kReturn, u'\r');
    // Queued behind Return, which ends the edit first. No "newx" shows up among the changes below,
    // nor is the letter typed in the second edit.
    QueueKey('x', u'x');
    Pump(*field);
    EXPECT_FALSE(field->GetIsEditing());
    EXPECT_EQ(m_Finished->values, (Strings{"new"}));

    // A new edit takes the current "new" as the value to go back to.
    StartEditing(*field);
    // Collapses the selection to the end; without it '!' would replace the whole value.
    QueueKey(kEnd);
    QueueKey('!', u'!');
    // Puts back "new", which raises a change event and then, with the end of the edit, a finish
    // event with the restored value.
    QueueKey(kEscape);
    Pump(*field);
    EXPECT_FALSE(field->GetIsEditing());
    EXPECT_EQ(Value(*field), "new");
    EXPECT_EQ(m_Finished->values, (Strings{"new", "new"}));
    // One event for each accepted letter, one for '!' and one for the restored value.
    EXPECT_EQ(m_Changed->values, (Strings{"n", "ne", "new", "new!", "new"}));
}

TEST_F(InputFieldTest, TheSelectAllCommandSelectsTheWholeValue)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("words").Get());
    StartEditing(*field);
    // Collapses the selection that StartEditing made, so the result below has to come from the
    // command.
    field->SetCaretIndex(2);
    InputEvent command;
    command.type = 14;
    // This event carries a command name and no key, and takes the same way through the queue as a
    // key.
    command.SetCommandName(VornaEngine::UI::Texts::kSelectAllCommand);
    GetInputEventQueue().PushEvent(command);
    Pump(*field);
    EXPECT_EQ(field->GetSelectionAnchor(), 5);
    EXPECT_EQ(field->GetSelectionFocus(), 0);
}

TEST_F(InputFieldTest, TheKeyboardOfAWholeNumberFieldIsFilteredAndWrittenBack)
{
    // Chosen before editing starts, when the field decides whether to open a keyboard.
    UsePlatform(kKeyboardPlatform);
    Managed::Ref<InputField> field = MakeField();
    field->SetContentKind(InputContentKind::WholeNumber);
    RecordEvents(*field);
    StartEditing(*field);
    ASSERT_TRUE(field->GetIsEditing());
    EXPECT_EQ(UIFrameworkTests::Keyboard().opens, 1);
    // The keyboard kind comes from the preset: WholeNumber sets 4.
    EXPECT_EQ(UIFrameworkTests::Keyboard().type, 4u);
    // Typing in place does nothing while the keyboard is there.
    field->TypeChar(u'7');
    EXPECT_EQ(Value(*field), "");
    // Plays the user's typing; the field reads the keyboard's text during the next frame.
    UIFrameworkTests::Keyboard().text = "12ab3";
    Frame();
    EXPECT_EQ(Value(*field), "123");
    // The filtered text goes back to the keyboard, so both show "123" and the next read finds no
    // difference.
    EXPECT_EQ(UIFrameworkTests::Keyboard().text, "123");
    EXPECT_EQ(field->GetCaretIndex(), 3);
    // The field sees this at the next frame and finishes the edit by itself.
    UIFrameworkTests::Keyboard().done = true;
    Frame();
    EXPECT_FALSE(field->GetIsEditing());
    // The text is taken over as a whole, so there is one event and not one per character.
    EXPECT_EQ(m_Changed->values, (Strings{"123"}));
    EXPECT_EQ(m_Finished->values, (Strings{"123"}));
}

TEST_F(InputFieldTest, ReturnOnTheKeyboardEndsAnEnterFinishesEditWithoutTheLineFeed)
{
    UsePlatform(kKeyboardPlatform);
    Managed::Ref<InputField> field = MakeField();
    field->SetLineMode(LineMode::MultiLineEnterFinishes);
    RecordEvents(*field);
    StartEditing(*field);
    // The carriage return in the middle ends the edit: what stands before it is kept, and "there"
    // is dropped with it.
    UIFrameworkTests::Keyboard().text = "hi\rthere";
    Frame();
    EXPECT_FALSE(field->GetIsEditing());
    EXPECT_EQ(Value(*field), "hi");
    EXPECT_EQ(m_Finished->values, (Strings{"hi"}));
    // The field closes the keyboard itself; the test did not mark it as done.
    EXPECT_FALSE(UIFrameworkTests::Keyboard().active);
}

TEST_F(InputFieldTest, ACancelledKeyboardRestoresTheOldValueRaisingBothEvents)
{
    UsePlatform(kKeyboardPlatform);
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("before").Get());
    RecordEvents(*field);
    StartEditing(*field);
    // Taken into the value at the next frame, so there is a real change for the cancel to undo.
    UIFrameworkTests::Keyboard().text = "after";
    Frame();
    EXPECT_EQ(Value(*field), "after");
    // A cancelled keyboard also goes inactive, and both are set before the field looks again.
    UIFrameworkTests::Keyboard().canceled = true;
    UIFrameworkTests::Keyboard().active = false;
    Frame();
    EXPECT_FALSE(field->GetIsEditing());
    EXPECT_TRUE(field->GetEditCancelled());
    EXPECT_EQ(Value(*field), "before");
    // Going back is a change like any other, and the finish event carries the restored value, not
    // the abandoned one.
    EXPECT_EQ(m_Changed->values, (Strings{"after", "before"}));
    EXPECT_EQ(m_Finished->values, (Strings{"before"}));
}

TEST_F(InputFieldTest, AMaskedFieldOpensASecureKeyboardAndPressesAreIgnoredWhileItIsOpen)
{
    UsePlatform(kKeyboardPlatform);
    Managed::Ref<InputField> field = MakeField();
    field->SetContentKind(InputContentKind::Secret);
    StartEditing(*field);
    // The record starts with -1 here, so 1 shows that the keyboard was opened and was asked to be
    // secure.
    EXPECT_EQ(UIFrameworkTests::Keyboard().secure, 1);
    // With the keyboard open the field refuses drags, since the caret is placed in the platform's
    // own line.
    EXPECT_FALSE(field->CanDrag(Pointer().Get()));
}

TEST_F(InputFieldTest, AFieldThatStopsAcceptingInteractionStillLetsGoOfItsKeyboard)
{
    UsePlatform(kKeyboardPlatform);
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("kept").Get());
    RecordEvents(*field);
    StartEditing(*field);
    ASSERT_EQ(UIFrameworkTests::Keyboard().opens, 1);
    // Interaction is switched off in the middle of an edit, so ending it has to release the
    // keyboard although the field no longer accepts input.
    field->SetInteractionEnabled(false);
    field->EndEditing();
    EXPECT_FALSE(field->GetIsEditing());
    EXPECT_FALSE(UIFrameworkTests::Keyboard().active);
    EXPECT_EQ(field->m_TouchKeyboard, nullptr);
    // No finish event for a field that refuses interaction; the next edit opens one keyboard.
    EXPECT_TRUE(m_Finished->values.empty());
    field->SetInteractionEnabled(true);
    // A keyboard still held by the field would make this false, as in the test above.
    EXPECT_TRUE(field->CanDrag(Pointer().Get()));
    StartEditing(*field);
    // The count includes the opening of the first edit, so 2 means that exactly one more was
    // opened.
    EXPECT_EQ(UIFrameworkTests::Keyboard().opens, 2);
}

TEST_F(InputFieldTest, ThePressedLookShowsOncePerFocusPeriod)
{
    Managed::Ref<InputField> field = MakeField();
    // The first pressed look is applied and remembered in m_FocusLookApplied.
    field->ApplyVisualState(VornaEngine::UI::SelectionVisualState::Pressed, true);
    EXPECT_TRUE(field->m_FocusLookApplied);
    const VornaEngine::Color highlighted = field->GetColors().m_HighlightedColor;
    // With that flag set, the same request shows the highlighted colour instead of the pressed
    // one.
    field->ApplyVisualState(VornaEngine::UI::SelectionVisualState::Pressed, true);
    // Qualified because the input field scene declares its own Shown for text elements, which
    // hides the base class's version for controls.
    EXPECT_TRUE(NearColor(highlighted, ControlScene::Shown(*field)));
}

TEST_F(InputFieldTest, ThePlatformDecidesWhetherTheInputLineIsHiddenAndWhetherSelectingStartsAnEdit)
{
    Managed::Ref<InputField> field = MakeField();
    // One field goes through all the codes, so its answers must follow the current platform code
    // and not one remembered from when it was made.
    for (int32_t code : {8, 11, 23, 31, 0, 2, 21})
    {
        SCOPED_TRACE(code);
        UsePlatform(code);
        const bool keepsTheSetting = code == 8 || code == 11 || code == 23 || code == 31;
        field->SetHideKeyboardInput(false);
        // On the other codes the input line counts as hidden even when the setting says false.
        EXPECT_EQ(field->GetHideKeyboardInput(), !keepsTheSetting);
        field->SetHideKeyboardInput(true);
        EXPECT_TRUE(field->GetHideKeyboardInput());
        EXPECT_EQ(InputField::GetActivateWhenSelected(), code != 31);
        // Code 21 fits neither group: it does not keep the setting and does not edit in place
        // either.
        EXPECT_EQ(InputField::GetEditsInPlace(), code == 0 || code == 2);
    }
}

TEST_F(InputFieldTest, ASubmitRequestsEditingAndDisablingEndsTheEditAndDropsTheCaretMesh)
{
    // Made here because the submit below passes the event system's shared event data before any
    // edit has started.
    MakeEventSystem();
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("go").Get());
    RecordEvents(*field);
    // Like a click, this only asks for the edit; the next frame starts it.
    field->HandleSubmit(m_System->SharedEventData());
    EXPECT_FALSE(field->GetIsEditing());
    Frame();
    ASSERT_TRUE(field->GetIsEditing());
    Frame();
    // Fatal, because the check after disabling would pass without meaning if no caret mesh had
    // been built.
    ASSERT_NE(field->m_CaretMesh, nullptr);
    // Disabling ends the edit at once, without waiting for a frame, and still raises the finish
    // event with the current value.
    field->SetEnabled(false);
    EXPECT_FALSE(field->GetIsEditing());
    EXPECT_EQ(field->m_CaretMesh, nullptr);
    EXPECT_EQ(m_Finished->values, (Strings{"go"}));
}
