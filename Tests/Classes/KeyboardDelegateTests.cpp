#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Keyboard/KeyboardDelegate.h"
#include "Classes/Keyboard/KeyboardEmoji.h"
#include "Classes/Keyboard/KeyboardHost.h"
#include "Classes/Keyboard/KeyboardInterface.h"
#include "Platform/Shell/ShellHeadlessHost.h"
#include "Platform/Shell/ShellInputLines.h"
#include "Runtime/ScriptBindings/ScriptKeyboardServices.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Classes/ShellAssertionForTests.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/SpacedWordsForTests.h"

namespace
{
// Every case starts without a keyboard controller and leaves none behind.
class KeyboardDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override { KeyboardDelegate::Destroy(); }
    void TearDown() override
    {
        ClearKeyboardRequest();
        KeyboardDelegate::Destroy();
    }

    // The three steps of opening a keyboard, the repaint's included.
    static KeyboardDelegate& Open(uint32_t type, bool multiline, const char* text)
    {
        KeyboardSetParams(type, 1, multiline ? 1 : 0, 0, 0, text, "hint");
        QueueKeyboardShow();
        UpdateKeyboardRequest();
        return *KeyboardDelegate::Existing();
    }

    KeyboardHost m_Host;
};

// An event script's keyboard line: its words after "keyboard".
void KeyboardTestLine(const std::string& text)
{
    ShellKeyboardLine line;
    std::string why;
    ASSERT_TRUE(ParseShellKeyboardLine(SpacedWords(text), line, why)) << why;
    ApplyKeyboardLine(line);
}

TEST_F(KeyboardDelegateTest, QueriesBeforeAnyKeyboardAnswerFalseAndCreateNothing)
{
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    KeyboardShow();
    KeyboardHide();
    EXPECT_EQ(nullptr, KeyboardDelegate::Existing());
}

TEST_F(KeyboardDelegateTest, ASecondInstanceOrInitializeIsReportedAndMakesNothing)
{
    KeyboardDelegate* first = KeyboardDelegate::Create();
    ASSERT_NE(nullptr, first);
    LogRecorderForTests log;
    EXPECT_EQ(nullptr, KeyboardDelegate::Create());
    KeyboardDelegate::Initialize();
    EXPECT_EQ(first, KeyboardDelegate::Instance());
    ASSERT_EQ(2u, log.entries.size());
    const char* const texts[] = {"You can have only one instance of KeyboardDelegate",
                                 "[KeyboardDelegate Initialize] called after creating keyboard"};
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(kLogTypeError, log.entries[i].type);
        EXPECT_TRUE(IsShellAssertionRecord(log.entries[i].message, "Classes/Keyboard/KeyboardDelegate.cpp", texts[i])) << log.entries[i].message;
    }
}

TEST_F(KeyboardDelegateTest, DoneKeepsTheEditedTextAndCancelGivesBackTheInitialOne)
{
    struct Case
    {
        bool multiline;
        const char* finish;
        bool canceled;
        const char* text;
    };
    const Case cases[] = {
        {false, "done", false, "abcd e"},
        {true, "done", false, "abcd e"},
        {false, "cancel", true, "abc"},
        {true, "cancel", true, "abc"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.finish) + (test.multiline ? " multi-line" : " single-line"));
        KeyboardDelegate& keyboard = Open(0, test.multiline, "abc");
        EXPECT_EQ(kKeyboardShown, keyboard.GetVisibleState());
        EXPECT_TRUE(KeyboardIsActive());
        EXPECT_FALSE(KeyboardIsDone());
        KeyboardTestLine("type d eé");
        KeyboardTestLine("backspace");
        EXPECT_EQ("abcd e", keyboard.GetText());
        KeyboardTestLine(test.finish);
        EXPECT_TRUE(KeyboardIsDone());
        EXPECT_EQ(test.canceled, KeyboardWasCanceled());
        EXPECT_EQ(test.text, KeyboardGetText());
        EXPECT_FALSE(KeyboardIsActive());
        EXPECT_EQ(kKeyboardHidden, keyboard.GetVisibleState());
        EXPECT_FALSE(m_Host.IsShown());
        EXPECT_EQ(0.0, keyboard.QueryArea().height);
    }
}

