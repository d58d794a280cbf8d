// Calls from the engine into managed code: argument lists, invocations and their exception
// handling, the exception log entry, thread attachment and the per-thread state slot.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"
#include "Tests/Runtime/Scripting/ScriptingHostTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestSupport.h"

using ScriptingTests::Rider;

namespace
{
// Finds a method of Rider by name alone: -1 accepts any parameter count, so Update with none and
// Sum with three are both found.
ScriptingMethodPtr RiderMethod(const char* name)
{
    return ScriptingClassFindMethod(&Rider::StaticClass(), name, -1, 0);
}

class ScriptingInvocationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Beside the engine assembly's catcher: what the invocation hands on.
        ScriptingTests::HandOffCounter::Install();
        // The counter is static and keeps its value between tests, so each test starts it at 0.
        Rider::s_Updates = 0;
        m_Rider = static_cast<Rider*>(ScriptingObjectNew(&Rider::StaticClass()));
    }
    void TearDown() override
    {
        // The switch is global and the exception test leaves it off after its last case, so it is
        // turned on again here for the tests that follow.
        SetScriptingUnhandledExceptionHandling(true);
        ScriptingTests::HandOffCounter::Uninstall();
    }

    // Holds the target for the whole test, while the invocations are handed plain pointers to it.
    Managed::Ref<Rider> m_Rider;
};
}

TEST(ScriptingArgumentsTest, EachKindHasItsCodeAndValueKindsPointAtTheirOwnCells)
{
    ScriptingArguments arguments;
    // A struct is passed by the caller's address, so this array has to live as long as the
    // argument list is used.
    int32_t structValue[3] = {1, 2, 3};
    int resultByte = 0;
    Managed::Ref<System::Object> object(ScriptingObjectNew(&Rider::StaticClass()));
    Managed::Ref<System::Array> array(ScriptingArrayNew(&System::Object::StaticClass(), 8, 1));
    arguments.AddInt(5);
    arguments.AddEnum(2);
    arguments.AddBoolean(true);
    arguments.AddFloat(1.5f);
    arguments.AddString("text");
    arguments.AddObject(object.Get());
    arguments.AddStruct(structValue);
    arguments.AddArray(array.Get());
    arguments.AddIntPtr(-9);
    arguments.AddPointer(&resultByte);
    ASSERT_EQ(arguments.GetCount(), 10);
    // The kind codes in the order the arguments were added: the int is 1, the enum 7, the boolean
    // 0 and so on. The codes do not follow the order of the calls above.
    const int32_t kinds[] = {1, 7, 0, 2, 3, 4, 5, 6, 8, 9};
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(arguments.GetKind(i), kinds[i]) << i;
    void** addresses = arguments.GetArgumentAddresses();
    // These six are the value kinds, whose address must be the list's own cell. The other four, at
    // 4 to 7, are the string, object, struct and array, where the entry is the reference or the
    // caller's address itself.
    for (int32_t i : {0, 1, 2, 3, 8, 9})
        EXPECT_EQ(addresses[i], arguments.GetCell(i)) << i;
    EXPECT_EQ(*static_cast<int32_t*>(addresses[0]), 5);
    EXPECT_EQ(*static_cast<int32_t*>(addresses[1]), 2);
    EXPECT_EQ(*static_cast<bool*>(addresses[2]), true);
    EXPECT_EQ(*static_cast<float*>(addresses[3]), 1.5f);
    EXPECT_EQ(ScriptingStringToUTF8(static_cast<ScriptingStringPtr>(addresses[4])), "text");
    EXPECT_EQ(addresses[5], object.Get());
    EXPECT_EQ(addresses[6], structValue);
    EXPECT_EQ(addresses[7], array.Get());
    EXPECT_EQ(*static_cast<intptr_t*>(addresses[8]), -9);
    // The cell holds the pointer, so one read of the cell gives the pointer back and not what it
    // points to.
    EXPECT_EQ(*static_cast<void**>(addresses[9]), &resultByte);

    // A copy's value addresses are its own cells; references and structs are kept as they are.
    ScriptingArguments copy(arguments);
    // Addresses copied as they were would point into the cells of the first list and go bad when
    // it is changed or destroyed. The struct's address belongs to the caller, so it is the same in
    // both.
    EXPECT_EQ(copy.GetArgumentAddresses()[0], copy.GetCell(0));
    EXPECT_EQ(copy.GetArgumentAddresses()[6], structValue);

    // An eleventh argument is refused instead of overwriting the list.
    LogRecorder log;
    // The list holds ten arguments. The eleventh leaves the count at 10 and logs one message.
    arguments.AddInt(11);
    EXPECT_EQ(arguments.GetCount(), 10);
    ASSERT_EQ(log.Messages().size(), 1u);
    arguments.Clear();
    EXPECT_EQ(arguments.GetCount(), 0);
    // Clear also empties the address table, so no old address is left behind the count of 0.
    EXPECT_EQ(arguments.GetArgumentAddresses()[0], nullptr);
}

