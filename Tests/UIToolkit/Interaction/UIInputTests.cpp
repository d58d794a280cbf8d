// The text field: the validation rules typed and over whole texts, the character limit,
// backspaces, the value setter's events and saving, loading at start, focus through the event
// camera, typing on the IME road (selection on focus, the composition at the caret), Return and
// Control+Return in both modes, keypad Enter, the on-screen keyboard (done, cancelled, the
// hidden-input sentinel), password masks and a one-line label scrolled to keep the caret shown.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/ScriptBindings/ScriptKeyboardServices.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "Tests/UIToolkit/EventCamera/EventCameraScene.h"
#include "UIToolkit/Interaction/UIInput.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"
#include "UIToolkit/Internal/BitmapFont.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/UI/UIFont.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UITexture.h"

using Managed::Ref;
using System::String;

namespace UIInputTests
{
// Each test builds a field with a label and a listener, feeds it, and checks its value, the text
// its label shows and the callbacks the listener counted. Input arrives either by direct calls
// such as Insert, SetValue and OnKey, or by Step, which runs the event cameras and then the
// field's Update as one frame. The listener is a managed class with its own assembly, so that
// delegates can find its methods by name, and a table of callbacks over one global plays the
// on-screen keyboard. UIInput keeps its selection, current field, keyboard and scroll start in
// static members, which TearDown has to clear between tests.
VORNA_DECLARE_ASSEMBLY(UIInputTestAssembly)
VORNA_ASSEMBLY(UIInputTestAssembly, "UIInputTests.dll")

// Counts the callbacks and reads the field through UIInput::current, as callbacks do.
class FieldListener : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(FieldListener, VornaEngine::GameBehaviour)
public:
    // Copes with a null UIInput::current by passing null on to ToUTF8. Submitted has no such check
    // and relies on the field being current while its callbacks run.
    void Changed()
    {
        ++changes;
        lastSeen = String::ToUTF8(UIInput::current ? UIInput::current->GetValue().Get() : nullptr);
    }
    void Submitted()
    {
        ++submits;
        lastSeen = String::ToUTF8(UIInput::current->GetValue().Get());
        // Submits a second field while the first is still running its callbacks, which is the
        // nested case the test of two fields needs.
        if (other)
            other->DoSubmit();
    }
    int32_t changes = 0;
    int32_t submits = 0;
    std::string lastSeen;
    Ref<UIInput> other;
};

// The shell's keyboard as the field sees it.
struct FieldKeyboard
{
    // Keeps the text given at opening, while the text member below changes as the field or the
    // test writes to it.
    std::string openedWith;
    std::string placeholder;
    // -1 means the keyboard has not been opened yet.
    int32_t secure = -1;
    int32_t opens = 0;
    std::string text;
    // Starts true, so a keyboard just opened counts as running until a test or the field closes
    // it.
    bool active = true;
    bool done = false;
    bool canceled = false;
    bool inputHidden = false;
};
// The lambdas below capture nothing, so their shared state has to live in a global. A test that
// opens the keyboard more than once resets it between passes.
FieldKeyboard s_Keyboard;
// The entries fill the members of ScriptKeyboardServices by position, so their order has to match
// that struct.
const ScriptKeyboardServices kFieldKeyboard = {
    [](uint32_t, int32_t, int32_t, int32_t secure, int32_t, const char* text, const char* placeholder) {
        // The text is taken as it comes and must not be null; the placeholder may be null and then
        // counts as empty.
        s_Keyboard.openedWith = text;
        s_Keyboard.placeholder = placeholder != nullptr ? placeholder : "";
        s_Keyboard.secure = secure;
        s_Keyboard.text = text;
        ++s_Keyboard.opens;
    },
    []() {},
    []() { s_Keyboard.active = false; },
    [](const char* text) { s_Keyboard.text = text; },
    []() { return s_Keyboard.text; },
    []() { return s_Keyboard.active; },
    []() { return s_Keyboard.done; },
    []() { return s_Keyboard.canceled; },
    [](bool hidden) { s_Keyboard.inputHidden = hidden; },
};
}

// Listen binds the callbacks by the names "Changed" and "Submitted", so a method renamed here has
// to be renamed there too.
VORNA_CLASS_BEGIN(UIInputTests::FieldListener, "UIInputTests", "FieldListener", UIInputTests::UIInputTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Changed);
    VORNA_METHOD(Submitted);
VORNA_CLASS_END

