// GUI text fields: the length cut before and after editing; on this player the touch path (a
// press opens the on-screen keyboard, the keyboard moves from field A to field B, the text
// follows the keyboard at every repaint and "changed" comes once it is done), with the shell's
// keyboard stood in for by a recording one; and the desktop path called directly (tab and line
// feeds, characters the font lacks, character 0, word selection by the skin's settings).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/ScriptBindings/ScriptKeyboardServices.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/Core/TouchScreenKeyboard.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUISettings.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStateObjects.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/GuiTextEditState.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/IMGUI/ManagedGUITestSupport.h"

namespace
{
using VornaEngine::GUI;
using VornaEngine::GUILayout;
using VornaEngine::GUIUtility;
using VornaEngine::GuiTextEditState;

// The shell's keyboard as the fields see it: what it was opened with and what it answers.
struct FieldKeyboard
{
    // Kept apart from the current text: this holds what the last opening passed in, while the text
    // changes afterwards.
    std::string openedWith;
    int opens = 0;
    std::string text;
    bool done = false;
};
// The callbacks below capture nothing, so what they record has to live at namespace scope. SetUp
// resets it for each test.
FieldKeyboard s_Keyboard;
// The entries are matched to the members of ScriptKeyboardServices by position, so their order
// must follow that struct.
const ScriptKeyboardServices kFieldKeyboard = {
    [](uint32_t, int32_t, int32_t, int32_t, int32_t, const char* text, const char*) {
        s_Keyboard.openedWith = text;
        // Opening also sets the current text, so a field that reads the keyboard straight away
        // gets its own text back.
        s_Keyboard.text = text;
        ++s_Keyboard.opens;
    },
    []() {},
    []() {},
    [](const char* text) { s_Keyboard.text = text; },
    []() { return s_Keyboard.text; },
    []() { return true; },
    []() { return s_Keyboard.done; },
    []() { return false; },
    nullptr,
};

// The cast is unchecked; it holds because the state is looked up by the editor's own type together
// with the control id.
GuiTextEditState& EditorOf(int32_t id)
{
    return *static_cast<GuiTextEditState*>(
        VornaEngine::GUIStateObjects::GetStateObject(GuiTextEditState::StaticClass().GetTypeObject(), id));
}

// The skin's settings are stored data without setters: the test writes the stored field.
void SetClickSetting(const char* name, bool selects)
{
    // The name must be that of a bool field, since its offset is used to write one directly. The
    // write goes to the current skin and outlasts the event, so callers put the value back.
    VornaEngine::GUISettings* settings = VornaEngine::GUISkin::GetCurrent()->GetSettings();
    ScriptingFieldPtr field = ScriptingClassGetFieldByName(&VornaEngine::GUISettings::StaticClass(), name);
    *reinterpret_cast<bool*>(reinterpret_cast<char*>(settings) + ScriptingFieldGetOffset(field)) = selects;
}

std::string Utf8(System::String* text)
{
    return System::String::ToUTF8(text).c_str();
}

class ManagedGUITextFieldTest : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        // Without this reset, the opening count and the "done" answer of one test would carry over
        // into the next.
        s_Keyboard = FieldKeyboard{};
        SetScriptKeyboardServices(&kFieldKeyboard);
        // This is a static of GUI, so an id stored by an earlier test would still be there.
        GUI::s_HotTextField = -1;
        MakeProbe("form");
    }
    void TearDown() override
    {
        // The services are taken away before the base class tears down, so the recording keyboard
        // does not stay installed after the test.
        SetScriptKeyboardServices(nullptr);
        GUITest::TearDown();
    }
};

