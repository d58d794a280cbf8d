// The behaviour-script API's members reach the script host through the internal calls: the
// order of their checks and texts, delayed calls by name, the layout flag, and the coroutine
// handle whose release makes it a null reference.
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestSupport.h"
#include "Tests/Runtime/GameScripts/TestScripts.h"

namespace
{
using Journal = std::vector<std::string>;
using GameScriptsTests::Waiter;

// Gives each test a new Waiter script on a game object named "w".
class BehaviourScriptApiTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_Behaviour = &MakeScript("Waiter", "w");
    }
    // Looks the managed instance up through m_Behaviour on each call, so a test that destroys the
    // behaviour has to take its own reference beforehand.
    Waiter& Script() { return Instance<Waiter>(*m_Behaviour); }
    GameBehaviour* m_Behaviour = nullptr;
};

TEST_F(BehaviourScriptApiTest, InvokeByNameRunsOnceOrRepeatsAndIsCancelledByNameOrAll)
{
    // Even a delay of 0 does not run inside the call: the invoke is pending until the next frame.
    Script().Invoke(Text("Tick").Get(), 0.0f);
    EXPECT_TRUE(Script().IsInvoking(Text("Tick").Get()));
    EXPECT_TRUE(Script().IsInvokingAny());
    RunFrame();
    EXPECT_EQ(Take(), (Journal{"Tick"}));
    EXPECT_FALSE(Script().IsInvokingAny());

    // A repeat rate of 0 is a single delayed call.
    Script().InvokeRepeating(Text("Tick").Get(), 0.0f, 0.0f);
    RunFrames(3);
    EXPECT_EQ(Take(), (Journal{"Tick"}));

    // No frame runs between these calls, so Pulse is cancelled before its first run and Tick is
    // still ten seconds away. That is why the journal stays empty at the end.
    Script().InvokeRepeating(Text("Pulse").Get(), 0.0f, 0.02f);
    Script().Invoke(Text("Tick").Get(), 10.0f);
    Script().CancelInvoke(Text("Pulse").Get());
    EXPECT_FALSE(Script().IsInvoking(Text("Pulse").Get()));
    EXPECT_TRUE(Script().IsInvoking(Text("Tick").Get()));
    Script().CancelAllInvokes();
    EXPECT_FALSE(Script().IsInvokingAny());
    RunFrames(2);
    EXPECT_EQ(Take(), Journal{});

    // A rate of 0 was accepted above as a single call, but a positive rate under the limit is
    // refused. The text is compared whole, lone closing parenthesis included.
    EXPECT_EQ(MessageRaisedBy<VornaEngine::VornaException>([&] { Script().InvokeRepeating(Text("Tick").Get(), 0.0f, 0.000001f); }),
              "Invoke repeat rate has to be larger than 0.00001F)");
}

TEST_F(BehaviourScriptApiTest, CoroutineCallsTestTheArgumentBeforeThisAndThisBeforeItsKind)
{
    // Taken while the behaviour is alive; the calls after Destroy go through this reference.
    Managed::Ref<Waiter> script = &Script();
    // The Transform behind this wrapper is alive, so a null test on the receiver passes and only
    // the test of its kind can fail.
    Managed::Ref<System::Object> transform = GetOrCreateScriptingWrapper(m_Behaviour->GetGameObject().GetTransformComponent());
    // A managed reference to an engine object that is no script component.
    auto* notAScript = reinterpret_cast<VornaEngine::GameBehaviour*>(transform.Get());
    // Has to stay in scope as long as the raw enumerator pointer taken from it is used.
    Managed::Enumerator routine = script->YieldNullTwice();
    System::Object* enumerator = Managed::AsObject(routine.Get());

    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { notAScript->StartCoroutineFromEnumerator(enumerator); }),
              "Coroutines can only be started from a GameBehaviour");
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { notAScript->StartCoroutine(Text("Loop").Get(), nullptr); }),
              "Coroutines can only be started from a GameBehaviour");
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { notAScript->StopCoroutineFromEnumerator(enumerator); }),
              "Coroutines can only be stopped on a GameBehaviour");
    // The receiver is wrong here too, yet the null argument decides the exception, so the argument
    // is tested first.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { notAScript->StartCoroutineFromEnumerator(nullptr); }), "(null)");

    // From here on the receiver has no native object. Both checks raise the same exception type,
    // and only the text tells them apart: "(null)" comes from the argument, the empty text from
    // the receiver. A null argument still wins over a dead receiver.
    Destroy(*m_Behaviour);
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { script->StartCoroutineFromEnumerator(nullptr); }), "(null)");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { script->StartCoroutineByName(nullptr); }), "(null)");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { script->StopCoroutineFromEnumerator(nullptr); }), "(null)");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { script->StartCoroutineFromEnumerator(enumerator); }), "");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { script->StopCoroutine(Text("Loop").Get()); }), "");
}

TEST_F(BehaviourScriptApiTest, AReleasedHandleIsANullCoroutineAndStoppingByHandleOrEnumeratorEndsIt)
{
    Managed::Ref<VornaEngine::Coroutine> handle = StartRoutine(Script(), Script().YieldNullTwice());
    ASSERT_NE(handle, nullptr);
    // Discards the step that ran inside the start, so anything found later would have run after
    // the stop.
    Take();
    Script().StopCoroutineHandle(handle.Get());
    RunFrames(2);
    EXPECT_EQ(Take(), Journal{});

    // Releasing clears the handle's native pointer. The managed object lives on, but passing it
    // now fails exactly like passing a null reference.
    handle->ReleaseCoroutine();
    EXPECT_EQ(handle->m_Ptr, nullptr);
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { Script().StopCoroutineHandle(handle.Get()); }), "(null)");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { Script().StopCoroutineHandle(nullptr); }), "(null)");

    Managed::Enumerator routine = Script().YieldNullTwice();
    System::Object* enumerator = Managed::AsObject(routine.Get());
    // The returned handle is dropped on purpose: the enumerator object alone has to be enough to
    // find the coroutine again.
    Script().StartCoroutineFromEnumerator(enumerator);
    Take();
    Script().StopCoroutineFromEnumerator(enumerator);
    RunFrames(2);
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(BehaviourScriptApiTest, TheLayoutFlagRoundTrips)
{
    // Flipping whatever value is found keeps the test independent of the default. The flag is then
    // read from the native and from the script side, which must agree.
    const bool initial = Script().GetUseGUILayout();
    Script().SetUseGUILayout(!initial);
    EXPECT_EQ(m_Behaviour->GetUseGUILayout(), !initial);
    EXPECT_EQ(Script().GetUseGUILayout(), !initial);
    Script().SetUseGUILayout(initial);
}
}