namespace
{
using UIInputTests::FieldListener;
using UIInputTests::s_Keyboard;

// The one preferences key the tests share. A value left under it would be loaded by the next field
// that starts with this key, so it is deleted before and after each test and often inside one.
constexpr const char* kSavedKey = "fieldTestName";

// Goes through c_str to give a plain std::string, so a text holding a zero character would be cut
// there.
std::string Utf8(String* text)
{
    return String::ToUTF8(text).c_str();
}

Ref<String> Text(const char* utf8)
{
    return String::New(utf8);
}

class UIInputTest : public EventCameraScene
{
protected:
    // The keyboard state is reset before its callbacks are installed, and the event camera is made
    // last, on top of the base scene.
    void SetUp() override
    {
        EventCameraScene::SetUp();
        XeloText::ResetSettings();
        VornaEngine::PlayerPrefs::DeleteKey(Text(kSavedKey).Get());
        s_Keyboard = UIInputTests::FieldKeyboard{};
        SetScriptKeyboardServices(&UIInputTests::kFieldKeyboard);
        // The tests of the on-screen keyboard set this to 8 after SetUp; TearDown puts it back to
        // -1.
        UIInput::platformOverride = 0;
        MakeEventCamera("camera");
    }
    // Clears UIInput's statics and drops the fixture's references before the base scene goes, so
    // that no later test starts with a field of this one still selected or a composition still
    // open.
    void TearDown() override
    {
        UIInput::selection = nullptr;
        UIInput::current = nullptr;
        UIInput::keyboard = nullptr;
        UIInput::waitingForKeyboard = false;
        UIInput::lastComposition = nullptr;
        UIInput::drawStart = 0;
        UIInput::platformOverride = -1;
        m_Input.SetCompositionString("");
        SetScriptKeyboardServices(nullptr);
        VornaEngine::PlayerPrefs::DeleteKey(Text(kSavedKey).Get());
        m_Field = nullptr;
        m_Listener = nullptr;
        m_Font = nullptr;
        XeloText::ResetSettings();
        EventCameraScene::TearDown();
    }

    // Every glyph advances 10 pixels; the asterisk only when asked for.
    Ref<UIFont> MakeFont(bool withAsterisk)
    {
        Ref<UIFont> font = MakeObject("font")->AddComponentOfType<UIFont>();
        BitmapFont& data = *font->fontData;
        data.glyphSize = 16;
        data.textureWidth = 128;
        data.textureHeight = 128;
        // The bullet is in neither set of characters, and the asterisk can be left out, which is
        // how the password test gets the other mask.
        const std::string codes = std::string("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_'") + (withAsterisk ? "*" : "");
        for (char code : codes)
        {
            BitmapGlyph* glyph = data.FindGlyph(code, true);
            glyph->width = 8;
            glyph->height = 10;
            // The pixel sums in the tests rest on this: five characters fill a label 50 pixels
            // wide, and x 31 lies just past the third character.
            glyph->advance = 10;
        }
        return font;
    }

    // A started field with a one-line label of that width showing the default text "Name".
    Ref<UIInput> MakeField(int32_t width = 400, bool withAsterisk = true)
    {
        m_Font = MakeFont(withAsterisk);
        Ref<UIWidget> box = MakeButton("field", 200, 100, width, 20);
        Ref<UILabel> label = MakeObject("label", box->GetGameObject().Get())->AddComponentOfType<UILabel>();
        label->SetBitmapFont(m_Font.Get());
        label->width = width;
        label->height = 20;
        label->SetMaxLineCount(1);
        label->SetAlignment(XeloText::Left);
        // This text has to be on the label before the field first reads it, because the field
        // takes it as its default text.
        label->SetText(Text("Name").Get());
        label->SetColor(VornaEngine::Color{0.5f, 0.5f, 0.5f, 1.0f});
        label->Start();
        Ref<UIInput> field = box->GetGameObject()->AddComponentOfType<UIInput>();
        field->label = label;
        // A second call replaces m_Listener and m_Field, which Shown and Value read. A test with
        // two fields has to keep the earlier listener itself.
        m_Listener = MakeObject("listener")->AddComponentOfType<FieldListener>();
        Listen(*field, *m_Listener);
        m_Field = field;
        return field;
    }
    // Adds one delegate to each of the field's two event lists, both aimed at the same listener,
    // so its counters belong to that field alone unless a test calls this again.
    static void Listen(UIInput& field, FieldListener& listener)
    {
        Ref<EventDelegate> change = Managed::New<EventDelegate>();
        change->ConstructWithTarget(&listener, Text("Changed").Get());
        EventDelegate::AddEntry(field.onChange.Get(), change.Get());
        Ref<EventDelegate> submit = Managed::New<EventDelegate>();
        submit->ConstructWithTarget(&listener, Text("Submitted").Get());
        EventDelegate::AddEntry(field.onSubmit.Get(), submit.Get());
    }
    // Selects the field through the event camera and runs the set-up frame.
    void Focus(UIInput& field)
    {
        UICamera::SetSelectedObject(field.GetGameObject().Get());
        Step(field);
        Step(field);
    }
    // One frame: the event camera's pass, then the field's Update.
    void Step(UIInput& field)
    {
        // Input is processed first so that the cameras and the field see it in this same frame.
        m_Input.ProcessInput(0.05f);
        for (int32_t i = 0; i < UICamera::GetEventCameras().size; ++i)
            UICamera::GetEventCameras()[i]->Update();
        field.Update();
        // Ends the frame after the field's Update. The scripted keys are cleared as well, so a key
        // put in m_KeysDown lasts for one Step and has to be set again for the next.
        m_Input.NewFrame();
        m_KeysDown.clear();
        UIToolkitUITest::NextFrame();
    }
    void Type(UIInput& field, const char* text)
    {
        // The text is queued before the frame runs, so the field's Update in that frame can pick
        // it up.
        m_Input.AddInputString(text);
        Step(field);
    }
    std::string Shown() { return Utf8(m_Field->label->GetText().Get()); }
    std::string Value() { return Utf8(m_Field->GetValue().Get()); }
    std::string Saved() { return Utf8(VornaEngine::PlayerPrefs::GetStringOrEmpty(Text(kSavedKey).Get()).Get()); }
    bool HasSaved() { return VornaEngine::PlayerPrefs::HasKey(Text(kSavedKey).Get()); }