TEST_F(ManagedGUITextFieldTest, OnThisPlayerAPressOpensTheKeyboardAndPressingAnotherFieldMovesIt)
{
    // Without on-screen keyboard support the fields would take the desktop path and none of the
    // checks below would apply.
    ASSERT_TRUE(VornaEngine::TouchScreenKeyboard::IsSupportedOnPlatform());
    std::string a = "alpha";
    std::string b = "beta";
    int32_t idA = 0;
    int32_t idB = 0;
    bool changedAtRepaint = false;
    GUIProbeActions()["form"] = [&](GUIState&) {
        // One field as a script would declare it: it takes an id, edits through the content object
        // and reads the result back from there. The limit of -1 leaves the length free.
        const auto field = [](std::string& text, const VornaEngine::Rect& rect, int32_t& id) {
            id = GUIUtility::GetControlIDForFocusInRect(VornaEngine::kFocusKeyboard, rect);
            VornaEngine::GUIContent* content = VornaEngine::GUIContent::TempFromText(System::String::New(text.c_str()).Get());
            GUI::DoTextFieldWithLimit(rect, id, content, false, -1, VornaEngine::GUIStyle::GetNone());
            text = Utf8(content->GetText());
        };
        // Cleared at the start of each event, so the value read after both fields tells about this
        // event alone. It is kept only at repaint, where the keyboard's text is taken over.
        GUI::SetChanged(false);
        field(a, MakeRect(10, 10, 100, 20), idA);
        field(b, MakeRect(10, 40, 100, 20), idB);
        if (VornaEngine::Event::GetCurrent()->GetType() == VornaEngine::kEventRepaint)
            changedAtRepaint = GUI::GetChanged();
    };
    // The point lies in A, which spans 10 to 110 across and 10 to 30 down. A result of 0 means the
    // field used the press.
    EXPECT_EQ(0u, SendInput(Event(kInputEventMouseDown, 20, 20)));
    EXPECT_EQ("alpha", s_Keyboard.openedWith);
    EXPECT_TRUE(EditorOf(idA).m_OnScreenKeyboard);
    EXPECT_EQ(idA, GUIUtility::GetKeyboardControl());

    SendInput(Event(kInputEventMouseDown, 20, 50));
    EXPECT_EQ(2, s_Keyboard.opens);
    EXPECT_EQ("beta", s_Keyboard.openedWith) << "B's keyboard starts from B's text";
    EXPECT_FALSE(EditorOf(idA).m_OnScreenKeyboard) << "A lets go of the keyboard";
    EXPECT_TRUE(EditorOf(idB).m_OnScreenKeyboard);
    EXPECT_EQ(idB, GUIUtility::GetKeyboardControl());

    // The text follows the keyboard at every repaint; "changed" comes once it is done.
    s_Keyboard.text = "bet";
    // The keyboard is not done yet: the new text already shows in B, but no change is reported.
    Repaint();
    EXPECT_EQ("bet", b);
    EXPECT_FALSE(changedAtRepaint);
    s_Keyboard.text = "better";
    s_Keyboard.done = true;
    Repaint();
    EXPECT_EQ("better", b);
    EXPECT_TRUE(changedAtRepaint);
    EXPECT_FALSE(EditorOf(idB).m_OnScreenKeyboard) << "a finished keyboard is dropped";
    EXPECT_EQ("alpha", a);
}

TEST_F(ManagedGUITextFieldTest, TheTextIsCutToTheMaximumLengthBeforeEditingAndAfterTheKeyboardChangesIt)
{
    std::string text = "abcdef";
    GUIProbeActions()["form"] = [&](GUIState&) {
        const VornaEngine::Rect rect = MakeRect(10, 10, 100, 20);
        const int32_t id = GUIUtility::GetControlIDForFocusInRect(VornaEngine::kFocusKeyboard, rect);
        VornaEngine::GUIContent* content = VornaEngine::GUIContent::TempFromText(System::String::New(text.c_str()).Get());
        GUI::DoTextFieldWithLimit(rect, id, content, false, 3, VornaEngine::GUIStyle::GetNone());
        text = Utf8(content->GetText());
    };
    // The limit is 3, so "abcdef" is cut before the keyboard opens, and the keyboard starts from
    // "abc".
    SendInput(Event(kInputEventMouseDown, 20, 20));
    EXPECT_EQ("abc", text);
    EXPECT_EQ("abc", s_Keyboard.openedWith);
    // The keyboard itself has no limit here; its four characters are cut when the field takes them
    // over.
    s_Keyboard.text = "wxyz";
    Repaint();
    EXPECT_EQ("wxy", text);
}

TEST_F(ManagedGUITextFieldTest, ALaidOutFieldIsHandedTheDummyRectangleInTheLayoutEventAndItsOwnAfter)
{
    std::vector<VornaEngine::Rect> positions;
    GUIProbeActions()["form"] = [&](GUIState&) {
        GUILayout::BeginAreaInRect(MakeRect(20, 30, 200, 100));
        // Ids are handed out in sequence, so the field declared next gets this one plus 1. Asking
        // for another id in between would make the lookup below find the wrong editor.
        const int32_t next = GUIUtility::GetControlIDForFocus(VornaEngine::kFocusKeyboard) + 1;
        GUILayout::TextFieldWithMaxLength(System::String::New("name").Get(), -1, nullptr);
        positions.push_back(EditorOf(next).GetPosition());
        GUILayout::EndArea();
    };
    // One repaint runs the probe twice, for layout and then for the repaint itself, hence two
    // positions.
    Repaint();
    ASSERT_EQ(2u, positions.size());
    EXPECT_EQ(0.0f, positions[0].x);
    EXPECT_EQ(1.0f, positions[0].width);
    EXPECT_EQ(1.0f, positions[0].height);
    EXPECT_LT(1.0f, positions[1].width) << "the repaint gets the laid-out rectangle";
}

