/*
 * Drives the scripting keyboard class against a fake platform keyboard that records what it
 * receives. The fixture clears the record and installs the fake's function table before each test,
 * then removes it afterwards. Calls on a keyboard object reach the table while its native request
 * exists; after Destroy, getters answer empty or false and setters do nothing. The tests outside
 * the fixture run with no table installed.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/ScriptBindings/ScriptKeyboardServices.h"
#include "ScriptingAPI/Core/TouchScreenKeyboard.h"

using VornaEngine::TouchScreenKeyboard;

namespace
{
// A keyboard that records what the internal calls hand it and answers as an open one.
struct RecordingKeyboard
{
    // The starting values 99 and -1 are ones that no test passes, so a field that was never
    // written cannot be mistaken for a recorded argument.
    uint32_t type = 99;
    int32_t autocorrection = -1, multiline = -1, secure = -1, alert = -1;
    std::string text, placeholder;
    int opens = 0, shows = 0, hides = 0, textSets = 0;
};
// Global because the table holds plain function pointers: a lambda that captured an object could
// not convert to one.
RecordingKeyboard s_Recorded;

// Filled by position, so the entries must keep the order of the struct's members. The three state
// queries all answer true, which makes a false result in a test come from the keyboard class
// itself.
const ScriptKeyboardServices kRecordingKeyboard = {
    [](uint32_t type, int32_t autocorrection, int32_t multiline, int32_t secure, int32_t alert, const char* text, const char* placeholder) {
        s_Recorded.type = type;
        s_Recorded.autocorrection = autocorrection;
        s_Recorded.multiline = multiline;
        s_Recorded.secure = secure;
        s_Recorded.alert = alert;
        // Copies the characters, so the record does not depend on the caller's buffer after the
        // call returns.
        s_Recorded.text = text;
        s_Recorded.placeholder = placeholder;
        ++s_Recorded.opens;
    },
    []() { ++s_Recorded.shows; },
    []() { ++s_Recorded.hides; },
    [](const char* text) {
        s_Recorded.text = text;
        ++s_Recorded.textSets;
    },
    []() { return s_Recorded.text; },
    []() { return true; },
    []() { return true; },
    []() { return true; },
    nullptr,
};

class TouchScreenKeyboardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Recorded = RecordingKeyboard {};
        // The table is passed by address and has static lifetime, so it outlasts each test.
        SetScriptKeyboardServices(&kRecordingKeyboard);
    }
    void TearDown() override { SetScriptKeyboardServices(nullptr); }
};

TEST_F(TouchScreenKeyboardTest, OpenShortOpensAPlainKeyboardWithAnEmptyPlaceholder)
{
    Managed::Ref<TouchScreenKeyboard> keyboard = TouchScreenKeyboard::OpenShort(System::String::New("hi").Get(), 7, true, true);
    EXPECT_EQ(1, s_Recorded.opens);
    EXPECT_EQ(7u, s_Recorded.type);
    EXPECT_EQ(1, s_Recorded.autocorrection);
    // The two flags given arrive as 1; secure and alert, which this short form does not take,
    // arrive as 0.
    EXPECT_EQ(1, s_Recorded.multiline);
    EXPECT_EQ(0, s_Recorded.secure);
    EXPECT_EQ(0, s_Recorded.alert);
    EXPECT_EQ("hi", s_Recorded.text);
    EXPECT_EQ("", s_Recorded.placeholder);
    EXPECT_NE(nullptr, keyboard->GetNativePtr());
    EXPECT_EQ("hi", keyboard->GetText()->ToUTF8());
    EXPECT_TRUE(keyboard->GetActive());
    EXPECT_TRUE(keyboard->GetDone());
    keyboard->Destroy();
}

TEST_F(TouchScreenKeyboardTest, WithoutItsRequestAKeyboardAnswersEmptyAndFalse)
{
    Managed::Ref<TouchScreenKeyboard> keyboard =
        TouchScreenKeyboard::CreateAndOpen(System::String::New("x").Get(), 0, false, false, true, true, System::String::New("p").Get());
    // The flags are the reverse of those in the short form's test, so arguments passed in the
    // wrong order would be noticed.
    EXPECT_EQ(0, s_Recorded.autocorrection);
    EXPECT_EQ(1, s_Recorded.secure);
    EXPECT_EQ(1, s_Recorded.alert);
    EXPECT_EQ("p", s_Recorded.placeholder);
    keyboard->Destroy();
    // A second Destroy must be harmless; the native pointer is null from the first one on.
    keyboard->Destroy();
    EXPECT_EQ(nullptr, keyboard->GetNativePtr());
    // The fake still holds "x" and would answer true, so these empty and false results show that
    // it is not asked.
    EXPECT_EQ("", keyboard->GetText()->ToUTF8());
    EXPECT_FALSE(keyboard->GetActive());
    EXPECT_FALSE(keyboard->GetDone());
    EXPECT_FALSE(keyboard->GetWasCanceled());
    keyboard->SetText(System::String::New("y").Get());
    keyboard->SetActive(true);
    keyboard->SetActive(false);
    // Counters still at zero prove that the setters above did not reach the platform keyboard.
    EXPECT_EQ(0, s_Recorded.textSets);
    EXPECT_EQ(0, s_Recorded.shows);
    EXPECT_EQ(0, s_Recorded.hides);
}

TEST_F(TouchScreenKeyboardTest, SettersReachTheShellsKeyboardWhileTheRequestLives)
{
    Managed::Ref<TouchScreenKeyboard> keyboard = TouchScreenKeyboard::OpenWithPlaceholderDefault(nullptr, 4, true, false, true);
    // The null text passed to open reaches the platform as an empty string.
    EXPECT_EQ("", s_Recorded.text);
    keyboard->SetText(System::String::New("42").Get());
    keyboard->SetActive(false);
    keyboard->SetActive(true);
    // The text makes a full round trip: SetText stores it in the record and GetText reads it from
    // there.
    EXPECT_EQ("42", keyboard->GetText()->ToUTF8());
    EXPECT_EQ(1, s_Recorded.hides);
    EXPECT_EQ(1, s_Recorded.shows);
    TouchScreenKeyboard::SetHideInput(true);
    keyboard->Destroy();
}

TEST(TouchScreenKeyboardPlatforms, OnlyTouchPlatformsHaveOne)
{
    for (int32_t code : {8, 11, 21, 23, 26, 30, 31})
        EXPECT_TRUE(TouchScreenKeyboard::IsSupportedOnPlatformCode(code)) << code;
    // 7, 9, 22 and 32 lie right beside accepted codes, so a check by range instead of by exact
    // code would fail here.
    for (int32_t code : {0, 7, 9, 22, 32, -1})
        EXPECT_FALSE(TouchScreenKeyboard::IsSupportedOnPlatformCode(code)) << code;
    EXPECT_TRUE(TouchScreenKeyboard::IsSupportedOnPlatform());
}

TEST(TouchScreenKeyboardPlatforms, WithoutAShellKeyboardNothingIsOpen)
{
    // No table is installed here. Opening still returns an object, but the text given to it is not
    // kept: it reads back empty and the keyboard is inactive.
    Managed::Ref<TouchScreenKeyboard> keyboard = TouchScreenKeyboard::OpenShort(System::String::New("a").Get(), 0, true, false);
    EXPECT_EQ("", keyboard->GetText()->ToUTF8());
    EXPECT_FALSE(keyboard->GetActive());
    keyboard->Destroy();
}
}