// A list reused after Clear passes each value in a cell of its own zeroed bytes, and boxes each
// kind of value with its own class (a struct with the class it was added with).
TEST(ScriptingArgumentsTest, ReusedCellsHoldOnlyTheNewValueAndEachKindBoxesWithItsClass)
{
    ScriptingArguments arguments;
    // Sixteen bytes with all bits set, the worst leftover for a later, smaller value in the same
    // cell.
    const int64_t wide[2] = {-1, -1};
    arguments.AddValue(&Managed::ClassOf<int64_t>::Get(), wide, sizeof(wide));
    arguments.AddIntPtr(-1);
    arguments.Clear();
    arguments.AddBoolean(true);
    arguments.AddInt(5);
    // The cell is read as two 64-bit numbers although a boolean fills one byte. The first must be
    // exactly 1 and the second 0; any byte left from the -1 values would change them. The int 5 is
    // checked the same way in the next cell.
    EXPECT_EQ(static_cast<const int64_t*>(arguments.GetCell(0))[0], 1);
    EXPECT_EQ(static_cast<const int64_t*>(arguments.GetCell(0))[1], 0);
    EXPECT_EQ(*static_cast<const int64_t*>(arguments.GetCell(1)), 5);

    int marker = 0;
    const double value = 2.5;
    arguments.AddFloat(1.5f);
    arguments.AddEnum(3);
    arguments.AddIntPtr(-9);
    arguments.AddPointer(&marker);
    arguments.AddValue(&Managed::ClassOf<double>::Get(), &value, sizeof(value));
    // Two arguments from above and five more make the seven elements checked below.
    Managed::Ref<System::Array> boxes(arguments.ToObjectArray());
    ASSERT_EQ(ScriptingArrayLength(boxes.Get()), 7);
    // An enum boxes as a plain Int32 and a pointer as an IntPtr, since the list keeps no class of
    // their own for them. The double gets the class that was passed to AddValue.
    const char* classes[] = {"System.Boolean", "System.Int32", "System.Single", "System.Int32", "System.IntPtr", "System.IntPtr", "System.Double"};
    for (int32_t i = 0; i < 7; ++i)
    {
        ScriptingObjectPtr box = ScriptingArrayGetRef(boxes.Get(), i);
        ASSERT_NE(box, nullptr) << i;
        EXPECT_EQ(box->GetClass().GetFullName(), classes[i]) << i;
    }
    EXPECT_EQ(*static_cast<bool*>(ScriptingUnbox(ScriptingArrayGetRef(boxes.Get(), 0))), true);
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingUnbox(ScriptingArrayGetRef(boxes.Get(), 1))), 5);
    EXPECT_EQ(*static_cast<float*>(ScriptingUnbox(ScriptingArrayGetRef(boxes.Get(), 2))), 1.5f);
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingUnbox(ScriptingArrayGetRef(boxes.Get(), 3))), 3);
    EXPECT_EQ(*static_cast<intptr_t*>(ScriptingUnbox(ScriptingArrayGetRef(boxes.Get(), 4))), -9);
    EXPECT_EQ(*static_cast<void**>(ScriptingUnbox(ScriptingArrayGetRef(boxes.Get(), 5))), &marker);
    EXPECT_EQ(*static_cast<double*>(ScriptingUnbox(ScriptingArrayGetRef(boxes.Get(), 6))), 2.5);

    // A struct passed by address without a class cannot be boxed: an error and a null element.
    int32_t record[2] = {1, 2};
    ScriptingArguments unboxable;
    unboxable.AddStruct(record);
    LogRecorder log;
    Managed::Ref<System::Array> none(unboxable.ToObjectArray());
    EXPECT_EQ(ScriptingArrayGetRef(none.Get(), 0), nullptr);
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(ScriptingArgumentsTest, AdjustingToTheParameterCountOnlyDropsTrailingArguments)
{
    ScriptingArguments arguments;
    for (int32_t value : {1, 2, 3})
        arguments.AddInt(value);
    // Sum takes three parameters and the list has three arguments, so adjusting it changes
    // nothing.
    EXPECT_TRUE(arguments.MatchesParameterCount(RiderMethod("Sum")));
    arguments.AdjustToParameterCount(RiderMethod("Sum"));
    EXPECT_EQ(arguments.GetCount(), 3);
    EXPECT_FALSE(arguments.MatchesParameterCount(RiderMethod("Single")));
    // Single takes one parameter: the list is cut from 3 to 1.
    arguments.AdjustToParameterCount(RiderMethod("Single"));
    EXPECT_EQ(arguments.GetCount(), 1);
    // Nothing is filled in when arguments are missing. The list stays at 1 although Sum needs
    // three.
    arguments.AdjustToParameterCount(RiderMethod("Sum"));
    EXPECT_EQ(arguments.GetCount(), 1);
}

