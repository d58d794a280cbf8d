/*
 * Implements the scripts that the tests put on game objects and registers them, with their
 * methods, in the test assembly. Most methods only note a line, so that a test can compare the
 * order of calls as text; others destroy objects, throw, queue messages or run coroutines to bring
 * about a special case. Static members, set by a test beforehand, switch several of these cases
 * on. The registration blocks at the end give the runtime the names by which it finds classes and
 * methods, so a method started by name needs an entry there, while one called directly from C++
 * does not.
 */
#include "Tests/Runtime/GameScripts/TestScripts.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Core/BehaviourManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/ScriptMessageQueue.h"

namespace GameScriptsTests
{
// The classes registered below join this assembly through TEST_SCRIPT_BEGIN.
VORNA_ASSEMBLY(TestAssembly, "GameScriptsTests.dll")

namespace
{
// Tells instances of one class apart in the journal.
std::string NameOf(const VornaEngine::GameBehaviour& script)
{
    return NativeOf(script).GetName();
}
}

// Acts only in the chosen message and only on the object named "duplicate": with "Awake" chosen,
// that probe is destroyed during Awake, and the call from OnEnable does nothing.
void LifeCycleProbe::DestroyIfDuplicate(const char* message)
{
    // The null test comes first because a std::string cannot be built from a null pointer.
    if (s_DuplicateDestroysIn == nullptr || std::string(s_DuplicateDestroysIn) != message || NameOf(*this) != "duplicate")
        return;
    ::GameBehaviour& native = NativeOf(*this);
    // The cast gives both arms of the conditional a common type, as a component and a game object
    // are different classes.
    DestroyObjectHighLevel(s_DuplicateDestroysComponentOnly ? static_cast<::Object*>(&native) : &native.GetGameObject());
    if (s_DuplicateThrowsAfter)
        Managed::Raise<System::InvalidOperationException>("duplicate");
}

void LifeCycleProbe::Awake()
{
    // Noted before anything can destroy or throw, so the journal shows the call even when it ends
    // in an exception.
    Note("Awake " + NameOf(*this));
    DestroyIfDuplicate("Awake");
    if (s_ThrowInAwake)
        Managed::Raise<System::InvalidOperationException>("awake failed");
}

void LifeCycleProbe::OnEnable()
{
    Note("OnEnable " + NameOf(*this));
    DestroyIfDuplicate("OnEnable");
}

void LifeCycleProbe::Start()
{
    Note("Start " + NameOf(*this));
}

void LifeCycleProbe::Update()
{
    Note("Update " + NameOf(*this));
}

void LifeCycleProbe::FixedUpdate()
{
    Note("FixedUpdate " + NameOf(*this));
}

void LifeCycleProbe::LateUpdate()
{
    Note("LateUpdate " + NameOf(*this));
}

void LifeCycleProbe::OnDisable()
{
    Note("OnDisable " + NameOf(*this));
}

void LifeCycleProbe::OnDestroy()
{
    // Comes before the nested call below, so a second line for the same object would show that the
    // message had run twice.
    Note("OnDestroy " + NameOf(*this));
    // The destroy path entered again for this component from its own OnDestroy.
    if (s_DestroyAgainInOnDestroy)
        NativeOf(*this).WillDestroyComponent();
}

Managed::Enumerator BadSignatures::LateUpdate()
{
    co_yield nullptr;
}

Managed::Enumerator BadSignatures::Start()
{
    co_yield nullptr;
}

void Receiver::OnFloat(float value)
{
    // std::to_string prints six decimals, so 1.5 is noted as "OnFloat 1.500000"; OnDouble does the
    // same.
    Note("OnFloat " + std::to_string(value));
}

void Receiver::OnDouble(double value)
{
    Note("OnDouble " + std::to_string(value));
}

void Receiver::OnInt(int32_t value)
{
    Note("OnInt " + std::to_string(value));
}

void Receiver::OnText(System::String* text)
{
    // An empty text leaves "OnText " with its trailing space.
    Note("OnText " + System::String::ToUTF8(text));
}

void Receiver::Relay(System::String* text)
{
    Note("Relay " + System::String::ToUTF8(text));
    QueueScriptMessage("relay-target", "OnText", ("relayed " + System::String::ToUTF8(text)).c_str());
}

void Receiver::OnTwo(int32_t, int32_t)
{
    Note("OnTwo");
}

void Receiver::OnAny(System::Object*)
{
    Note("OnAny");
}

void Receiver::Ping()
{
    Note("Ping " + NameOf(*this));
}

void Receiver::Secret()
{
    Note("Secret");
}

// From 2 it notes 2 and 1, yielding after each, and "Countdown done" on the resume after the last
// yield. Zero or a negative start yields nothing and notes only the end.
Managed::Enumerator Receiver::Countdown(int32_t from)
{
    for (int32_t i = from; i > 0; --i)
    {
        Note("Countdown " + std::to_string(i));
        co_yield nullptr;
    }
    Note("Countdown done");
}

void Receiver::OnApplicationPause(bool paused)
{
    Note(paused ? "OnApplicationPause true" : "OnApplicationPause false");
}

void Receiver::OnTransformParentChanged()
{
    Note("OnTransformParentChanged");
}

void Receiver::OnParticleTrigger()
{
    Note("OnParticleTrigger");
}

void Receiver::OnPreCull()
{
    Note("OnPreCull");
}

Managed::Enumerator Waiter::NeverYields()
{
    Note("NeverYields ran");
    // Makes the function a coroutine although it has no co_yield.
    co_return;
}

Managed::Enumerator Waiter::YieldNullTwice()
{
    Note("step 1");
    co_yield nullptr;
    Note("step 2");
    co_yield nullptr;
    // Two yields make three steps, so this line needs the coroutine to be resumed twice after its
    // first step.
    Note("step 3");
}

Managed::Enumerator Waiter::WaitSeconds(float seconds)
{
    Note("before wait");
    co_yield VornaEngine::WaitForSeconds(seconds);
    Note("after wait");
}

Managed::Enumerator Waiter::WaitFixed()
{
    co_yield VornaEngine::WaitForFixedUpdate();
    Note("after fixed");
}

Managed::Enumerator Waiter::WaitEndOfFrame()
{
    co_yield VornaEngine::WaitForEndOfFrame();
    Note("after end of frame");
}

// The notes around the yield show whether both steps of Inner ran in between: outer begins, inner
// 1, inner 2, outer ends.
Managed::Enumerator Waiter::Outer()
{
    Note("outer begins");
    Managed::Ref<System::Object> inner = Inner();
    co_yield inner;
    Note("outer ends");
}

Managed::Enumerator Waiter::Inner()
{
    Note("inner 1");
    co_yield nullptr;
    Note("inner 2");
}

// Has no end of its own, so it runs until it is stopped from outside. The tag tells several loops
// apart.
Managed::Enumerator Waiter::Loop(int32_t tag)
{
    for (;;)
    {
        Note("loop " + std::to_string(tag));
        co_yield nullptr;
    }
}

// The reference is taken by value because a coroutine keeps copies of its parameters in its frame,
// where they outlast the caller's own variables. The tag separates several waiters on one
// coroutine.
Managed::Enumerator Waiter::WaitFor(Managed::Ref<VornaEngine::Coroutine> other, int32_t tag)
{
    Note("waiting " + std::to_string(tag));
    co_yield other;
    Note("resumed " + std::to_string(tag));
}

Managed::Enumerator Waiter::WaitOperation(Managed::Ref<VornaEngine::AsyncOperation> operation, int32_t tag)
{
    co_yield operation;
    Note("operation done " + std::to_string(tag));
}

Managed::Enumerator Waiter::WaitDownload(Managed::Ref<VornaEngine::WWW> download, int32_t tag)
{
    co_yield download;
    Note("download done " + std::to_string(tag));
}

Managed::Enumerator Waiter::Throws()
{
    Note("throws step");
    co_yield nullptr;
    // Raised on the resume after the yield, not in the first step, so the failure comes from a
    // coroutine already under way.
    Managed::Raise<System::InvalidOperationException>("coroutine failed");
}

void Waiter::Tick()
{
    Note("Tick");
}

void Waiter::Pulse()
{
    Note("Pulse");
}

void Rider::Awake()
{
    Note("Rider.Awake");
}

void Rider::Start()
{
    Note("Rider.Start");
    StartRoutine(*this, Spin());
}

void Rider::Update()
{
    // Counted without a note, since the number of frames depends on timing; Spin reports the total
    // when its wait is over.
    ++m_Frames;
}

void Rider::FixedUpdate()
{
    ++m_Steps;
}

Managed::Enumerator Rider::Spin()
{
    Note("Rider.Spin takeoff");
    co_yield VornaEngine::WaitForSeconds(0.05f);
    Note("Rider.Spin landing after " + std::to_string(m_Frames) + " frames");
    SendMessageByName(Text("OnLanded").Get());
}

void Rider::OnLanded()
{
    Note("Rider.OnLanded");
}

void Spawner::OnEnable()
{
    Note("Spawner.OnEnable");
    // No delay before the first call, then one every 0.04 seconds.
    InvokeRepeating(Text("Spawn").Get(), 0.0f, 0.04f);
}

void Spawner::Spawn()
{
    ++m_Spawned;
    Note("Spawner.Spawn " + std::to_string(m_Spawned));
    // Stops the repetition from inside the repeated call itself, after the third spawn.
    if (m_Spawned == 3)
        CancelInvoke(Text("Spawn").Get());
}

// Here Start is itself a coroutine. Count(2) notes 2 and then 1, and "Announcer.Go" comes only
// after that countdown and a wait for the end of the frame.
Managed::Enumerator Announcer::Start()
{
    Note("Announcer.Start");
    Managed::Ref<System::Object> count = Count(2);
    co_yield count;
    co_yield VornaEngine::WaitForEndOfFrame();
    Note("Announcer.Go");
}

Managed::Enumerator Announcer::Count(int32_t from)
{
    for (int32_t i = from; i > 0; --i)
    {
        Note("Announcer.Count " + std::to_string(i));
        co_yield nullptr;
    }
}

void Announcer::LateUpdate()
{
    Note("Announcer.LateUpdate");
}

void DestroysItsComponent::Construct()
{
    // Runs while the instance is still being constructed, so the native component must already be
    // linked to it.
    DestroyObjectHighLevel(&NativeOf(*this));
}

void DestroysItselfInUpdate::Update()
{
    // Keeps this call's own number, since a nested call changes the member. Destroying directly,
    // the first call notes 1 and 11. From a nested walk that calls this Update again, the inner
    // call destroys and notes 2 and 12, then the outer one notes 1 and 22.
    const int updates = ++m_Updates;
    if (s_FromNestedWalk && updates == 1)
        GetBehaviourManager().Update();
    else
        DestroyObjectHighLevel(s_ComponentOnly ? static_cast<::Object*>(&NativeOf(*this)) : &NativeOf(*this).GetGameObject());
    // Writes into the instance after the destroy, which holds only if the instance outlives its
    // running call. s_Freed is counted up by the destructor, so a test has to start with it at
    // zero.
    m_Updates += 10;
    Note("Update " + std::to_string(updates) + (s_Freed == 0 ? " alive " : " freed ") + std::to_string(m_Updates));
    // In the nested case only the outer call throws, after the inner one has already destroyed the
    // object.
    if (s_ThrowAfter && updates == 1)
        Managed::Raise<System::InvalidOperationException>("after destroying itself");
}

void RenderObjectProbe::Start()
{
    Note("Start " + NameOf(*this));
}

void RenderObjectProbe::OnRenderObject()
{
    Note("OnRenderObject " + NameOf(*this));
    // Runs after the note, so whatever the hook does follows this probe's own line.
    if (s_DuringCall != nullptr)
        s_DuringCall(*this);
}
}

