#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/UIToolkit/Internal/UIToolkitTestEnvironment.h"
#include "UIToolkit/Internal/XeloDebug.h"

namespace
{
// Plays for the test's duration and leaves no lines or host behind.
class XeloDebugInPlay : public testing::Test
{
protected:
    void SetUp() override
    {
        SetUIToolkitTestPlaying(true);
        XeloDebug::Clear();
    }
    void TearDown() override
    {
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
    XeloDebug::SetDebugRaycast(true);
    EXPECT_TRUE(XeloDebug::GetDebugRaycast());
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(XeloDebug::GetInstance()));
    XeloDebug::SetDebugRaycast(false);
}

TEST(XeloDebug, AMissingObjectInALoggedListIsANullReference)
{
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
    EXPECT_EQ(lines[20]->ToUTF8(), "a, b");
    EXPECT_EQ(XeloDebug::GetInstance(), host);
}

TEST_F(XeloDebugInPlay, SwitchingRaycastDebuggingOnTwiceMakesOneHost)
{
    XeloDebug::SetDebugRaycast(true);
    XeloDebug* host = XeloDebug::GetInstance();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(host));
    XeloDebug::SetDebugRaycast(true);
    EXPECT_EQ(XeloDebug::GetInstance(), host);
    EXPECT_EQ(XeloDebug::GetLines().GetCount(), 0);
}