TEST_F(ScriptingInvocationTest, ResultsAndTheAcceptableArgumentTest)
{
    // A pointer that is not null and not a real object. It is never read; the null check after the
    // call proves that the invocation wrote the result itself.
    ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(1);
    ScriptingInvocationForObject sum(m_Rider.Get(), RiderMethod("Sum"));
    // 10 + 20 + 12 gives the 42 expected below.
    for (int32_t value : {10, 20, 12})
        sum.Arguments().AddInt(value);
    EXPECT_TRUE(sum.ArgumentsAcceptable());
    EXPECT_EQ(sum.InvokeReturningInt(&exception), 42);
    EXPECT_EQ(exception, nullptr);

    // This form looks the method up by class and name and has no target yet, so an instance method
    // needs SetTarget before the call.
    ScriptingInvocation ready(&Rider::StaticClass(), "Ready");
    ready.SetTarget(m_Rider.Get());
    Rider::s_Ready = true;
    EXPECT_TRUE(ready.InvokeChecked(&exception));
    Rider::s_Ready = false;
    // False here is the method's own answer. The exception test below gets false from a failed
    // call as well, so the exception is what tells the two apart.
    EXPECT_FALSE(ready.InvokeChecked(&exception));
    // Static state shared with other tests, so it goes back to its starting value.
    Rider::s_Ready = true;

    ScriptingInvocationNoArgs update(m_Rider.Get(), RiderMethod("Update"));
    EXPECT_TRUE(update.ArgumentsAcceptable());
    // The method returns nothing, so null is the normal result, and only the counter shows that
    // the call was made.
    EXPECT_EQ(InvokeIfAcceptable(update), nullptr);
    EXPECT_EQ(Rider::s_Updates, 1);

    // Two arguments for a method without parameters. InvokeIfAcceptable returns null here too, but
    // the counter stays at 1 because the method was not called.
    ScriptingInvocation tooMany(m_Rider.Get(), RiderMethod("Update"));
    tooMany.Arguments().AddInt(1);
    tooMany.Arguments().AddInt(2);
    EXPECT_FALSE(tooMany.ArgumentsAcceptable());
    EXPECT_EQ(InvokeIfAcceptable(tooMany), nullptr);
    EXPECT_EQ(Rider::s_Updates, 1);

    // A lookup that fails leaves the invocation without a method. Invoking it is allowed: it
    // returns null and sets the exception to null.
    ScriptingInvocation missing("VornaEngine.dll", "ScriptingTests", "Rider", "NoSuchMethod");
    EXPECT_EQ(missing.GetMethod(), nullptr);
    EXPECT_EQ(missing.Invoke(&exception), nullptr);
    EXPECT_EQ(exception, nullptr);
}

