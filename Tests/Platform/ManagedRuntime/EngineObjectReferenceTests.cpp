// The managed engine-object reference (null and destroyed objects compare equal to null,
// the instance ID read through an offset asked once) and by-reference reference parameters.
#include <gtest/gtest.h>

#include <cstdint>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"
#include "Tests/Platform/ManagedRuntime/TestClasses.h"

namespace Tests
{
// (input, out text, ref counter): writes both reference parameters through the caller's slots.
class Describer : public System::Object
{
    VORNA_CLASS(Describer, System::Object)
public:
    static void Describe(int32_t value, Managed::Ref<System::String>& text, Managed::Ref<Node>& node)
    {
        text = System::String::New("value " + std::to_string(value));
        node = nullptr;
    }
};
}

VORNA_CLASS_BEGIN(Tests::Describer, "Tests", "Describer", Tests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Describe);
VORNA_CLASS_END

using Managed::Ref;
using VornaEngine::Object;

namespace
{
Ref<Object> NewReference(void* native)
{
    Ref<Object> reference = Managed::New<Object>();
    reference->SetCachedPtr(native);
    return reference;
}

struct FakeNative
{
    int64_t header = 0;
    int32_t instanceID = 0;
};

int s_OffsetCalls = 0;
int32_t GetOffsetOfInstanceID()
{
    ++s_OffsetCalls;
    return static_cast<int32_t>(offsetof(FakeNative, instanceID));
}
}

TEST(EngineObjectReference, NullAndDestroyedObjectsCompareEqualToNull)
{
    FakeNative first, second;
    Ref<Object> live = NewReference(&first);
    Ref<Object> otherLive = NewReference(&second);
    Ref<Object> destroyed = NewReference(nullptr);
    Ref<Object> otherDestroyed = NewReference(nullptr);
    struct Case
    {
        const Object* a;
        const Object* b;
        bool equal;
    };
    const Case cases[] = {
        {nullptr, nullptr, true},
        {live.Get(), live.Get(), true},
        {live.Get(), otherLive.Get(), false},
        {live.Get(), nullptr, false},
        {nullptr, live.Get(), false},
        {destroyed.Get(), nullptr, true},
        {nullptr, destroyed.Get(), true},
        {destroyed.Get(), otherDestroyed.Get(), false},
        {destroyed.Get(), destroyed.Get(), true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Object::CompareObjects(c.a, c.b), c.equal);
        EXPECT_EQ(Object::OperatorEquals(c.a, c.b), c.equal);
        EXPECT_EQ(Object::OperatorNotEquals(c.a, c.b), !c.equal);
    }
    EXPECT_TRUE(Object::OperatorBool(live.Get()));
    EXPECT_FALSE(Object::OperatorBool(destroyed.Get()));
    EXPECT_FALSE(Object::OperatorBool(nullptr));
    EXPECT_TRUE(Object::IsNativeObjectAlive(live.Get()));
    EXPECT_FALSE(Object::IsNativeObjectAlive(destroyed.Get()));
    EXPECT_THROW(Object::IsNativeObjectAlive(nullptr), Managed::Thrown<System::NullReferenceException>);
}

TEST(EngineObjectReference, EqualityWithAnotherTypeCountsItAsNull)
{
    FakeNative native;
    Ref<Object> live = NewReference(&native);
    Ref<Object> destroyed = NewReference(nullptr);
    Ref<System::String> text = System::String::New("rider");
    EXPECT_TRUE(destroyed->Equals(text.Get()));
    EXPECT_FALSE(live->Equals(text.Get()));
    EXPECT_TRUE(live->Equals(live.Get()));
    EXPECT_TRUE(destroyed->Equals(nullptr));
    // Through the managed method table, as managed callers reach it.
    const Managed::Method* equals = System::Object::StaticClass().FindMethod("Equals", 1);
    ASSERT_NE(equals, nullptr);
    void* arguments[] = {text.Get()};
    System::Object* exception = nullptr;
    Ref<System::Object> result(Managed::Invoke(*equals, destroyed.Get(), arguments, &exception));
    ASSERT_EQ(exception, nullptr);
    EXPECT_TRUE(*static_cast<bool*>(Managed::Unbox(result.Get())));
}

TEST(EngineObjectReference, TheInstanceIDOffsetIsAskedOnce)
{
    Managed::RegisterInternalCall("VornaEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject",
                                  reinterpret_cast<const void*>(&GetOffsetOfInstanceID));
    Object::s_OffsetOfInstanceIdInNativeObject = -1;
    s_OffsetCalls = 0;
    FakeNative native;
    native.instanceID = -4;
    Ref<Object> live = NewReference(&native);
    Ref<Object> destroyed = NewReference(nullptr);
    EXPECT_EQ(destroyed->ReadInstanceId(), 0);
    EXPECT_EQ(s_OffsetCalls, 0);
    EXPECT_EQ(live->ReadInstanceId(), -4);
    native.instanceID = 12;
    EXPECT_EQ(live->ReadInstanceId(), 12);
    EXPECT_EQ(s_OffsetCalls, 1);
    EXPECT_EQ(Object::s_OffsetOfInstanceIdInNativeObject, static_cast<int32_t>(offsetof(FakeNative, instanceID)));
}

TEST(ManagedByReferenceParameters, ReferenceSlotsAreWrittenThroughTheirAddresses)
{
    const Managed::Method* describe = Tests::Describer::StaticClass().FindMethod("Describe", 3);
    ASSERT_NE(describe, nullptr);
    EXPECT_FALSE(describe->IsParamByRef(0));
    EXPECT_TRUE(describe->IsParamByRef(1));
    EXPECT_TRUE(describe->IsParamByRef(2));
    EXPECT_EQ(describe->GetParamType(1), &System::String::StaticClass());
    EXPECT_EQ(describe->GetParamType(2), &Tests::Node::StaticClass());

    int32_t value = 7;
    Ref<System::String> text;
    Ref<Tests::Node> node = Managed::New<Tests::Node>();
    Tests::Node* previous = node.Get();
    Ref<Tests::Node> keep(previous);
    void* arguments[] = {&value, &text, &node};
    System::Object* exception = nullptr;
    Managed::Invoke(*describe, nullptr, arguments, &exception);
    ASSERT_EQ(exception, nullptr);
    ASSERT_TRUE(text);
    EXPECT_EQ(System::String::ToUTF8(text.Get()), "value 7");
    EXPECT_EQ(text->GetReferenceCount(), 1u);
    EXPECT_FALSE(node);
    EXPECT_EQ(previous->GetReferenceCount(), 1u);
}