using namespace Managed;
using namespace GameScriptsTests;

// The C++ class name also becomes the script name that tests look up, as in
// ScriptClass("PlainStart"), so renaming a class breaks those lookups.
#define TEST_SCRIPT_BEGIN(Type, Flags) VORNA_CLASS_BEGIN(Type, "GameScriptsTests", #Type, TestAssembly, Flags)

TEST_SCRIPT_BEGIN(LifeCycleProbe, kClassPublic)
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(FixedUpdate);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnDestroy);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(RideSettings, kClassPublic)
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnDestroy);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(Ticker, kClassPublic)
    VORNA_METHOD(Update);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(BadSignatures, kClassPublic)
    VORNA_METHOD(Update);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnRenderImage);
    VORNA_METHOD(OnCollisionEnter);
    VORNA_METHOD(OnCollisionExit);
    VORNA_METHOD(OnCollisionStay);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(OnApplicationQuit);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(Tuned, kClassPublic)
    VORNA_METHOD(Update);
    // The only field here marked public; the counters of Rider, Spawner and DestroysItselfInUpdate
    // keep the default.
    VORNA_FIELD(m_Speed).Public();
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(CacheProbe, kClassPublic)
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(PlainStart, kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(BaseMover, kClassPublic)
    VORNA_METHOD(Update).Private();
    // Both methods are public in C++ and private only through this registration. FastMover
    // registers an Update of its own but no FixedUpdate, which it has only from this base.
    VORNA_METHOD(FixedUpdate).Private();
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(FastMover, kClassPublic)
    VORNA_METHOD(Update);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(AbstractScript, kClassPublic)
    c.AbstractMethod<void()>("Act");
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(NotAScript, kClassPublic)
    VORNA_METHOD(Update);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(Receiver, kClassPublic)
    VORNA_METHOD(OnFloat);
    VORNA_METHOD(OnDouble);
    VORNA_METHOD(OnInt);
    VORNA_METHOD(OnText);
    VORNA_METHOD(Relay);
    VORNA_METHOD(OnTwo);
    VORNA_METHOD(OnAny);
    VORNA_METHOD(Ping);
    VORNA_METHOD(Countdown);
    VORNA_METHOD(OnApplicationPause);
    VORNA_METHOD(OnTransformParentChanged);
    VORNA_METHOD(OnParticleTrigger);
    VORNA_METHOD(OnPreCull);
    VORNA_METHOD(Secret).Private();
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(Waiter, kClassPublic)
    VORNA_METHOD(NeverYields);
    VORNA_METHOD(YieldNullTwice);
    VORNA_METHOD(WaitSeconds);
    VORNA_METHOD(Loop);
    VORNA_METHOD(Throws);
    VORNA_METHOD(Tick);
    VORNA_METHOD(Pulse);
// Coroutines without an entry, such as Outer or WaitFixed, are started from a direct C++ call, not
// by name.
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(Rider, kClassPublic)
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(FixedUpdate);
    // Needed because Spin sends this message by name; Spin itself is called directly by Start and
    // has no entry.
    VORNA_METHOD(OnLanded);
    VORNA_FIELD(m_Frames);
    VORNA_FIELD(m_Steps);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(Spawner, kClassPublic)
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Spawn);
    VORNA_FIELD(m_Spawned);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(Announcer, kClassPublic)
    VORNA_METHOD(Start);
    VORNA_METHOD(LateUpdate);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(DestroysItsComponent, kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Update);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(DestroysItselfInUpdate, kClassPublic)
    VORNA_METHOD(Update);
    VORNA_FIELD(m_Updates);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(RenderObjectProbe, kClassPublic)
    VORNA_METHOD(Start);
    VORNA_METHOD(OnRenderObject);
VORNA_CLASS_END

TEST_SCRIPT_BEGIN(HostProbe, kClassPublic)
VORNA_CLASS_END