TEST_F(ScriptingInvocationTest, FewerArgumentsThanParametersAreRefusedWithoutCalling)
{
    ScriptingInvocationForObject sum(m_Rider.Get(), RiderMethod("Sum"));
    // One argument where Sum needs three.
    sum.Arguments().AddInt(1);
    sum.SetLogException(false);
    ScriptingExceptionPtr exception = nullptr;
    // A refused call returns 0 and reports the reason as an exception, so a caller that looks at
    // the number alone cannot tell it from a real 0.
    EXPECT_EQ(sum.InvokeReturningInt(&exception), 0);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->GetClass().GetFullName(), "System.ArgumentException");
}

TEST_F(ScriptingInvocationTest, AThrowingMethodIsLoggedHandedToTheCatcherAndReturnsWithTheException)
{
    struct Case
    {
        bool log;
        bool unhandled;
    };
    // Logging and handing on to the catcher are separate switches, so all four combinations are
    // run. The exception must come back to the caller in each of them.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}})
    {
        SetScriptingUnhandledExceptionHandling(c.unhandled);
        // Cleared in each round, because the count below is for this combination alone.
        ScriptingTests::HandOffCounter::s_Handled = 0;
        LogRecorder log;
        ScriptingInvocationForObject fail(m_Rider.Get(), RiderMethod("Fail"));
        fail.SetLogException(c.log);
        fail.SetObjectInstanceID(77);
        ScriptingExceptionPtr exception = nullptr;
        // The same failing call is made in three forms: checked, returning an int and plain. They
        // give false, 0 and null, and each sets the exception again.
        EXPECT_FALSE(fail.InvokeChecked(&exception));
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(fail.GetException(), exception);
        EXPECT_EQ(exception->GetClass().GetFullName(), "System.InvalidOperationException");
        EXPECT_EQ(fail.InvokeReturningInt(&exception), 0);
        EXPECT_EQ(fail.Invoke(&exception), nullptr);
        // One entry for each of the three calls, or none with logging off.
        ASSERT_EQ(log.Messages().size(), c.log ? 3u : 0u);
        if (c.log)
        {
            EXPECT_EQ(log.Messages()[0].type, kLogTypeException);
            // The engine assembly's text, or the runtime's own without it.
            EXPECT_NE(log.Messages()[0].message.find("InvalidOperationException: rider fell"), std::string::npos);
        }
        EXPECT_EQ(ScriptingTests::HandOffCounter::s_Handled, c.unhandled ? 3 : 0);
        if (c.unhandled)
        {
            // The pointer was overwritten by each call, so it is compared with the exception of
            // the third one.
            EXPECT_EQ(ScriptingTests::HandOffCounter::s_LastHandled, exception);
            // Caught by the invocation, which goes on: not the runtime ending.
            EXPECT_FALSE(ScriptingTests::HandOffCounter::s_LastTerminating);
        }
    }
    // The next call without exception clears the stored one.
    ScriptingInvocationNoArgs update(m_Rider.Get(), RiderMethod("Update"));
    ScriptingExceptionPtr exception = nullptr;
    // A method that succeeds leaves no stored exception, even directly after the failures above.
    update.Invoke(&exception);
    EXPECT_EQ(update.GetException(), nullptr);
}