    Ref<UIInput> m_Field;
    Ref<FieldListener> m_Listener;
    Ref<UIFont> m_Font;
};

TEST_F(UIInputTest, TypedCharactersPassTheValidationRulesAndTheLimit)
{
    struct Case
    {
        int32_t validation;
        int32_t limit;
        const char* start;
        int32_t caret;
        const char* typed;
        const char* expected;
    };
    // In "1-2.-3" the minus signs are not at the start and the full stop is no digit, so 123 is
    // left, while "-12" keeps its leading minus. In "3.5.1" the second full stop is refused,
    // giving 3.51. With a limit of 5, "abcdef" loses its last letter and an x typed inside the
    // full "abcde" is dropped. A backspace inside the inserted text removes the character before
    // it, so "ab\bc" gives "ac", and on an empty text it does nothing.
    const Case cases[] = {
        {UIInput::Integer, 0, "", 0, "-12", "-12"},
        {UIInput::Integer, 0, "", 0, "1-2.-3", "123"},
        {UIInput::Float, 0, "", 0, "3.5", "3.5"},
        {UIInput::Float, 0, "", 0, "3.5.1", "3.51"},
        // A full stop typed before the one already there keeps the first and drops the old one.
        {UIInput::Float, 0, "1.5", 0, ".", ".15"},
        {UIInput::Alphanumeric, 0, "", 0, "a-B_9!", "aB9"},
        {UIInput::Username, 0, "", 0, "AbC9_", "abc9"},
        {UIInput::Filename, 0, "", 0, "a/b?c.txt", "ab?c.txt"},
        {UIInput::Filename, 0, "", 0, "x:y*z|w\"<>;\\^`", "xyzw"},
        {UIInput::None, 5, "", 0, "abcdef", "abcde"},
        {UIInput::None, 5, "abcde", 2, "x", "abcde"},
        {UIInput::None, 0, "", 0, "ab\bc", "ac"},
        {UIInput::None, 0, "", 0, "\b\bab", "ab"},
    };
    for (const Case& c : cases)
    {
        Ref<UIInput> field = MakeField();
        field->validation = c.validation;
        field->characterLimit = c.limit;
        // The start text and both ends of the selection are written straight into the fields, so
        // the insertion begins at the caret of the case with nothing selected.
        field->storedValue = Text(c.start);
        field->selectionStartIndex = c.caret;
        field->selectionEndIndex = c.caret;
        // Taken just before the insertion, so the check counts its events alone. One event is
        // expected however many characters are typed, even when the limit refuses them and the
        // text stays the same.
        const int32_t before = m_Listener->changes;
        field->Insert(Text(c.typed).Get());
        EXPECT_EQ(c.expected, Value()) << c.typed;
        EXPECT_EQ(before + 1, m_Listener->changes) << "one change per insertion: " << c.typed;
    }
}

TEST_F(UIInputTest, WholeTextValidationOfNamesAndTheLimit)
{
    Ref<UIInput> field = MakeField();
    field->validation = UIInput::Name;
    // The words get a capital and then small letters, the two spaces shrink to one, and the n
    // after the apostrophe stays small.
    EXPECT_EQ("John O'neil", Utf8(field->ValidateText(Text("jOHN  o'neil").Get()).Get()));
    EXPECT_EQ("", Utf8(field->ValidateText(nullptr).Get()));
    field->validation = UIInput::None;
    // The limit holds even when no validation rule is chosen: "abcdef" is cut to "abc".
    field->characterLimit = 3;
    EXPECT_EQ("abc", Utf8(field->ValidateText(Text("abcdef").Get()).Get()));
    // A disabled field validates nothing.
    field->validation = UIInput::Integer;
    // An enabled Integer field would refuse the x; the disabled one hands it back unchanged.
    field->SetEnabled(false);
    EXPECT_EQ(u'x', field->ValidateChar(Text("").Get(), 0, u'x'));
}

TEST_F(UIInputTest, TheValueSetterSavesOnlyAfterStartAndOnlyChanges)
{
    Ref<UIInput> field = MakeField();
    field->savedAs = Text(kSavedKey);
    // Before Start the setter already changes the value and fires the event, but leaves the
    // preferences alone.
    field->SetValue(Text("early").Get());
    EXPECT_FALSE(HasSaved()) << "not saved before Start";
    EXPECT_EQ(1, m_Listener->changes);
    EXPECT_EQ("early", m_Listener->lastSeen);
    field->Start();
    field->SetValue(Text("later").Get());
    EXPECT_EQ("later", Saved());
    const int32_t changes = m_Listener->changes;
    // Deletes what the setter has just saved, so that a save by the second, equal text would show
    // up as a key that exists again.
    VornaEngine::PlayerPrefs::DeleteKey(Text(kSavedKey).Get());
    field->SetValue(Text("later").Get());
    EXPECT_EQ(changes, m_Listener->changes) << "the same text fires nothing";
    EXPECT_FALSE(HasSaved()) << "and saves nothing";
    // Saves a value first, so the empty text that follows has a key to delete.
    field->SetValue(Text("x").Get());
    field->SetValue(Text("").Get());
    EXPECT_FALSE(HasSaved()) << "the empty text deletes the key";
    EXPECT_EQ("Name", Shown()) << "an empty unselected field shows its default text";
}

TEST_F(UIInputTest, StartLoadsTheSavedValueAndUnescapesTheStoredText)
{
    VornaEngine::PlayerPrefs::SetStringChecked(Text(kSavedKey).Get(), Text("Rider").Get());
    Ref<UIInput> field = MakeField();
    field->savedAs = Text(kSavedKey);
    // Loading counts as a change, so the listener hears of it once although no test code sets a
    // value.
    field->Start();
    EXPECT_EQ("Rider", Value());
    EXPECT_EQ("Rider", Shown());
    EXPECT_EQ(1, m_Listener->changes);

    Ref<UIInput> plain = MakeField();
    // In memory this holds a backslash followed by an n, two characters, which Start turns into
    // one line feed.
    plain->storedValue = Text("two\\nlines");
    plain->Start();
    EXPECT_EQ("two\nlines", Value());
}

TEST_F(UIInputTest, APasswordFieldNeverKeepsItsTextInThePreferences)
{
    VornaEngine::PlayerPrefs::SetStringChecked(Text(kSavedKey).Get(), Text("old secret").Get());
    Ref<UIInput> field = MakeField();
    field->inputType = UIInput::Password;
    field->savedAs = Text(kSavedKey);
    field->Start();
    EXPECT_EQ("", Value()) << "nothing is loaded";
    // Tries three ways of saving, by the setter, by a submit and by a direct SaveValue. The old
    // entry must survive all three, neither overwritten nor deleted.
    field->SetValue(Text("hunter2").Get());
    field->DoSubmit();
    field->SaveValue();
    EXPECT_EQ("old secret", Saved()) << "nothing is written";
}

TEST_F(UIInputTest, SelectingTheFieldGivesTextInputTheFocusAndTypingReplacesOrAppends)
{
    for (const bool selectAll : {true, false})
    {
        Ref<UIInput> field = MakeField();
        field->selectAllTextOnFocus = selectAll;
        field->Start();
        field->SetValue(Text("ab").Get());
        Focus(*field);
        EXPECT_TRUE(UICamera::GetTextInputFocused());
        EXPECT_TRUE(field->GetIsSelected());
        // With all of "ab" selected the typed text replaces it and leaves "cd"; without the
        // selection the caret stands at the end and the result is "abcd".
        Type(*field, "cd");
        EXPECT_EQ(selectAll ? "cd" : "abcd", Value());
        EXPECT_EQ(selectAll ? "cd" : "abcd", Shown());
        field->RemoveFocus();
        EXPECT_FALSE(UICamera::GetTextInputFocused());
        EXPECT_FALSE(field->GetIsSelected());
    }
}

TEST_F(UIInputTest, ReturnSubmitsOrBreaksTheLineByModeAndControl)
{
    struct Case
    {
        bool multiLine;
        int32_t mode;
        bool control;
        int32_t key;
        bool submits;
    };
    // On a one-line field Return submits with or without Control. On a multi-line field in Default
    // mode Return breaks the line and Control+Return submits; Submit mode swaps the two. The case
    // with keypad Enter submits on a one-line field. Where no submit is expected, the value must
    // become "ab" with a line feed at its end.
    const Case cases[] = {
        {false, UIInput::Default, false, UICamera::kKeyReturn, true},
        {false, UIInput::Default, true, UICamera::kKeyReturn, true},
        {true, UIInput::Default, false, UICamera::kKeyReturn, false},
        {true, UIInput::Default, true, UICamera::kKeyReturn, true},
        {true, UIInput::Submit, false, UICamera::kKeyReturn, true},
        {true, UIInput::Submit, true, UICamera::kKeyReturn, false},
        {false, UIInput::Default, false, UICamera::kKeypadEnter, true},
    };
    for (const Case& c : cases)
    {
        Ref<UIInput> field = MakeField();
        // 0 sets no limit on the lines, which makes the field multi-line; 1 makes it one-line.
        field->label->SetMaxLineCount(c.multiLine ? 0 : 1);
        field->onReturnKey = c.mode;
        field->savedAs = Text(kSavedKey);
        field->selectAllTextOnFocus = false;
        field->Start();
        field->SetValue(Text("ab").Get());
        // The setter has just saved "ab" under this key. Without the deletion the check that a
        // submit saves would pass even if nothing was submitted.
        VornaEngine::PlayerPrefs::DeleteKey(Text(kSavedKey).Get());
        Focus(*field);
        SetKey(306, c.control);
        ScriptKeysAndAxes();
        // Set after Focus, because the frames that Focus runs would clear it.
        m_KeysDown = {c.key};
        Step(*field);
        SetKey(306, false);
        // The hook is static, so it is taken out before the next case makes and focuses its own
        // field.
        UICamera::isKeyDown = nullptr;
        EXPECT_EQ(c.submits ? 1 : 0, m_Listener->submits) << c.multiLine << c.mode << c.control << c.key;
        EXPECT_EQ(c.submits ? "ab" : "ab\n", Value()) << c.multiLine << c.mode << c.control << c.key;
        EXPECT_EQ(c.submits, Saved() == "ab") << "a submit saves";
        // The next case starts a field with the same key, which would load this "ab" and fire a
        // change.
        VornaEngine::PlayerPrefs::DeleteKey(Text(kSavedKey).Get());
        field->RemoveFocus();
    }
}

TEST_F(UIInputTest, KeypadEnterSubmitsOnlyForReturnAsTheSubmitKey)
{
    Ref<UIInput> field = MakeField();
    // With another key as the submit key, keypad Enter must no longer submit, and the key set here
    // must.
    m_EventCamera->submitKey0 = 32;
    field->Start();
    Focus(*field);
    ScriptKeysAndAxes();
    m_KeysDown = {UICamera::kKeypadEnter};
    Step(*field);
    EXPECT_EQ(0, m_Listener->submits);
    // Filled again because the Step before has cleared the list.
    m_KeysDown = {32};
    Step(*field);
    UICamera::isKeyDown = nullptr;
    EXPECT_EQ(1, m_Listener->submits);
}

TEST_F(UIInputTest, TheCancelKeyAndTabRemoveTheFocus)
{
    for (const int32_t key : {UICamera::kKeyEscape, UIInput::kKeyTab})
    {
        Ref<UIInput> field = MakeField();
        field->Start();
        Focus(*field);
        Step(*field);
        // Calls the handler directly instead of scripting a key press. The listener is new for
        // each field, so the count of submits below belongs to this key alone.
        field->OnKey(key);
        EXPECT_FALSE(field->GetIsSelected()) << key;
        EXPECT_EQ(0, m_Listener->submits);
    }
}

TEST_F(UIInputTest, ASecondFieldSubmittedInsideTheFirstsCallbacksOnlySaves)
{
    Ref<UIInput> second = MakeField();
    // The next MakeField replaces m_Listener, so the second field's listener is kept here to show
    // that it was not called.
    Ref<FieldListener> secondListener = m_Listener;
    second->savedAs = Text(kSavedKey);
    second->Start();
    second->SetValue(Text("two").Get());
    // Removes what the setter saved, so the "two" found at the end must come from the nested
    // submit.
    VornaEngine::PlayerPrefs::DeleteKey(Text(kSavedKey).Get());
    Ref<UIInput> first = MakeField();
    first->Start();
    // The first field's submit calls Submitted, which submits the second field while
    // UIInput::current is still the first. The second then skips its own callbacks but still saves
    // its value.
    m_Listener->other = second;
    first->DoSubmit();
    EXPECT_EQ(1, m_Listener->submits);
    EXPECT_EQ(0, secondListener->submits);
    EXPECT_EQ("two", Saved());
}

TEST_F(UIInputTest, TheOnScreenKeyboardSubmitsWhenDoneAndOnlyDeselectsWhenCancelled)
{
    UIInput::platformOverride = 8;
    for (const bool cancel : {false, true})
    {
        VornaEngine::PlayerPrefs::DeleteKey(Text(kSavedKey).Get());
        // The first pass leaves the keyboard done and inactive, and the count of openings would
        // carry over as well.
        s_Keyboard = UIInputTests::FieldKeyboard{};
        Ref<UIInput> field = MakeField();
        field->savedAs = Text(kSavedKey);
        field->Start();
        field->SetValue(Text("ab").Get());
        // Clears the save made by the setter, so the checks below see what typing and submitting
        // save by themselves.
        VornaEngine::PlayerPrefs::DeleteKey(Text(kSavedKey).Get());
        Focus(*field);
        ASSERT_EQ(1, s_Keyboard.opens);
        EXPECT_EQ("ab", s_Keyboard.openedWith);
        EXPECT_EQ("Name", s_Keyboard.placeholder);
        Step(*field);
        // Plays the user typing on the keyboard; the field has to take the text over in the next
        // Step.
        s_Keyboard.text = "abc";
        Step(*field);
        EXPECT_EQ("abc", Value()) << "the field follows the keyboard";
        EXPECT_FALSE(HasSaved()) << "typing saves nothing before submit";
        // Both endings make the keyboard inactive, and these two flags alone tell them apart. Done
        // submits and saves "abc"; cancelled submits nothing and leaves the key unset, and in both
        // cases the field is deselected.
        s_Keyboard.done = !cancel;
        s_Keyboard.canceled = cancel;
        s_Keyboard.active = false;
        Step(*field);
        EXPECT_FALSE(field->GetIsSelected());
        EXPECT_EQ(cancel ? 0 : 1, m_Listener->submits);
        EXPECT_EQ(cancel ? "" : "abc", Saved());
    }
}

TEST_F(UIInputTest, AHiddenInputKeyboardHoldsTheSentinel)
{
    UIInput::platformOverride = 8;
    Ref<UIInput> field = MakeField();
    field->hideInput = true;
    field->selectAllTextOnFocus = false;
    field->Start();
    field->SetValue(Text("x").Get());
    Focus(*field);
    // The keyboard is opened with this single character in place of the field's own text "x".
    const std::string sentinel(1, char(UIInput::kHiddenInputSentinel));
    EXPECT_EQ(sentinel, s_Keyboard.openedWith);
    EXPECT_TRUE(s_Keyboard.inputHidden);
    Step(*field);
    // The characters after the sentinel are added to the value, so "x" becomes "xab", and the
    // keyboard is set back to the bare sentinel, ready for the next input.
    s_Keyboard.text = sentinel + "ab";
    Step(*field);
    EXPECT_EQ("xab", Value());
    EXPECT_EQ(sentinel, s_Keyboard.text);
    // An empty keyboard means the user has deleted the sentinel. It is there so that a backspace
    // has something to remove and can be noticed.
    s_Keyboard.text = "";
    Step(*field);
    EXPECT_EQ("xa", Value()) << "deleting the sentinel is one backspace";
    EXPECT_EQ(sentinel, s_Keyboard.text);
}

TEST_F(UIInputTest, PasswordsShowMasks)
{
    for (const bool asterisk : {true, false})
    {
        Ref<UIInput> field = MakeField(400, asterisk);
        field->inputType = UIInput::Password;
        field->Start();
        field->SetValue(Text("abcd").Get());
        // One mask for each of the four characters: asterisks when the font has that glyph,
        // bullets when it lacks it.
        EXPECT_EQ(asterisk ? "****" : "\u2022\u2022\u2022\u2022", Shown());
    }
}

TEST_F(UIInputTest, TheCompositionStandsAtTheCaret)
{
    Ref<UIInput> field = MakeField();
    field->selectAllTextOnFocus = false;
    field->Start();
    field->SetValue(Text("abcd").Get());
    Focus(*field);
    // Both ends of the selection are put at 2, so nothing is selected and the composition is shown
    // between "ab" and "cd".
    field->SetCursorPosition(2);
    field->SetSelectionStart(2);
    m_Input.SetCompositionString("ka");
    Step(*field);
    EXPECT_EQ("abkacd", Shown());
    // 6 is the four characters of the value plus the two of the composition, not the caret's 2
    // plus two. The value itself stays "abcd", since a composition is not yet part of it.
    EXPECT_EQ(6, field->selectionEndIndex);
    EXPECT_EQ("abcd", Value());
}

TEST_F(UIInputTest, AOneLineClampedLabelScrollsToKeepTheCaretShown)
{
    // At 10 pixels a character, a width of 50 shows five characters.
    Ref<UIInput> field = MakeField(50);
    field->label->SetOverflowMethod(UILabel::TrimContent);
    field->selectAllTextOnFocus = false;
    field->Start();
    Focus(*field);
    Type(*field, "abcdefgh");
    // Eight characters are typed and the last five fit, so drawing starts at index 3. The label
    // turns to the right so that the caret at the end stays in view.
    EXPECT_EQ("defgh", Shown()) << "the end shows";
    EXPECT_EQ(3, UIInput::drawStart);
    EXPECT_EQ(XeloText::Right, field->label->GetAlignment());
    // Moving the caret to the start scrolls back to index 0 and turns the label to the left again.
    field->SetCursorPosition(0);
    EXPECT_EQ(0, UIInput::drawStart);
    EXPECT_EQ(XeloText::Left, field->label->GetAlignment());
    EXPECT_EQ("abcdefgh", Shown().substr(0, 8));
    // "ab" fits into the label, so nothing is scrolled and the alignment the field recorded from
    // its label comes back.
    field->SetValue(Text("ab").Get());
    EXPECT_EQ("ab", Shown());
    EXPECT_EQ(XeloText::Left, field->label->GetAlignment()) << "the recorded alignment";
}

TEST_F(UIInputTest, TheOldTabTargetBecomesKeyNavigationThatTabFollows)
{
    Ref<UIWidget> next = MakeButton("next", 200, 300, 100, 20);
    next->GetGameObject()->AddComponentOfType<UIKeyNavigation>()->Start();
    Ref<UIInput> field = MakeField();
    // Start moves this target into the downTarget of a key navigation component on the field's
    // object and clears selectOnTab, which the next checks confirm.
    field->selectOnTab = next->GetGameObject();
    field->Start();
    EXPECT_EQ(nullptr, field->selectOnTab.Get());
    Ref<UIKeyNavigation> navigation = field->GetComponent<UIKeyNavigation>();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(navigation.Get()));
    EXPECT_EQ(next->GetGameObject().Get(), navigation->downTarget.Get());
    // Started by hand, as the target's navigation was above, before Tab is sent.
    navigation->Start();
    Focus(*field);
    field->OnKey(UIInput::kKeyTab);
    EXPECT_FALSE(field->GetIsSelected());
    EXPECT_EQ(next->GetGameObject().Get(), UICamera::GetHoveredObject().Get()) << "Tab walks to the down target";
}

