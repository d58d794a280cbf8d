#include <gtest/gtest.h>

#include <cstring>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/Domain.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/ManagedThread.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/Platform/ManagedRuntime/TestClasses.h"

using namespace Managed;
using Tests::Node;

namespace
{
// Attaches the test's thread so that stack traces are recorded.
class ManagedInvocation : public testing::Test
{
protected:
    void SetUp() override { AttachCurrentThread(GetRootDomain()); }
    void TearDown() override { DetachCurrentThread(); }
};

struct DestructorFlag
{
    bool* flag;
    ~DestructorFlag() { *flag = true; }
};

bool s_NativeDestructorRan = false;

int32_t NativeRaises(int32_t value)
{
    DestructorFlag flag{&s_NativeDestructorRan};
    if (value < 0)
        RaiseFormatted(System::ArgumentException::StaticClass(), "negative value %d", value);
    return value + 1;
}

int32_t NativeDouble(int32_t value)
{
    return value * 2;
}
}

TEST_F(ManagedInvocation, ArgumentsByAddressResultsBoxedAndVirtualsDispatched)
{
    Ref<Node> node = New<Node>();
    int32_t a = 5;
    float b = 2.5f;
    void* args[] = {&a, &b};
    System::Object* exception = reinterpret_cast<System::Object*>(1);
    System::Object* result = Invoke(*Node::StaticClass().FindMethod("Add", 2), node.Get(), args, &exception);
    EXPECT_EQ(exception, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(UnboxAs<int32_t>(result), 5 + 2 + 42);

    Tests::Vector3 v{1, 2, 3};
    float factor = 2.0f;
    void* scaleArgs[] = {&v, &factor};
    EXPECT_EQ(Invoke(*Node::StaticClass().FindMethod("Scale"), node.Get(), scaleArgs, &exception), nullptr);
    EXPECT_EQ(v.z, 6.0f);

    int32_t seven = 7;
    void* staticArgs[] = {&seven};
    EXPECT_EQ(UnboxAs<int32_t>(Invoke(*Node::StaticClass().FindMethod("Twice"), nullptr, staticArgs, &exception)), 14);

    Ref<Tests::SpecialNode> special = New<Tests::SpecialNode>();
    EXPECT_EQ(UnboxAs<int32_t>(Invoke(*Node::StaticClass().FindMethod("Kind"), special.Get(), nullptr, &exception)), 2);

    node->m_Next = special.Get();
    System::Object* next = Invoke(*Node::StaticClass().FindMethod("GetNext"), node.Get(), nullptr, &exception);
    EXPECT_EQ(next, special.Get());
    EXPECT_EQ(special->GetReferenceCount(), 2u);
}

TEST_F(ManagedInvocation, ExceptionsComeBackAsObjectsWithTheManagedStackTrace)
{
    Ref<Node> node = New<Node>();
    System::Object* exception = nullptr;
    EXPECT_EQ(Invoke(*Node::StaticClass().FindMethod("Fail"), node.Get(), nullptr, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    Ref<System::Exception> held(Cast<System::Exception>(exception));
    EXPECT_EQ(&held->GetClass(), &System::InvalidOperationException::StaticClass());
    EXPECT_EQ(held->GetMessage()->ToUTF8(), "node failed");
    EXPECT_NE(held->GetStackTrace()->ToUTF8().find("Tests.Node:Fail ()"), core::string::npos);

    // A null target raises NullReferenceException through the same road.
    EXPECT_EQ(Invoke(*Node::StaticClass().FindMethod("Fail"), nullptr, nullptr, &exception), nullptr);
    EXPECT_EQ(&exception->GetClass(), &System::NullReferenceException::StaticClass());
    // Calling an abstract interface method on an implementer runs the implementation.
    EXPECT_EQ(Invoke(*Tests::IDrawable::StaticClass().FindMethod("Draw"), node.Get(), nullptr, &exception), nullptr);
    EXPECT_EQ(exception, nullptr);
}

TEST_F(ManagedInvocation, AnExceptionInACoroutineStepCarriesTheEnumeratorsFrame)
{
    Ref<Tests::Walker> walker = New<Tests::Walker>();
    Ref<System::Object> enumerator = walker->Explode();
    ASSERT_TRUE(EnumeratorMoveNext(enumerator.Get()));
    core::string trace;
    try
    {
        EnumeratorMoveNext(enumerator.Get());
    }
    catch (const Thrown<System::ArgumentException>& thrown)
    {
        trace = thrown.Get()->GetStackTrace()->ToUTF8();
    }
    EXPECT_NE(trace.find("CoroutineEnumerator:MoveNext ()"), core::string::npos) << trace;
}

TEST_F(ManagedInvocation, StackTracesNeedAnAttachedThreadAndShowFramesInnermostFirst)
{
    {
        VORNA_MANAGED_FRAME("Game.Outer:Run ()");
        VORNA_MANAGED_FRAME("Game.Inner:Step ()");
        EXPECT_EQ(CaptureStackTrace(), "Game.Inner:Step ()\nGame.Outer:Run ()\n");
    }
    EXPECT_EQ(CaptureStackTrace(), "");
    DetachCurrentThread();
    {
        VORNA_MANAGED_FRAME("Game.Outer:Run ()");
        EXPECT_EQ(CaptureStackTrace(), "");
        EXPECT_EQ(GetCurrentManagedThread(), nullptr);
    }
    System::Threading::Thread* thread = AttachCurrentThread(GetRootDomain());
    EXPECT_EQ(AttachCurrentThread(GetRootDomain()), thread);
    DetachCurrentThread();
    EXPECT_EQ(GetCurrentManagedThread(), thread);
}

// A marker in a method gives the invocation's frame of that method its location while it lives;
// a method entered directly from C++ has no frame yet, so its marker pushes one.
TEST_F(ManagedInvocation, AFrameMarkerGivesItsMethodsFrameTheMarkersLocation)
{
    const Method& add = *Node::StaticClass().FindMethod("Add");
    const Method& twice = *Node::StaticClass().FindMethod("Twice");
    {
        const ManagedFrame invoked(add);
        {
            const ManagedLocation marker(&add, "Game/Node.cpp", 12);
            EXPECT_EQ(CaptureStackTrace(), "Tests.Node:Add (Int32,Single) [0x00000] in Game/Node.cpp:12\n");
            const ManagedLocation direct(&twice, "Game/Node.cpp", 30);
            const std::vector<ManagedStackFrame> frames = CaptureStackFrames(0);
            ASSERT_EQ(frames.size(), 2u);
            EXPECT_EQ(frames[0].method, &twice);
            EXPECT_EQ(frames[0].line, 30);
            EXPECT_EQ(frames[1].method, &add);
            EXPECT_STREQ(frames[1].file, "Game/Node.cpp");
            EXPECT_EQ(CaptureStackFrames(1).size(), 1u);
        }
        // The marker's scope ended: the frame is the invocation's again.
        EXPECT_EQ(CaptureStackTrace(), "Tests.Node:Add (Int32,Single)\n");
    }
    EXPECT_TRUE(CaptureStackFrames(0).empty());
}

TEST_F(ManagedInvocation, InternalCallsResolveOnceByNameAndMissingOnesRaise)
{
    RegisterInternalCall("Tests.Native::Raises", reinterpret_cast<const void*>(&NativeRaises));
    RegisterInternalCall("Tests.Native::Double", reinterpret_cast<const void*>(&NativeDouble));
    EXPECT_EQ(ResolveInternalCall("Tests.Native::Double(System.Int32)"), reinterpret_cast<const void*>(&NativeDouble));
    EXPECT_EQ(ResolveInternalCall("Tests.Native::Double"), reinterpret_cast<const void*>(&NativeDouble));
    EXPECT_EQ(ResolveInternalCall("Tests.Native::Triple(System.Int32)"), nullptr);

    static InternalCall<int32_t(int32_t)> s_Double("Tests.Native::Double(System.Int32)");
    EXPECT_EQ(s_Double(21), 42);
    // The cached pointer stays; registering again only affects later resolutions.
    RegisterInternalCall("Tests.Native::Double", reinterpret_cast<const void*>(&NativeRaises));
    EXPECT_EQ(s_Double(21), 42);
    RegisterInternalCall("Tests.Native::Double", reinterpret_cast<const void*>(&NativeDouble));

    static InternalCall<int32_t(int32_t)> s_Missing("Tests.Native::Missing(System.Int32)");
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        try
        {
            s_Missing(1);
            FAIL();
        }
        catch (const Thrown<System::MissingMethodException>& e)
        {
            EXPECT_EQ(e.Get()->GetMessage()->ToUTF8(), "Tests.Native::Missing(System.Int32)");
        }
    }

    // A raise inside an internal call unwinds the native frames, running destructors.
    static InternalCall<int32_t(int32_t)> s_Raises("Tests.Native::Raises(System.Int32)");
    s_NativeDestructorRan = false;
    try
    {
        s_Raises(-3);
        FAIL();
    }
    catch (const Thrown<System::ArgumentException>& e)
    {
        EXPECT_TRUE(s_NativeDestructorRan);
        EXPECT_EQ(e.Get()->GetMessage()->ToUTF8(), "negative value -3");
    }
}

TEST_F(ManagedInvocation, RaisedMessagesAreFormattedAndCut)
{
    const core::string longText(6000, 'x');
    try
    {
        RaiseFormatted(System::InvalidOperationException::StaticClass(), "%s", longText.c_str());
    }
    catch (const ManagedException& e)
    {
        EXPECT_EQ(System::String::ToUTF8(e.GetObject()->GetMessage().Get()).size(), 5119u);
    }
    try
    {
        RaiseWithMessage(System::NullReferenceException::StaticClass(), "");
    }
    catch (const ManagedException& e)
    {
        EXPECT_EQ(e.GetObject()->GetMessage()->GetLength(), 0);
    }
    try
    {
        ThrowArgumentNull("target");
    }
    catch (const Thrown<System::ArgumentException>& e)
    {
        EXPECT_EQ(e.Get()->GetMessage()->ToUTF8(), "Value cannot be null.\nParameter name: target");
        EXPECT_EQ(&e.Get()->GetClass(), &System::ArgumentNullException::StaticClass());
    }
    Ref<Node> node = New<Node>();
    EXPECT_EQ(As<Tests::SpecialNode>(node.Get()), nullptr);
    EXPECT_EQ(Cast<Node>(node.Get()), node.Get());
    try
    {
        Cast<Tests::SpecialNode>(node.Get());
        FAIL();
    }
    catch (const Thrown<System::InvalidCastException>& e)
    {
        EXPECT_STREQ(e.what(), "System.InvalidCastException: Unable to cast object of type 'Tests.Node' to type 'Tests.SpecialNode'.");
    }
}

TEST_F(ManagedInvocation, ObjectArrayArgumentsAreUnboxedByParameterType)
{
    Ref<Node> node = New<Node>();
    Ref<System::Array> arguments = System::Array::New(System::Object::StaticClass(), 2);
    arguments->SetRef(0, Box(int32_t(3)).Get());
    arguments->SetRef(1, Box(4.0f).Get());
    System::Object* exception = nullptr;
    System::Object* result = InvokeWithObjectArray(*Node::StaticClass().FindMethod("Add", 2), node.Get(), arguments.Get(), &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(UnboxAs<int32_t>(result), 3 + 4 + 42);
    result = InvokeWithObjectArray(*Node::StaticClass().FindMethod("Add", 2), node.Get(), nullptr, &exception);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(&exception->GetClass(), &System::ArgumentException::StaticClass());

    // A value of another type is refused before the call instead of being read as the parameter's.
    arguments->SetRef(1, Box(int32_t(4)).Get());
    result = InvokeWithObjectArray(*Node::StaticClass().FindMethod("Add", 2), node.Get(), arguments.Get(), &exception);
    EXPECT_EQ(result, nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(&exception->GetClass(), &System::ArgumentException::StaticClass());
    Ref<System::Object> keep(exception);
    // A null value passes the type's default.
    arguments->SetRef(1, nullptr);
    result = InvokeWithObjectArray(*Node::StaticClass().FindMethod("Add", 2), node.Get(), arguments.Get(), &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(UnboxAs<int32_t>(result), 3 + 42);
}

TEST_F(ManagedInvocation, UnhandledExceptionHandlersReceiveTheException)
{
    Ref<Tests::Catcher> catcher = New<Tests::Catcher>();
    Ref<System::MulticastDelegate> handler = System::MulticastDelegate::Create(catcher.Get(), "OnUnhandled");
    GetRootDomain().AddUnhandledExceptionHandler(handler.Get());
    System::Object* exception = nullptr;
    Invoke(*Tests::Catcher::StaticClass().FindMethod("Throw"), catcher.Get(), nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    GetRootDomain().RaiseUnhandledException(exception);
    EXPECT_EQ(catcher->m_Calls, 1);
    EXPECT_EQ(catcher->m_Caught, exception);
    GetRootDomain().RemoveUnhandledExceptionHandler(handler.Get());
    GetRootDomain().RaiseUnhandledException(exception);
    EXPECT_EQ(catcher->m_Calls, 1);
}

// The event says whether nothing caught the exception (the runtime ends) or a caller that goes
// on handed it over.
TEST_F(ManagedInvocation, TheUnhandledExceptionEventSaysWhetherTheRuntimeIsTerminating)
{
    Ref<Tests::Catcher> catcher = New<Tests::Catcher>();
    Ref<System::MulticastDelegate> handler = System::MulticastDelegate::Create(catcher.Get(), "OnUnhandled");
    GetRootDomain().AddUnhandledExceptionHandler(handler.Get());
    Ref<System::Exception> exception(CreateException(System::InvalidOperationException::StaticClass(), "lost"));
    GetRootDomain().RaiseUnhandledException(exception.Get());
    EXPECT_FALSE(catcher->m_Terminating);
    GetRootDomain().RaiseUnhandledException(exception.Get(), true);
    EXPECT_TRUE(catcher->m_Terminating);
    GetRootDomain().RemoveUnhandledExceptionHandler(handler.Get());
}