TEST_F(KeyboardDelegateTest, RequestValuesAreMapped)
{
    struct Case
    {
        uint32_t type;
        int32_t autocorrection;
        int32_t alert;
        int64_t platformType;
        int64_t platformCorrection;
        int64_t appearance;
        int64_t capitalization;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1, 0, 2}, {7, 1, 1, 7, 0, 1, 0}, {3, 1, 0, 3, 0, 0, 0},
        {4, 0, 1, 4, 1, 1, 2},
        // An unknown kind opens the default keyboard.
        {8, 1, 0, 0, 0, 0, 2},   {0xFFFFFFFFu, 1, 0, 0, 0, 0, 2},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.type);
        KeyboardSetParams(test.type, test.autocorrection, 0, 1, test.alert, nullptr, "hint");
        const KeyboardEditor& field = KeyboardDelegate::Existing()->GetTextField();
        EXPECT_EQ(test.platformType, field.keyboardType);
        EXPECT_EQ(test.platformCorrection, field.autocorrectionType);
        EXPECT_EQ(test.appearance, field.appearance);
        EXPECT_EQ(test.capitalization, field.autocapitalization);
        EXPECT_TRUE(field.secure);
        EXPECT_EQ("hint", field.placeholder);
        EXPECT_EQ("", KeyboardGetText());
    }
}

TEST_F(KeyboardDelegateTest, HiddenInputNeedsAKeyboardWithAReturnKey)
{
    KeyboardSetInputHidden(true);
    KeyboardDelegate& keyboard = Open(0, false, "");
    EXPECT_TRUE(keyboard.GetEditView().hidden);
    EXPECT_TRUE(keyboard.GetTextField().hidden);
    EXPECT_EQ(9, keyboard.GetTextField().returnKeyType);
    KeyboardTestLine("done");
    KeyboardDelegate& pad = Open(4, false, "");
    EXPECT_FALSE(pad.GetEditView().hidden);
    EXPECT_EQ(0, pad.GetTextField().returnKeyType);
}

