// The small pieces other classes lean on: the object stack, the float limits behind the math
// epsilon, clamped interpolation and integer extremes, the hash constructor, the delegate
// factory's refusal of a method that does not fit.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/Hash128.h"
#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/Events/DelegateUtility.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/Math/FloatLimits.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace internalstests
{
// The test classes get an assembly of their own, which their registrations below name.
VORNA_DECLARE_ASSEMBLY(InternalsTestAssembly)
VORNA_ASSEMBLY(InternalsTestAssembly, "ScriptingAPIInternalsTests.dll")

class Listener : public System::Object
{
    VORNA_CLASS(Listener, System::Object)
public:
    // Matches IntCallback::Invoke in parameters and return type, so it can be bound.
    void TakesInt(int32_t) {}
    // Differs from Invoke in its parameter type alone, which isolates that as the reason for the
    // refusal.
    void TakesText(System::String*) {}
};

// A delegate type with the usual Invoke of one int.
class IntCallback : public System::MulticastDelegate
{
    VORNA_CLASS(IntCallback, System::MulticastDelegate)
public:
    // The body is empty because the tests bind delegates of this type and never call them; the
    // signature is what a candidate method is held against.
    void Invoke(int32_t) {}
};
}

VORNA_CLASS_BEGIN(internalstests::Listener, "InternalsTests", "Listener", internalstests::InternalsTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(TakesInt);
    // The tests look both methods up by name, so each must be registered here; otherwise
    // FindMethod has nothing to hand to the factory.
    VORNA_METHOD(TakesText);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(internalstests::IntCallback, "InternalsTests", "IntCallback", internalstests::InternalsTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Invoke);
VORNA_CLASS_END

namespace
{
using VornaEngine::DelegateUtility;
using VornaEngine::FloatLimits;
using VornaEngine::Hash128;
using VornaEngine::Mathf;
using VornaEngine::ObjectStack;

TEST(ObjectStackTests, PushesAndPopsLastFirstFromACapacityOf16AndRefusesWhenEmpty)
{
    Managed::Ref<ObjectStack> stack = Managed::New<ObjectStack>();
    EXPECT_EQ(16, stack->GetCapacity());
    Managed::Ref<System::Object> a = Managed::New<System::Object>();
    Managed::Ref<System::Object> b = Managed::New<System::Object>();
    stack->Push(a.Get());
    stack->Push(b.Get());
    // Peek returns the newest object and leaves it in place, so the Pop that follows must give the
    // same one.
    EXPECT_EQ(b.Get(), stack->Peek());
    EXPECT_EQ(b.Get(), stack->Pop().Get());
    EXPECT_EQ(a.Get(), stack->Pop().Get());
    EXPECT_EQ(0, stack->GetCount());
    // Both pushed objects are gone by now; an empty stack raises on Pop and on Peek alike instead
    // of answering null.
    EXPECT_THROW(stack->Pop(), Managed::Thrown<System::InvalidOperationException>);
    EXPECT_THROW(stack->Peek(), Managed::Thrown<System::InvalidOperationException>);
}

TEST(ScriptingAPISmallOperations, LimitsInterpolationExtremesAndHashWords)
{
    EXPECT_EQ(1.17549435e-38f, FloatLimits::kSmallestNormal);
    EXPECT_EQ(1.401298e-45f, FloatLimits::kSmallestDenormal);
    // The math epsilon is the smallest normal float, not the smaller denormal one.
    EXPECT_EQ(FloatLimits::kSmallestNormal, Mathf::Epsilon);
    // The factor is limited to 0 to 1: 1.5 counts as 1 and gives 4, -1 counts as 0 and gives 2,
    // and 0.5 gives 2 + 2 * 0.5 = 3.
    EXPECT_EQ(4.0f, Mathf::LerpClamped(2, 4, 1.5f));
    EXPECT_EQ(2.0f, Mathf::LerpClamped(2, 4, -1));
    EXPECT_EQ(3.0f, Mathf::LerpClamped(2, 4, 0.5f));
    EXPECT_EQ(-3, Mathf::MinInt(-3, 2));
    EXPECT_EQ(2, Mathf::MaxInt(-3, 2));
    const Hash128 hash = Hash128::Construct(1, 2, 3, 4);
    // Checking the first and last words shows that the arguments are stored in the order given.
    EXPECT_EQ(1u, hash.word0);
    EXPECT_EQ(4u, hash.word3);
}

TEST(DelegateUtilityTests, AFittingMethodBindsAndAMismatchedOneRaises)
{
    Managed::Ref<internalstests::Listener> listener = Managed::New<internalstests::Listener>();
    const Managed::Class& klass = internalstests::Listener::StaticClass();
    const Managed::Class& type = internalstests::IntCallback::StaticClass();
    Managed::Ref<System::MulticastDelegate> bound = DelegateUtility::CreateDelegateForMethod(*klass.FindMethod("TakesInt"), type, listener.Get());
    // An empty reference would make the next check meaningless, so the test ends here if binding
    // fails.
    ASSERT_TRUE(bound);
    // The delegate reports the very method object that the lookup by name returns, not merely an
    // equal one.
    EXPECT_EQ(klass.FindMethod("TakesInt"), DelegateUtility::GetDelegateMethod(bound.Get()));
    EXPECT_THROW(DelegateUtility::CreateDelegateForMethod(*klass.FindMethod("TakesText"), type, listener.Get()),
                 Managed::Thrown<System::ArgumentException>);
    // A null delegate raises too, with a different exception from that of a mismatched method.
    EXPECT_THROW(DelegateUtility::GetDelegateMethod(nullptr), Managed::Thrown<System::NullReferenceException>);
}
}
