#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Internal/XeloDebug.h"

TEST(XeloDebug, OutsidePlayModeALineGoesToTheEngineLogOnly)
{
    XeloDebug::Log(System::String::New("not kept").Get());
    Managed::Ref<System::Array> objects = System::Array::NewOf<System::Object>(2);
    objects->SetRef(0, System::String::New("a").Get());
    objects->SetRef(1, System::String::New("b").Get());
    XeloDebug::LogObjects(objects.Get());
    EXPECT_EQ(XeloDebug::GetLines().GetCount(), 0);
    EXPECT_EQ(XeloDebug::GetInstance(), nullptr);
    XeloDebug::SetDebugRaycast(true);
    EXPECT_TRUE(XeloDebug::GetDebugRaycast());
    EXPECT_EQ(XeloDebug::GetInstance(), nullptr);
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