TEST_F(ManagedGUITextFieldTest, MaskedTextIsTheMaskRepeatedOnlyWhereItIsShown)
{
    std::vector<std::string> seen;
    GUIProbeActions()["form"] = [&](GUIState&) { seen.push_back(Utf8(GUI::MaskedTextForDrawing(System::String::New("pin4").Get(), '*').Get())); };
    // Nothing is drawn at this point; the input only serves to run the probe. The press gets four
    // mask characters for the four of "pin4", while layout and release get the plain text.
    SendInput(Event(kInputEventMouseDown, 500, 500));
    SendInput(Event(kInputEventMouseUp, 500, 500));
    // Layout, press, layout, release.
    EXPECT_EQ((std::vector<std::string>{"pin4", "****", "pin4", "pin4"}), seen);
}

// The desktop path run directly, as the core prepares it, for a focused field.
class ManagedGUIDesktopFieldTest : public ManagedGUITextFieldTest
{
protected:
    // Calls the desktop step itself, since on this player the usual entry takes the touch path.
    // The probe reloads the editor from m_Text on every event, so a test can change the field by
    // assigning that string.
    void UseField(bool multiline)
    {
        GUIProbeActions()["form"] = [this, multiline](GUIState&) {
            const VornaEngine::Rect rect = MakeRect(10, 10, 200, 20);
            const int32_t id = GUIUtility::GetControlIDForFocusInRect(VornaEngine::kFocusKeyboard, rect);
            m_ID = id;
            VornaEngine::GUIContent* content = VornaEngine::GUIContent::TempFromText(System::String::New(m_Text.c_str()).Get());
            GuiTextEditState& editor = EditorOf(id);
            editor.SetText(content->GetText());
            editor.SetPosition(rect);
            editor.m_Style = VornaEngine::GUIStyle::GetNone();
            editor.m_Multiline = multiline;
            editor.m_ControlID = id;
            // This needs the control id set above, because it compares that id with the keyboard
            // focus.
            editor.TrackFocus();
            GUI::DesktopTextFieldEvent(rect, id, content, multiline, -1, VornaEngine::GUIStyle::GetNone(), &editor);
            m_Text = Utf8(content->GetText());
        };
        // The press gives the field the focus that the key events of the tests rely on.
        SendInput(Event(kInputEventMouseDown, 20, 20));
        ASSERT_EQ(m_ID, GUIUtility::GetKeyboardControl());
    }
    std::string m_Text = "one two";
    int32_t m_ID = 0;
};

TEST_F(ManagedGUIDesktopFieldTest, TabIsNeverInsertedAndLineFeedsOnlyInMultiLineFieldsOrWithAlt)
{
    UseField(false);
    const std::string before = m_Text;
    // A result of 1 means the event was left unused, 0 that the field took it.
    EXPECT_EQ(1u, SendInput(Key(9, 9))) << "the tab is not used";
    EXPECT_EQ(1u, SendInput(Key(10)));
    EXPECT_EQ(before, m_Text);
    EXPECT_EQ(0u, SendInput(Key(10, 0, 4)));
    EXPECT_NE(std::string::npos, m_Text.find('\n')) << "alt inserts the line feed";

    // A fresh text without a line feed, so that the one found below can only come from the text
    // area.
    m_Text = "ab";
    UseField(true);
    EXPECT_EQ(0u, SendInput(Key(10)));
    EXPECT_NE(std::string::npos, m_Text.find('\n')) << "a text area takes it without a glyph";
}

TEST_F(ManagedGUIDesktopFieldTest, CharactersWithoutAGlyphAreIgnoredAndCharacterZeroIsUsed)
{
    // The styles and the plain skin have no font: no character can be shown.
    UseField(false);
    const std::string before = m_Text;
    EXPECT_EQ(1u, SendInput(Key('x')));
    EXPECT_EQ(before, m_Text);
    // Character 0 inserts nothing, yet the event counts as used, unlike the "x" that has no glyph.
    EXPECT_EQ(0u, SendInput(Key(0)));
    EXPECT_EQ(before, m_Text);
}

TEST_F(ManagedGUIDesktopFieldTest, DoubleAndTripleClicksSelectOnlyWhenTheSkinsSettingsAskForIt)
{
    UseField(false);
    const struct
    {
        int32_t clicks;
        const char* setting;
    } kClicks[] = {{2, "m_DoubleClickSelectsWord"}, {3, "m_TripleClickSelectsLine"}};
    // Off is tried before on, and each round starts with the other setting on. So in the
    // triple-click round with its setting off, neither the word setting nor the selection left by
    // the double click may leave anything selected.
    for (const auto& row : kClicks)
        for (bool selects : {false, true})
        {
            SetClickSetting(row.setting, selects);
            InputEvent press = Event(kInputEventMouseDown, 20, 20);
            press.clickCount = row.clicks;
            SendInput(press);
            SendInput(Event(kInputEventMouseUp, 20, 20));
            EXPECT_EQ(selects, EditorOf(m_ID).HasSelection()) << row.clicks << " clicks, setting " << selects;
            // The skin is shared, so the setting is left on for whatever runs next.
            SetClickSetting(row.setting, true);
        }
}
}