TEST_F(UIInputTest, TheCaretAndHighlightOverlayTheLabelAndTheCaretBlinks)
{
    Ref<UIInput> field = MakeField();
    field->Start();
    EXPECT_FALSE(field->GetCaret()) << "nothing is drawn before the focus";
    Focus(*field);
    EXPECT_EQ("", Shown()) << "a selected empty field shows no default text";
    ASSERT_TRUE(field->GetCaret());
    EXPECT_TRUE(field->GetCaret()->GetEnabled());
    EXPECT_TRUE(field->GetCaret()->GetHasGeometry());
    EXPECT_FALSE(field->highlight) << "no selection, no highlight";
    // The caret's object is a direct child of the label's object, and its greater depth draws it
    // over the text.
    EXPECT_EQ(field->label->GetGameObject().Get(), field->GetCaret()->GetTransform()->GetParent()->GetGameObject().Get());
    EXPECT_GT(field->GetCaret()->GetDepth(), field->label->GetDepth());

    field->RemoveFocus();

    // Focused with its text selected, the highlight comes first and the caret above it.
    field = MakeField();
    // The default of selecting all text on focus is left on here, so focusing "ab" gives a
    // selection and with it a highlight.
    field->Start();
    field->SetValue(Text("ab").Get());
    Focus(*field);
    ASSERT_TRUE(field->highlight);
    ASSERT_TRUE(field->GetCaret());
    EXPECT_TRUE(field->highlight->GetEnabled());
    EXPECT_TRUE(field->highlight->GetHasGeometry());
    EXPECT_GT(field->GetCaret()->GetDepth(), field->highlight->GetDepth()) << "the caret lies above the highlight";
    EXPECT_EQ(field->GetCaret()->GetMainTexture().Get(), field->highlight->GetMainTexture().Get()) << "one blank texture";

    // The caret toggles every half second of unscaled time.
    const float shownAt = field->nextBlink;
    // nextBlink holds the time of the next toggle. 0.01 past it the caret goes off and the next
    // toggle is due half a second later, at about 0.51, so the step at 0.52 turns it on again.
    UIToolkitUITest::SetTestClock(shownAt + 0.01f, shownAt + 0.01f, 0.0f, 0.0f);
    Step(*field);
    EXPECT_FALSE(field->GetCaret()->GetEnabled());
    UIToolkitUITest::SetTestClock(shownAt + 0.52f, shownAt + 0.52f, 0.0f, 0.0f);
    Step(*field);
    EXPECT_TRUE(field->GetCaret()->GetEnabled());

    field->RemoveFocus();
    EXPECT_FALSE(field->GetCaret()->GetEnabled());
    EXPECT_FALSE(field->highlight->GetEnabled());
    EXPECT_FALSE(field->blankTexture) << "deselection lets the texture go";
    // Well past another toggle, so a caret still blinking without the focus would show here.
    UIToolkitUITest::SetTestClock(shownAt + 2.0f, shownAt + 2.0f, 0.0f, 0.0f);
    Step(*field);
    EXPECT_FALSE(field->GetCaret()->GetEnabled()) << "no blink once deselected";
}

