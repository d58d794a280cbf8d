// The text-editing state of GUI text fields: index clamping, focus gain in one-line and
// multi-line fields, character steps with and without a selection, word boundaries (spaces,
// tabs, the apostrophe), deletion, paste flattening, the password field's clipboard, the key
// table under caps lock (every row bound, and only key-down events equal to a row while the
// GUI is enabled), an operation code without an operation, and the scroll of narrow text.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/GuiTextEditState.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/IMGUI/ManagedGUITestSupport.h"

namespace
{
using VornaEngine::GuiTextEditState;

// The fixture runs no GUI frames for these tests: each one builds an editor, calls its methods and
// reads its indices and text. Keyboard focus, the copy buffer and the enabled flag are reached
// through statics, so a test sets the value it depends on first.
class ManagedGUITextEditTest : public GUITest
{
protected:
    // A negative anchor means "same as the cursor", which gives an editor without a selection. The
    // text goes in before the indices because they are kept within it: set on an empty editor,
    // they would have no text to point into.
    Managed::Ref<GuiTextEditState> Editor(const char* text, int32_t cursor = 0, int32_t anchor = -1)
    {
        Managed::Ref<GuiTextEditState> editor = Managed::New<GuiTextEditState>();
        // A field without keyboard focus (the GUI's focus is 0).
        editor->m_ControlID = 1;
        editor->SetText(System::String::New(text).Get());
        editor->SetCursor(cursor);
        editor->SetAnchor(anchor < 0 ? cursor : anchor);
        return editor;
    }
    // The UTF-8 buffer belongs to a temporary; returning std::string copies it before that
    // temporary goes.
    static std::string TextOf(GuiTextEditState& editor) { return System::String::ToUTF8(editor.GetText().Get()).c_str(); }
};

TEST_F(ManagedGUITextEditTest, AShorterTextClampsBothIndicesWithoutRevealingTheCursor)
{
    // Both indices are valid in the nine characters of "long text" and past the end of "abc", so
    // each must come down to 3 by itself.
    Managed::Ref<GuiTextEditState> editor = Editor("long text", 8, 6);
    // Placing the cursor in Editor has already raised this flag. It is cleared so that the check
    // below shows that SetText does not raise it.
    editor->m_RevealCursor = false;
    editor->SetText(System::String::New("abc").Get());
    EXPECT_EQ(3, editor->GetCursor());
    EXPECT_EQ(3, editor->GetAnchor());
    EXPECT_FALSE(editor->m_RevealCursor);
    // Clamping works at the lower end too, -4 becoming 0, and unlike SetText a cursor move asks
    // for the cursor to be revealed.
    editor->SetCursor(-4);
    EXPECT_EQ(0, editor->GetCursor());
    EXPECT_TRUE(editor->m_RevealCursor);
}

TEST_F(ManagedGUITextEditTest, GainingFocusSelectsAOneLineFieldAndPutsATextAreaAtItsStart)
{
    for (bool multiline : {false, true})
    {
        Managed::Ref<GuiTextEditState> editor = Editor("hello", 3);
        editor->m_Multiline = multiline;
        // TrackFocus compares this id with the GUI's keyboard control, so both must be 42 for the
        // field to gain focus.
        editor->m_ControlID = 42;
        VornaEngine::GUIUtility::SetKeyboardControl(42);
        // The cursor was at 3. Gaining focus moves it to 0 in both kinds of field; the anchor goes
        // to 5, the end of "hello", in a one-line field and to 0 in a text area.
        editor->TrackFocus();
        EXPECT_TRUE(editor->m_HasFocus);
        EXPECT_EQ(0, editor->GetCursor()) << multiline;
        EXPECT_EQ(multiline ? 0 : 5, editor->GetAnchor()) << multiline;
        // The offset starts away from zero, or the reset on losing focus could not be seen.
        editor->m_ScrollOffset = VornaEngine::Vector2{4, 4};
        VornaEngine::GUIUtility::SetKeyboardControl(0);
        editor->TrackFocus();
        EXPECT_FALSE(editor->m_HasFocus);
        EXPECT_EQ(0.0f, editor->m_ScrollOffset.x) << "losing focus resets the scroll";
    }
}

TEST_F(ManagedGUITextEditTest, StepsStopAtTheEndsAndCollapseASelectionToItsSides)
{
    Managed::Ref<GuiTextEditState> editor = Editor("abcdef", 0);
    editor->RunOperation(GuiTextEditState::kStepLeft);
    EXPECT_EQ(0, editor->GetCursor());
    editor = Editor("abcdef", 6);
    editor->RunOperation(GuiTextEditState::kStepRight);
    EXPECT_EQ(6, editor->GetCursor());
    // With 2 to 5 selected a step only drops the selection: left lands on 2, not 1, and right
    // lands on 5, not 3.
    editor = Editor("abcdef", 2, 5);
    editor->RunOperation(GuiTextEditState::kStepLeft);
    EXPECT_EQ(2, editor->GetCursor());
    EXPECT_EQ(2, editor->GetAnchor());
    editor = Editor("abcdef", 2, 5);
    editor->RunOperation(GuiTextEditState::kStepRight);
    EXPECT_EQ(5, editor->GetCursor());
    EXPECT_EQ(5, editor->GetAnchor());
}

TEST_F(ManagedGUITextEditTest, WordBoundariesSkipSpacesButNotTabsAndKeepTheApostropheInWords)
{
    // The first gap is the space at 3, the second the spaces at 7 and 8. Both calls start on a
    // space and answer the first letter after it, 4 and 9.
    Managed::Ref<GuiTextEditState> words = Editor("one two  three");
    EXPECT_EQ(4, words->NextWordStart(3));
    EXPECT_EQ(9, words->NextWordStart(7));
    // From the "c" at 4 the search goes back over both spaces and then over "ab" to 0. With tabs
    // it stops after one step, at 3.
    EXPECT_EQ(0, Editor("ab  cd")->PreviousWordEnd(4));
    EXPECT_EQ(3, Editor("ab\t\tcd")->PreviousWordEnd(4));

    // The apostrophe at 3 does not end the word, so the break after "don't" is 5. Selecting from
    // cursor 1 puts the anchor at the word's start and the cursor at its end.
    Managed::Ref<GuiTextEditState> dont = Editor("don't stop", 1);
    EXPECT_EQ(5, dont->NextWordBreak(0));
    dont->SelectWordAtCursor();
    EXPECT_EQ(5, dont->GetCursor());
    EXPECT_EQ(0, dont->GetAnchor());
}

TEST_F(ManagedGUITextEditTest, DeletingAnswersWhetherTheTextChanged)
{
    Managed::Ref<GuiTextEditState> editor = Editor("abc", 0);
    EXPECT_FALSE(editor->RunOperation(GuiTextEditState::kDeleteBackward));
    EXPECT_EQ("abc", TextOf(*editor));
    // With a selection, backspace removes just the selected "bcd"; the "a" before it stays and the
    // cursor ends at the selection's start.
    editor = Editor("abcdef", 1, 4);
    EXPECT_TRUE(editor->RunOperation(GuiTextEditState::kDeleteBackward));
    EXPECT_EQ("aef", TextOf(*editor));
    EXPECT_EQ(1, editor->GetCursor());
    // The word before the cursor goes, but the space in front of it stays.
    editor = Editor("one two", 7);
    EXPECT_TRUE(editor->RunOperation(GuiTextEditState::kDeletePreviousWord));
    EXPECT_EQ("one ", TextOf(*editor));
    // The second line starts at 5, after the line feed, so "ne" is removed and the line feed
    // survives.
    editor = Editor("line\nnext", 7);
    EXPECT_TRUE(editor->RunOperation(GuiTextEditState::kDeleteToLineStart));
    EXPECT_EQ("line\nxt", TextOf(*editor));
    EXPECT_EQ(5, editor->GetCursor());
}

TEST_F(ManagedGUITextEditTest, PastingIntoAOneLineFieldFlattensLineBreaksAndAnEmptyClipboardPastesNothing)
{
    Managed::Ref<GuiTextEditState> editor = Editor("", 0);
    // Six characters become five: "\r\n" counts as one break and gives one space, not two.
    VornaEngine::GUIUtility::SetSystemCopyBuffer(System::String::New("a\r\nb\nc").Get());
    EXPECT_TRUE(editor->RunOperation(GuiTextEditState::kPasteClipboard));
    EXPECT_EQ("a b c", TextOf(*editor));
    EXPECT_EQ(5, editor->GetCursor());
    // An empty clipboard leaves the text alone, and the answer is false because nothing changed.
    VornaEngine::GUIUtility::SetSystemCopyBuffer(System::String::New("").Get());
    EXPECT_FALSE(editor->RunOperation(GuiTextEditState::kPasteClipboard));
    EXPECT_EQ("a b c", TextOf(*editor));
}

TEST_F(ManagedGUITextEditTest, APasswordFieldNeitherCopiesNorCuts)
{
    // A known clipboard value shows that neither copy nor cut wrote to it.
    VornaEngine::GUIUtility::SetSystemCopyBuffer(System::String::New("before").Get());
    Managed::Ref<GuiTextEditState> editor = Editor("secret", 0, 6);
    editor->m_IsPassword = true;
    editor->RunOperation(GuiTextEditState::kCopySelection);
    EXPECT_FALSE(editor->RunOperation(GuiTextEditState::kCutSelection));
    EXPECT_EQ("secret", TextOf(*editor));
    EXPECT_EQ("before", std::string(System::String::ToUTF8(VornaEngine::GUIUtility::GetSystemCopyBuffer().Get()).c_str()));
    // The same editor with the same selection can cut once the flag is off, so the flag alone held
    // it back.
    editor->m_IsPassword = false;
    EXPECT_TRUE(editor->RunOperation(GuiTextEditState::kCutSelection));
    EXPECT_EQ("", TextOf(*editor));
    EXPECT_EQ("secret", std::string(System::String::ToUTF8(VornaEngine::GUIUtility::GetSystemCopyBuffer().Get()).c_str()));
}

TEST_F(ManagedGUITextEditTest, TheKeyTableIgnoresCapsLockAndLeavesTheEventsModifiersAsTheyWere)
{
    // Each row starts with cursor and anchor at 3. "#" keeps the anchor there while the cursor
    // moves, "&" goes to an end of the line, and "^a" selects everything with the cursor at 0.
    const struct
    {
        const char* key;
        int32_t cursor;
        int32_t anchor;
    } kKeys[] = {{"#left", 2, 3}, {"^a", 0, 6}, {"&right", 6, 6}, {"&left", 0, 0}, {"#&right", 6, 3}};
    for (const auto& row : kKeys)
    {
        Managed::Ref<GuiTextEditState> editor = Editor("abcdef", 3);
        Managed::Ref<VornaEngine::Event> key = VornaEngine::Event::FromKeyDescription(System::String::New(row.key).Get());
        // The caps lock bit is added to the row's own modifiers. The lookup has to disregard it,
        // yet the event must come back with it still set.
        const int32_t modifiers = key->GetModifiers() | 32;
        key->SetModifiers(modifiers);
        EXPECT_TRUE(editor->ApplyKeyEvent(key.Get())) << row.key;
        EXPECT_EQ(modifiers, key->GetModifiers()) << row.key;
        EXPECT_EQ(row.cursor, editor->GetCursor()) << row.key;
        EXPECT_EQ(row.anchor, editor->GetAnchor()) << row.key;
    }
    Managed::Ref<VornaEngine::Event> unbound = VornaEngine::Event::FromKeyDescription(System::String::New("q").Get());
    EXPECT_FALSE(Editor("abc")->ApplyKeyEvent(unbound.Get()));
}

TEST_F(ManagedGUITextEditTest, EveryRowOfTheKeyTableIsBoundAndOnlyAnEqualKeyDownEventFindsOne)
{
    using VornaEngine::Event;
    auto key = [](const char* description) { return Event::FromKeyDescription(System::String::New(description).Get()); };
    // True here means that a row was found, not that the text changed: "left" answers true as
    // well. A fresh editor for each key keeps one operation from affecting the next.
    for (const char* row : {"left", "right", "up", "down", "#left", "#right", "#up", "#down", "delete", "backspace",
                            "#backspace", "home", "end", "^left", "^right", "^up", "^down", "&left", "&right", "&up",
                            "&down", "#&left", "#&right", "#&up", "#&down", "#home", "#end", "^delete", "^backspace",
                            "%backspace", "^a", "^x", "^c", "^v", "#delete", "^insert", "#insert"})
        EXPECT_TRUE(Editor("one two", 3)->ApplyKeyEvent(key(row).Get())) << row;

    // A bound key with another modifier, a key up, a mouse event with a bound key code.
    for (const char* unbound : {"%left", "^#a", "a", "#^&left"})
        EXPECT_FALSE(Editor("one two", 3)->ApplyKeyEvent(key(unbound).Get())) << unbound;
    // Key code and modifiers still match the "left" row; only the type differs, and that alone
    // must prevent a match.
    Managed::Ref<Event> up = key("left");
    up->SetType(VornaEngine::kEventKeyUp);
    Managed::Ref<Event> mouse = key("left");
    mouse->SetType(VornaEngine::kEventMouseDown);
    for (Event* event : {up.Get(), mouse.Get()})
    {
        Managed::Ref<GuiTextEditState> editor = Editor("one two", 3);
        EXPECT_FALSE(editor->ApplyKeyEvent(event));
        EXPECT_EQ(3, editor->GetCursor());
    }

    // The bound events belong to display 0: while its GUI is disabled they equal no key event,
    // not even one of another display whose GUI is enabled.
    Managed::Ref<Event> left = key("left");
    Managed::Ref<Event> otherDisplay = key("left");
    otherDisplay->SetDisplayIndex(1);
    // The enabled flag is global, so it is set back below; the second half of the test needs it
    // on.
    VornaEngine::GUI::SetEnabled(false);
    for (Event* event : {left.Get(), otherDisplay.Get()})
    {
        Managed::Ref<GuiTextEditState> editor = Editor("one two", 3);
        EXPECT_FALSE(editor->ApplyKeyEvent(event));
        EXPECT_EQ(3, editor->GetCursor());
    }
    VornaEngine::GUI::SetEnabled(true);
    // With the GUI enabled the event of display 1 matches as well, and both move the cursor from 3
    // to 2.
    for (Event* event : {left.Get(), otherDisplay.Get()})
    {
        Managed::Ref<GuiTextEditState> editor = Editor("one two", 3);
        EXPECT_TRUE(editor->ApplyKeyEvent(event));
        EXPECT_EQ(2, editor->GetCursor());
    }
}

TEST_F(ManagedGUITextEditTest, ACodeWithoutAnOperationIsLoggedAndChangesNothing)
{
    Managed::Ref<GuiTextEditState> editor = Editor("abc", 1);
    // The capture has to exist before the call so that the message is counted. The answer is
    // false, the same as for an operation that changes nothing.
    GUILogCapture log;
    EXPECT_FALSE(editor->RunOperation(8));
    EXPECT_EQ(1, log.Count("The text editor has no operation for code 8"));
    EXPECT_EQ(1, editor->GetCursor());
    EXPECT_EQ("abc", TextOf(*editor));
}

TEST_F(ManagedGUITextEditTest, TextNarrowerThanTheFieldNeverScrollsSideways)
{
    Managed::Ref<GuiTextEditState> editor = Editor("ab", 2);
    editor->m_Style = StyleWithMargin(0, 0);
    // An offset of 30 stands for a scroll left over from longer text. The style, the offset and
    // the reveal request are set before SetPosition, which settles the scroll and clears the
    // request.
    editor->m_ScrollOffset = VornaEngine::Vector2{30, 0};
    editor->m_RevealCursor = true;
    editor->SetPosition(MakeRect(0, 0, 200, 20));
    EXPECT_EQ(0.0f, editor->m_ScrollOffset.x);
    EXPECT_FALSE(editor->m_RevealCursor);
}
}
