// The engine's two managed entry points: stepping an enumerator into a result byte, and calling
// a method by name by reflection (no arguments for a null argument, non-public methods too).
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/SetupCoroutine.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestClasses.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace BindingTests
{
// Target of the reflection calls. The void methods note themselves in s_Calls, which is static and
// so shared by all instances and tests: clear it before reading it. TwoSteps has no registration
// below, as the test calls it directly.
class Trick : public System::Object
{
    VORNA_CLASS(Trick, System::Object)
public:
    void Land() { s_Calls.push_back("Land"); }
    // The text differs from that of the other overload even for null, so an entry shows which Land
    // ran.
    void Land(System::Object* value) { s_Calls.push_back(value == nullptr ? "Land(null)" : "Land(value)"); }
    int32_t Double(int32_t value) { return value * 2; }
    void Hidden() { s_Calls.push_back("Hidden"); }
    // Two yields make two successful steps; the third resumes after the last yield, runs off the
    // end and reports that nothing is left.
    Managed::Enumerator TwoSteps()
    {
        co_yield nullptr;
        co_yield nullptr;
    }
    static inline std::vector<std::string> s_Calls;
};
}

VORNA_CLASS_BEGIN(BindingTests::Trick, "BindingTests", "Trick", BindingTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD_OVERLOAD(Land, void (Self::*)());
    VORNA_METHOD_OVERLOAD(Land, void (Self::*)(System::Object*));
    VORNA_METHOD(Double);
    // Private to the managed side only; in C++ the method stays public. This makes it the case for
    // calling non-public methods.
    VORNA_METHOD(Hidden).Private();
VORNA_CLASS_END

namespace
{
using BindingTests::Trick;
using VornaEngine::SetupCoroutine;

TEST(SetupCoroutine, InvokeMemberCallsWithoutArgumentsForNullAndWithTheOneArgumentOtherwise)
{
    Trick::s_Calls.clear();
    Managed::Ref<Trick> trick = Managed::New<Trick>();
    Managed::Ref<System::String> land = System::String::New("Land");
    // Null means "no arguments" here, not one null argument, so the expected entry is "Land" and
    // not "Land(null)".
    SetupCoroutine::InvokeMember(trick.Get(), land.Get(), nullptr);
    Managed::Ref<System::Object> value = Managed::Box<int32_t>(3);
    SetupCoroutine::InvokeMember(trick.Get(), land.Get(), value.Get());
    Managed::Ref<System::String> hidden = System::String::New("Hidden");
    SetupCoroutine::InvokeMember(trick.Get(), hidden.Get(), nullptr);
    EXPECT_EQ(Trick::s_Calls, (std::vector<std::string>{"Land", "Land(value)", "Hidden"}));

    Managed::Ref<System::String> twice = System::String::New("Double");
    // The boxed 3 is unboxed for the int32 parameter, and the returned 3 * 2 = 6 comes back boxed.
    Managed::Ref<System::Object> result = SetupCoroutine::InvokeMember(trick.Get(), twice.Get(), value.Get());
    EXPECT_EQ(Managed::UnboxAs<int32_t>(result.Get()), 6);
}

TEST(SetupCoroutine, InvokeMemberRefusesANullTargetAMissingMethodAndAnArgumentOfTheWrongType)
{
    Managed::Ref<Trick> trick = Managed::New<Trick>();
    Managed::Ref<System::String> twice = System::String::New("Double");
    Managed::Ref<System::String> missing = System::String::New("Bail");
    Managed::Ref<System::Object> text = System::String::New("three").Get();
    // Comparing against "nothing raised" checks that this exception type came but leaves its text
    // open. Only the missing method below has its exact text checked, with the full type name in
    // it.
    EXPECT_NE(MessageRaisedBy<System::NullReferenceException>([&] { SetupCoroutine::InvokeMember(nullptr, twice.Get(), nullptr); }),
              "nothing raised");
    EXPECT_EQ(MessageRaisedBy<System::MissingMethodException>([&] { SetupCoroutine::InvokeMember(trick.Get(), missing.Get(), nullptr); }),
              "Method 'BindingTests.Trick.Bail' not found.");
    // The string goes to an int32 parameter: it is refused by type, with no attempt to convert it.
    EXPECT_NE(MessageRaisedBy<System::InvalidCastException>([&] { SetupCoroutine::InvokeMember(trick.Get(), twice.Get(), text.Get()); }),
              "nothing raised");
}

TEST(SetupCoroutine, InvokeMoveNextStoresEachStepAndRefusesAZeroAddressOrANullEnumerator)
{
    Managed::Ref<Trick> trick = Managed::New<Trick>();
    // Keeps the enumerator alive for the whole test; the pointer taken from it below is a plain
    // one.
    Managed::Enumerator steps = trick->TwoSteps();
    System::Object* enumerator = Managed::AsObject(steps.Get());
    // Neither of the two possible results, so the first check proves that the byte was written.
    uint8_t result = 7;
    SetupCoroutine::InvokeMoveNext(enumerator, &result);
    EXPECT_EQ(result, 1);
    SetupCoroutine::InvokeMoveNext(enumerator, &result);
    EXPECT_EQ(result, 1);
    SetupCoroutine::InvokeMoveNext(enumerator, &result);
    EXPECT_EQ(result, 0);

    EXPECT_NE(MessageRaisedBy<System::ArgumentException>([&] { SetupCoroutine::InvokeMoveNext(enumerator, nullptr); }), "nothing raised");
    EXPECT_NE(MessageRaisedBy<System::NullReferenceException>([&] { SetupCoroutine::InvokeMoveNext(nullptr, &result); }), "nothing raised");
}
}