// Calls without arguments take an inline road for plain instance methods and the general one for
// the rest (static methods, overrides to look up, a null target, failures): the same results,
// exceptions and counts on both.
TEST_F(ScriptingInvocationTest, EveryKindOfMethodWithoutArgumentsGetsItsResultAndGivesTheTargetItsCountBack)
{
    using ScriptingTests::Sprinter;
    using ScriptingTests::Walker;
    Managed::Ref<System::Object> walker(ScriptingObjectNew(&Walker::StaticClass()));
    Managed::Ref<System::Object> sprinter(ScriptingObjectNew(&Sprinter::StaticClass()));
    struct Case
    {
        const Managed::Class* klass;
        const char* method;
        ScriptingObjectPtr target;
        int32_t result;
    };
    // Speed is looked up in Walker but called on a Sprinter, which must give 9, the override's
    // result, and not Walker's 1. Count is static and gives 7 with or without a target.
    const Case cases[] = {
        {&Walker::StaticClass(), "Speed", walker.Get(), 1},   {&Walker::StaticClass(), "Speed", sprinter.Get(), 9},
        {&Sprinter::StaticClass(), "Speed", sprinter.Get(), 9}, {&Sprinter::StaticClass(), "Run", sprinter.Get(), 3},
        {&Walker::StaticClass(), "Count", nullptr, 7},         {&Walker::StaticClass(), "Count", walker.Get(), 7},
    };
    for (const Case& c : cases)
    {
        ScriptingMethodPtr method = ScriptingClassFindMethod(c.klass, c.method, 0, 0);
        ASSERT_NE(method, nullptr) << c.method;
        // Taken before the invocation exists, so a reference kept by the invocation or by the call
        // would show as a difference. A null target has no count to compare.
        const uint32_t count = c.target != nullptr ? c.target->GetReferenceCount() : 0;
        ScriptingInvocationNoArgs invocation(c.target, method);
        ScriptingExceptionPtr exception = nullptr;
        EXPECT_EQ(invocation.InvokeReturningInt(&exception), c.result) << c.klass->GetName() << "." << c.method;
        EXPECT_EQ(exception, nullptr);
        if (c.target != nullptr)
            EXPECT_EQ(c.target->GetReferenceCount(), count) << c.klass->GetName() << "." << c.method;
    }

    // Speed is an instance method, so the null target has to come back as a managed
    // NullReferenceException and not as a crash.
    ScriptingInvocationNoArgs withoutTarget(nullptr, ScriptingClassFindMethod(&Walker::StaticClass(), "Speed", 0, 0));
    withoutTarget.SetLogException(false);
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(withoutTarget.Invoke(&exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->GetClass().GetFullName(), "System.NullReferenceException");

    // Each kind of failure comes back as its managed exception, alive and floating.
    Managed::Ref<System::Object> thrower(ScriptingObjectNew(&ScriptingTests::Thrower::StaticClass()));
    // Measured once before the loop: after each failure the target must be back at this same
    // count.
    const uint32_t count = thrower->GetReferenceCount();
    // A managed exception keeps its own class, running out of memory gets the managed class for
    // it, and the native failure arrives as a plain System.Exception.
    const std::pair<const char*, const char*> failures[] = {
        {"RaiseManaged", "System.ArgumentException"}, {"RunOutOfMemory", "System.OutOfMemoryException"}, {"FailNatively", "System.Exception"}};
    for (const auto& [name, exceptionClass] : failures)
    {
        ScriptingInvocationNoArgs raise(thrower.Get(), ScriptingClassFindMethod(&ScriptingTests::Thrower::StaticClass(), name, 0, 0));
        raise.SetLogException(false);
        Managed::Ref<System::Object> result(raise.Invoke(&exception));
        EXPECT_EQ(result.Get(), nullptr) << name;
        ASSERT_NE(exception, nullptr) << name;
        Managed::Ref<System::Object> held(exception);
        // The Ref just above is the only owner. A higher count would mean that the call had kept a
        // reference of its own.
        EXPECT_EQ(held->GetReferenceCount(), 1u) << name;
        EXPECT_EQ(held->GetClass().GetFullName(), exceptionClass) << name;
        EXPECT_EQ(raise.GetException(), exception) << name;
        EXPECT_EQ(thrower->GetReferenceCount(), count) << name;
    }
}

// Calls with the caller's argument addresses take the plain call for a static method with its body
// (a target given beside it is not used) and the general call for the rest: the same results,
// refusals and exceptions, logged and handed on alike.
TEST_F(ScriptingInvocationTest, CallsWithArgumentAddressesGetTheirResultsAndExceptionsOnEitherRoad)
{
    using ScriptingTests::Caller;
    // Difference reads the first two values, 50 - 8 = 42. Sum reads all three, 50 + 8 + 0 = 58.
    // One address list therefore serves both.
    int32_t values[] = {50, 8, 0};
    void* addresses[] = {&values[0], &values[1], &values[2]};
    struct Case
    {
        ScriptingMethodPtr method;
        ScriptingObjectPtr target;
        void** arguments;
        int32_t result;
        // Null for the cases that must succeed; otherwise the full name of the expected
        // exception's class.
        const char* exceptionClass;
    };
    const ScriptingMethodPtr difference = RiderMethod("Difference");
    const ScriptingMethodPtr fail = ScriptingClassFindMethod(&Caller::StaticClass(), "Fail", 0, 0);
    ASSERT_NE(difference, nullptr);
    ASSERT_NE(fail, nullptr);
    // Difference gives 42 with and without a target, since a static method does not use it.
    // Without an address list it is refused with an ArgumentException. The two Fail methods, one
    // static and one on the rider, must raise the same class of exception. They take no
    // parameters, so the addresses given to them are not needed.
    const Case cases[] = {
        {difference, nullptr, addresses, 42, nullptr},
        {difference, m_Rider.Get(), addresses, 42, nullptr},
        {RiderMethod("Sum"), m_Rider.Get(), addresses, 58, nullptr},
        {difference, nullptr, nullptr, 0, "System.ArgumentException"},
        {fail, nullptr, addresses, 0, "System.InvalidOperationException"},
        {RiderMethod("Fail"), m_Rider.Get(), addresses, 0, "System.InvalidOperationException"},
    };
    for (const Case& c : cases)
    {
        ScriptingTests::HandOffCounter::s_Handled = 0;
        LogRecorder log;
        // The rider is counted in each case, also in those without a target, where the number must
        // simply not move.
        const uint32_t count = m_Rider->GetReferenceCount();
        ScriptingInvocationNoArgs invocation(c.target, c.method);
        invocation.SetObjectInstanceID(77);
        // A marker again: it must be replaced by null on success and by the real exception on
        // failure.
        ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(1);
        Managed::Ref<System::Object> result(invocation.InvokeWithArgumentAddresses(c.arguments, &exception));
        EXPECT_EQ(m_Rider->GetReferenceCount(), count) << c.method->GetName();
        EXPECT_EQ(invocation.GetException(), exception) << c.method->GetName();
        if (c.exceptionClass == nullptr)
        {
            EXPECT_EQ(exception, nullptr) << c.method->GetName();
            ASSERT_NE(result.Get(), nullptr) << c.method->GetName();
            EXPECT_EQ(*static_cast<const int32_t*>(ScriptingUnbox(result.Get())), c.result) << c.method->GetName();
            EXPECT_TRUE(log.Messages().empty()) << c.method->GetName();
            EXPECT_EQ(ScriptingTests::HandOffCounter::s_Handled, 0) << c.method->GetName();
            // The rest of the loop body is for failures only.
            continue;
        }
        EXPECT_EQ(result.Get(), nullptr) << c.method->GetName();
        ASSERT_NE(exception, nullptr) << c.method->GetName();
        // Takes hold of the exception before its count is read, so 1 means that nobody else owns
        // it.
        Managed::Ref<System::Object> held(exception);
        EXPECT_EQ(held->GetReferenceCount(), 1u) << c.method->GetName();
        EXPECT_EQ(held->GetClass().GetFullName(), c.exceptionClass) << c.method->GetName();
        // Exactly one entry and one hand-off for a failed call, also for the refusal of the
        // missing address list, where the method never ran.
        ASSERT_EQ(log.Messages().size(), 1u) << c.method->GetName();
        EXPECT_EQ(log.Messages()[0].type, kLogTypeException) << c.method->GetName();
        EXPECT_EQ(ScriptingTests::HandOffCounter::s_Handled, 1) << c.method->GetName();
        EXPECT_EQ(ScriptingTests::HandOffCounter::s_LastHandled, exception) << c.method->GetName();
    }

    // With no method there is nothing to call: the result is null and the marker is replaced by
    // null.
    ScriptingInvocationNoArgs missing(nullptr, nullptr);
    ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(1);
    EXPECT_EQ(missing.InvokeWithArgumentAddresses(addresses, &exception), nullptr);
    EXPECT_EQ(exception, nullptr);
}

TEST_F(ScriptingInvocationTest, TheExceptionEntryCarriesThePrefix)
{
    Managed::Ref<System::Exception> exception(Managed::CreateException(System::ArgumentException::StaticClass(), "bad wheel"));
    LogRecorder log;
    LogScriptingException(exception.Get(), 5, "While riding: ");
    // A null exception is accepted and writes nothing, so the log still has one message.
    LogScriptingException(nullptr, 5);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].type, kLogTypeException);
    // The prefix must stand at the very start of the entry; the exception's class and text may
    // come anywhere after it.
    EXPECT_EQ(log.Messages()[0].message.rfind("While riding: ", 0), 0u) << log.Messages()[0].message;
    EXPECT_NE(log.Messages()[0].message.find("ArgumentException: bad wheel"), std::string::npos) << log.Messages()[0].message;
    EXPECT_EQ(LogTypeFromMode(kScriptingExceptionLogMode), kLogTypeException);
}

