// The on-screen log: kept lines, the host object and, while raycast debugging, the event camera's state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/UIToolkit/Internal/UIToolkitTestEnvironment.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/XeloDebug.h"

namespace
{
// Plays for the test's duration and leaves no lines or host behind.
class XeloDebugInPlay : public testing::Test
{
protected:
    // The kept lines are shared static state, so they are cleared before the test as well as after
    // it.
    void SetUp() override
    {
        SetUIToolkitTestPlaying(true);
        XeloDebug::Clear();
    }
    // The host is destroyed if the test made one, then the lines and the raycast switch are reset.
    // The play flag is lowered last, so the cleanup runs in the same mode as the test.
    void TearDown() override
    {
        // OperatorBool decides whether a host exists, as it does in the tests, and it also accepts
        // the null instance of a test that made none.
        if (XeloDebug* host = XeloDebug::GetInstance(); VornaEngine::Object::OperatorBool(host))
            VornaEngine::Object::DestroyImmediate(host->GetGameObject().Get(), false);
        XeloDebug::Clear();
        XeloDebug::SetDebugRaycast(false);
        SetUIToolkitTestPlaying(false);
    }
};
}

TEST(XeloDebug, OutsidePlayModeALineGoesToTheEngineLogOnly)
{
    XeloDebug::Log(System::String::New("not kept").Get());
    Managed::Ref<System::Array> objects = System::Array::NewOf<System::Object>(2);
    objects->SetRef(0, System::String::New("a").Get());
    objects->SetRef(1, System::String::New("b").Get());
    XeloDebug::LogObjects(objects.Get());
    EXPECT_EQ(XeloDebug::GetLines().GetCount(), 0);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(XeloDebug::GetInstance()));
    // Outside play mode the switch is remembered but creates no host.
    XeloDebug::SetDebugRaycast(true);
    EXPECT_TRUE(XeloDebug::GetDebugRaycast());
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(XeloDebug::GetInstance()));
    XeloDebug::SetDebugRaycast(false);
}

// Runs outside play mode, which shows that the objects are turned into text, and the error raised,
// even when no line would be kept.
TEST(XeloDebug, AMissingObjectInALoggedListIsANullReference)
{
    // Slot 1 is left unset and so holds null.
    Managed::Ref<System::Array> objects = System::Array::NewOf<System::Object>(2);
    objects->SetRef(0, System::String::New("a").Get());
    bool raised = false;
    try
    {
        XeloDebug::LogObjects(objects.Get());
    }
    catch (const Managed::Thrown<System::NullReferenceException>&)
    {
        raised = true;
    }
    EXPECT_TRUE(raised);
}

TEST_F(XeloDebugInPlay, KeepsTheLastTwentyOneLinesOnOneHost)
{
    for (int i = 0; i < 25; ++i)
        XeloDebug::Log(System::String::New(("line " + std::to_string(i)).c_str()).Get());
    // A reference to the live list, not a copy: the check after LogObjects reads the new line
    // through it.
    auto& lines = XeloDebug::GetLines();
    ASSERT_EQ(lines.GetCount(), 21);
    EXPECT_EQ(lines[0]->ToUTF8(), "line 4");
    EXPECT_EQ(lines[20]->ToUTF8(), "line 24");
    XeloDebug* host = XeloDebug::GetInstance();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(host));
    EXPECT_EQ(host->GetGameObject()->GetName()->ToUTF8(), "_XeloDebug");

    Managed::Ref<System::Array> objects = System::Array::NewOf<System::Object>(2);
    objects->SetRef(0, System::String::New("a").Get());
    objects->SetRef(1, System::String::New("b").Get());
    XeloDebug::LogObjects(objects.Get());
    // The list was full, so adding this line dropped the oldest one; otherwise it would stand at
    // index 21.
    EXPECT_EQ(lines[20]->ToUTF8(), "a, b");
    EXPECT_EQ(XeloDebug::GetInstance(), host);
}

// The second switch must find the existing host. Switching alone adds no kept line.
TEST_F(XeloDebugInPlay, SwitchingRaycastDebuggingOnTwiceMakesOneHost)
{
    XeloDebug::SetDebugRaycast(true);
    XeloDebug* host = XeloDebug::GetInstance();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(host));
    XeloDebug::SetDebugRaycast(true);
    EXPECT_EQ(XeloDebug::GetInstance(), host);
    EXPECT_EQ(XeloDebug::GetLines().GetCount(), 0);
}

TEST_F(XeloDebugInPlay, WhileRaycastDebuggingTheEventCamerasStateComesBeforeTheLoggedLines)
{
    XeloDebug::Log(System::String::New("kept").Get());
    // Asks for the overlay afresh on each call and copies it into standard strings, so that the
    // result before the switch can be compared with the result after it.
    auto texts = [] {
        std::vector<std::string> result;
        Managed::Ref<System::Collections::Generic::List<Managed::Ref<System::String>>> lines = XeloDebug::OverlayLines();
        for (Managed::Ref<System::String>& line : *lines)
            result.push_back(line->ToUTF8().c_str());
        return result;
    };
    // With raycast debugging off, the overlay holds the kept lines alone.
    EXPECT_EQ(std::vector<std::string>{"kept"}, texts());

    Managed::Ref<VornaEngine::GameObject> menu = Managed::New<VornaEngine::GameObject>();
    menu->ConstructNamed(System::String::New("menu").Get());
    Managed::Ref<VornaEngine::GameObject> play = Managed::New<VornaEngine::GameObject>();
    play->ConstructNamed(System::String::New("play").Get());
    // The parent link is what gives the hovered object its two-part path, with the names joined by
    // a backslash.
    play->GetTransform()->SetParent(menu->GetTransform().Get(), false);
    UICamera::SetHoveredObject(play.Get());
    UICamera::SetCurrentScheme(UICamera::Controller);
    XeloDebug::SetDebugRaycast(true);
    // Five state lines come first, then the kept one. The selection and the navigation target are
    // unset and read as Null.
    const std::vector<std::string> expected = {"Scheme: Controller",      "Hovered: menu\\play", "Selected: Null",
                                               "Navigation target: Null", "Active touches: 0",   "kept"};
    EXPECT_EQ(expected, texts());
    // The hovered object and the scheme are static state of UICamera that the fixture does not
    // restore. The reference is dropped before the objects are destroyed, so the camera is not
    // left pointing at one of them.
    UICamera::SetHoveredObject(nullptr);
    UICamera::SetCurrentScheme(UICamera::Mouse);
    VornaEngine::Object::DestroyImmediate(menu.Get(), false);
}