TEST_F(UIInputTest, NoOverlayWhileTheKeyboardShowsTheText)
{
    UIInput::platformOverride = 8;
    Ref<UIInput> field = MakeField();
    field->Start();
    Focus(*field);
    // The keyboard was opened, so it shows the text being edited and the field makes no caret of
    // its own.
    EXPECT_EQ(1, s_Keyboard.opens);
    EXPECT_FALSE(field->GetCaret());
}

TEST_F(UIInputTest, APressPlacesTheCaretAndShiftExtendsTheSelection)
{
    Ref<UIInput> field = MakeField();
    // With the pivot at the left, the position is that of the label's left edge. World x -400 is
    // screen x 0, and y 100 - 300 = -200 is the screen row 100 that the presses use.
    field->label->SetPivot(UIWidget::Pivot::Left);
    field->label->GetTransform()->SetPosition(VornaEngine::Vector3{-400.0f, 100.0f - 300.0f, 0.0f});
    field->selectAllTextOnFocus = false;
    field->Start();
    field->SetValue(Text("abcdefgh").Get());
    Focus(*field);
    // Press and release get a frame each, so that the event camera sees both changes of the
    // button.
    const auto press = [&](float x) {
        MouseMove(x, 100.0f);
        MouseButton(0, true);
        Frame();
        MouseButton(0, false);
        Frame();
    };
    // The label starts at screen x 0 and every character is 10 pixels wide.
    press(31.0f);
    EXPECT_EQ(3, field->selectionEndIndex);
    EXPECT_EQ(3, field->selectionStartIndex) << "a plain press only moves the caret";
    SetKey(UICamera::kKeyLeftShift, true);
    press(61.0f);
    SetKey(UICamera::kKeyLeftShift, false);
    EXPECT_EQ(6, field->selectionEndIndex);
    EXPECT_EQ(3, field->selectionStartIndex) << "Shift keeps the anchor";
    EXPECT_EQ("def", Utf8(field->GetSelection().Get()));
}

TEST_F(UIInputTest, AJustifiedLabelIsLeftAlignedAndAFieldWithoutALabelStillEdits)
{
    Ref<UIInput> field = MakeField();
    field->label->SetAlignment(XeloText::Justified);
    // Start is not called here: asking for the default text is what makes the field set itself up,
    // and that changes the label's alignment from justified to left and records it.
    EXPECT_EQ("Name", Utf8(field->GetDefaultText().Get()));
    EXPECT_EQ(XeloText::Left, field->label->GetAlignment());
    EXPECT_EQ(XeloText::Left, field->labelAlignment);

    // Insert and DoBackspace must work on the value with no label to update. needsInit stays true,
    // so the set-up can still happen once a label is given.
    Ref<UIInput> bare = MakeObject("bare")->AddComponentOfType<UIInput>();
    bare->Insert(Text("abc").Get());
    bare->DoBackspace();
    EXPECT_EQ("ab", Utf8(bare->GetValue().Get()));
    EXPECT_TRUE(bare->needsInit) << "Init waits for a label";
}
}