TEST(ScriptingThreadAttachmentTest, FourThreadsHoldSlotsAndAFifthGetsNone)
{
    constexpr int kThreads = 5;
    // Counts down once for each of the five threads, whether or not it got a slot, so the wait
    // below cannot hang on the refused one.
    std::latch attached(kThreads);
    // Keeps all threads attached until each has tried. Without it an early thread could detach and
    // leave its slot to the fifth.
    std::latch release(1);
    std::vector<ScriptingThreadPtr> tokens(kThreads, nullptr);
    std::vector<bool> detachResults(kThreads, false);
    std::vector<std::thread> threads;
    std::mutex order;
    int next = 0;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            int index;
            {
                // One at a time, so that the fifth is known.
                std::lock_guard<std::mutex> lock(order);
                // The index follows the order of attaching and not the order in which the threads
                // were started. Index 4 is therefore the thread that came last and must be
                // refused.
                index = next++;
                tokens[index] = AttachCurrentThreadToScripting(ScriptingDomainGet());
            }
            attached.count_down();
            release.wait();
            // The refused thread detaches as well: with no slot held the call returns false.
            detachResults[index] = DetachCurrentThreadFromScripting();
        });
    attached.wait();
    release.count_down();
    // The results are read only after these joins.
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads - 1; ++i)
    {
        EXPECT_NE(tokens[i], nullptr) << i;
        EXPECT_TRUE(detachResults[i]) << i;
    }
    EXPECT_EQ(tokens[kThreads - 1], nullptr);
    EXPECT_FALSE(detachResults[kThreads - 1]);
}