TEST_F(KeyboardDelegateTest, EmojiSequencesAreRefused)
{
    struct Case
    {
        const char* text;
        bool emoji;
    };
    const Case cases[] = {
        {"a\u263A", true},      {"1\u20E3", true},       {"plain\u00A0text", false}, {"\U0001F600", true},
        {"\U0001D000", true},   {"\U0001FA00", false},   {"\u00A9", true},           {"\u3299", true},
        {"\xED\xA0\x80", false}, {"\xF0\x9F", false},    {"", false},                {"1\u0301\u20E3", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(test.emoji, KeyboardTextHasEmoji(test.text));
    }
    KeyboardDelegate& keyboard = Open(0, false, "");
    KeyboardTestLine("type a\u263A");
    KeyboardTestLine("type 1\u20E3");
    KeyboardTestLine("type b\u00A0c");
    EXPECT_EQ("b\u00A0c", keyboard.GetText());
}

TEST_F(KeyboardDelegateTest, TheAreaCoversKeyboardAndEditorUntilTheKeyboardLeavesTheScreen)
{
    KeyboardTestLine("frame 0 300 320 180");
    KeyboardDelegate& keyboard = Open(0, false, "");
    const KeyboardRect area = keyboard.QueryArea();
    EXPECT_EQ(260.0, area.y);
    EXPECT_EQ(220.0, area.height);
    EXPECT_EQ(320.0, area.width);
    EXPECT_EQ(320.0 - 154.0, keyboard.GetTextField().frame.width);
    keyboard.KeyboardDidChangeFrame(KeyboardRect {0, 480, 320, 180}, 480.0, 160.0f);
    const KeyboardRect gone = keyboard.QueryArea();
    EXPECT_EQ(0.0, gone.width);
    EXPECT_EQ(0.0, gone.height);
    EXPECT_TRUE(keyboard.GetEditView().hidden);
}

TEST_F(KeyboardDelegateTest, TheMultiLineEditorIsLowerOnDenseScreens)
{
    KeyboardDelegate& keyboard = Open(0, true, "");
    const KeyboardRect frame {0, 300, 320, 180};
    for (float dpi : {326.0f, 300.0f, 163.0f})
    {
        SCOPED_TRACE(dpi);
        keyboard.PositionInput(frame, frame.x, frame.y, dpi);
        const double height = dpi > 300.0f ? 75.0 : 100.0;
        EXPECT_EQ(height, keyboard.GetTextView().frame.height);
        EXPECT_EQ(300.0 - height, keyboard.QueryArea().y);
    }
}

TEST_F(KeyboardDelegateTest, RotationKeepsTheAreaWhenThePlatformHidesTheKeyboard)
{
    KeyboardDelegate& keyboard = Open(0, false, "");
    KeyboardDelegate::StartReorientation();
    keyboard.KeyboardWillHide();
    EXPECT_GT(keyboard.QueryArea().height, 0.0);
    KeyboardDelegate::FinishReorientation();
    keyboard.KeyboardWillHide();
    EXPECT_EQ(0.0, keyboard.QueryArea().height);
}

TEST_F(KeyboardDelegateTest, ANewRequestStaysPendingThroughTheOldKeyboardsHide)
{
    KeyboardDelegate& keyboard = Open(0, false, "");
    KeyboardMarkShowRequested();
    keyboard.KeyboardDidHide();
    EXPECT_EQ(kKeyboardShowRequested, keyboard.GetVisibleState());
    EXPECT_TRUE(KeyboardIsActive());
}

TEST(KeyboardLines, FieldsAreChecked)
{
    struct Case
    {
        const char* words;
        bool valid;
    };
    const Case cases[] = {
        {"type hello world", true}, {"type", false},          {"backspace", true},        {"done extra", false},
        {"cancel", true},           {"frame 0 300 320 180", true}, {"frame 0 300 320", false}, {"frame 0 0 -1 5", false},
        {"frame 0 0 nan 5", false}, {"frame 0 0 1e9 5", false},    {"press", false},           {"type %s%n", true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.words);
        ShellKeyboardLine line;
        std::string why;
        EXPECT_EQ(test.valid, ParseShellKeyboardLine(SpacedWords(test.words), line, why));
        EXPECT_EQ(test.valid, why.empty());
    }
    ShellKeyboardLine line;
    std::string why;
    ASSERT_TRUE(ParseShellKeyboardLine(SpacedWords("type %s%n x"), line, why));
    EXPECT_EQ("%s%n x", line.text);
}

// The event script's keyboard lines reach the keyboard after their tick; a bad one is skipped.
TEST_F(KeyboardDelegateTest, ScriptedKeyboardLinesTypeIntoTheOpenKeyboard)
{
    ShellApplicationCallbacks callbacks {};
    callbacks.keyboard = &ApplyKeyboardLine;
    ShellHeadlessHost host(callbacks, ParseShellEventScript("1 keyboard type hello  world\n1 keyboard frame 0 0 nan 1\n"
                                                            "2 keyboard backspace\n3 keyboard done\n",
                                                            "events"));
    KeyboardDelegate& keyboard = Open(0, false, "");
    host.DeliverEventsForTick(1);
    EXPECT_EQ("hello world", keyboard.GetText());
    host.DeliverEventsForTick(2);
    EXPECT_EQ("hello worl", keyboard.GetText());
    EXPECT_FALSE(KeyboardIsDone());
    host.DeliverEventsForTick(3);
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    EXPECT_FALSE(host.HasPendingEvents());
}
}

TEST_F(KeyboardDelegateTest, ASceneLoadPutsTheOpenKeyboardAway)
{
    InstallKeyboardScriptServices();
    InstallKeyboardScriptServices();
    KeyboardDelegate& keyboard = Open(0, false, "abc");
    EXPECT_TRUE(KeyboardIsActive());
    GetEngineCallbackRegistry().sceneLoadBegins.Invoke();
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_NE(kKeyboardShown, keyboard.GetVisibleState());
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(m_Host.IsShown());
    GetEngineCallbackRegistry().sceneLoadBegins.Unregister(&KeyboardHide);
    SetScriptKeyboardServices(nullptr);
}