TEST(ScriptingThreadAttachmentTest, TheSameThreadTwiceHoldsOneSlotUntilTheSecondDetach)
{
    // thirdDetach starts as true and the others as false, so each expectation below can be met
    // only by a value the thread wrote.
    bool sameToken = false, attachedAfterFirst = false, detachedAfterSecond = false, thirdDetach = true;
    // A thread of its own begins without a slot, whatever the test's main thread holds, and the
    // join makes its results readable here.
    std::thread([&] {
        ScriptingThreadPtr first = AttachCurrentThreadToScripting(ScriptingDomainGet());
        ScriptingThreadPtr second = AttachCurrentThreadToScripting(ScriptingDomainGet());
        sameToken = first != nullptr && first == second;
        DetachCurrentThreadFromScripting();
        // Two attaches need two detaches: after the first one the thread still has the same token.
        attachedAfterFirst = ScriptingThreadCurrent() == first;
        DetachCurrentThreadFromScripting();
        detachedAfterSecond = ScriptingThreadCurrent() == nullptr;
        // One detach more than there were attaches is refused with false.
        thirdDetach = DetachCurrentThreadFromScripting();
    }).join();
    EXPECT_TRUE(sameToken);
    EXPECT_TRUE(attachedAfterFirst);
    EXPECT_TRUE(detachedAfterSecond);
    EXPECT_FALSE(thirdDetach);
}

TEST(ScriptingThreadStateTest, EachThreadHasItsOwnSlot)
{
    int mine = 0, theirs = 0;
    SetCurrentThreadScriptingState(&mine);
    // Starts as a pointer that is not null, so the null checked below must come from the other
    // thread's own slot.
    void* seenByOther = &mine;
    std::thread([&] {
        seenByOther = GetCurrentThreadScriptingState();
        // Written last in the other thread: the main thread's slot must still hold its own pointer
        // afterwards.
        SetCurrentThreadScriptingState(&theirs);
    }).join();
    EXPECT_EQ(seenByOther, nullptr);
    EXPECT_EQ(GetCurrentThreadScriptingState(), &mine);
    // The slot points to a local variable, so it is emptied before that variable goes out of
    // scope.
    SetCurrentThreadScriptingState(nullptr);
}
