// Scripts of the tests, written as a game writes them.
#pragma once

#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Networking/WWW.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestClasses.h"

namespace GameScriptsTests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

// Notes each life-cycle message with its game object's name.
class LifeCycleProbe : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LifeCycleProbe, VornaEngine::GameBehaviour)
public:
    void Awake();
    void OnEnable();
    void Start();
    void Update();
    void FixedUpdate();
    void LateUpdate();
    void OnDisable();
    void OnDestroy();
    void DestroyIfDuplicate(const char* message);
    static inline bool s_ThrowInAwake = false;
    static inline bool s_DestroyAgainInOnDestroy = false;
    // The message ("Awake", "OnEnable") in which the probe on the object named "duplicate"
    // destroys itself, as the second copy of a kept singleton does: its game object, or only
    // its component, and then throws when asked.
    static inline const char* s_DuplicateDestroysIn = nullptr;
    static inline bool s_DuplicateDestroysComponentOnly = false;
    static inline bool s_DuplicateThrowsAfter = false;
};

// Game settings kept as a scriptable object.
class RideSettings : public VornaEngine::ScriptableObject
{
    VORNA_CLASS(RideSettings, VornaEngine::ScriptableObject)
public:
    void Awake() { Note("RideSettings.Awake"); }
    void OnEnable() { Note("RideSettings.OnEnable"); }
    void OnDisable() { Note("RideSettings.OnDisable"); }
    void OnDestroy() { Note("RideSettings.OnDestroy"); }
};

// Only Update: joins the update list alone.
class Ticker : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Ticker, VornaEngine::GameBehaviour)
public:
    void Update() { ++m_Ticks; }
    int32_t m_Ticks;
};

// A tuned value the scene stores with the component.
class Tuned : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Tuned, VornaEngine::GameBehaviour)
public:
    void Update() {}
    int32_t m_Speed;
};

// Message methods whose signatures do not fit.
class BadSignatures : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(BadSignatures, VornaEngine::GameBehaviour)
public:
    void Update(int32_t) {}
    Managed::Enumerator LateUpdate();
    Managed::Enumerator Start();
    void OnRenderImage(VornaEngine::RenderTexture*) {}
    void OnCollisionEnter(int32_t) {}
    void OnCollisionExit(VornaEngine::Collision*) {}
    void OnCollisionStay(System::Object*) {}
    void OnTriggerEnter(System::Object*, System::Object*) {}
    void OnApplicationQuit(int32_t) {}
};

// Used by no behaviour: only the cache-sharing test holds its cache.
class CacheProbe : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CacheProbe, VornaEngine::GameBehaviour)
};

class PlainStart : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PlainStart, VornaEngine::GameBehaviour)
public:
    void Start() {}
};

class BaseMover : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(BaseMover, VornaEngine::GameBehaviour)
public:
    void Update() { Note("BaseMover.Update"); }
    void FixedUpdate() { Note("BaseMover.FixedUpdate"); }
};

class FastMover : public BaseMover
{
    VORNA_CLASS(FastMover, BaseMover)
public:
    void Update() { Note("FastMover.Update"); }
};

class AbstractScript : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AbstractScript, VornaEngine::GameBehaviour)
public:
    virtual void Act() = 0;
};

class NotAScript : public VornaEngine::Object
{
    VORNA_CLASS(NotAScript, VornaEngine::Object)
public:
    void Update() {}
};

// Targets of calls by name.
class Receiver : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Receiver, VornaEngine::GameBehaviour)
public:
    void OnFloat(float value);
    void OnDouble(double value);
    void OnInt(int32_t value);
    void OnText(System::String* text);
    // Queues a native message from inside a delivered call: "OnText relayed <text>" to "relay-target".
    void Relay(System::String* text);
    void OnTwo(int32_t a, int32_t b);
    void OnAny(System::Object* value);
    void Ping();
    Managed::Enumerator Countdown(int32_t from);
    void OnApplicationPause(bool paused);
    void OnTransformParentChanged();
    void OnParticleTrigger();
    void OnPreCull();

private:
    void Secret();
};

// Coroutines of every yield kind.
class Waiter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Waiter, VornaEngine::GameBehaviour)
public:
    Managed::Enumerator NeverYields();
    Managed::Enumerator YieldNullTwice();
    Managed::Enumerator WaitSeconds(float seconds);
    Managed::Enumerator WaitFixed();
    Managed::Enumerator WaitEndOfFrame();
    Managed::Enumerator Outer();
    Managed::Enumerator Inner();
    Managed::Enumerator Loop(int32_t tag);
    Managed::Enumerator WaitFor(Managed::Ref<VornaEngine::Coroutine> other, int32_t tag);
    Managed::Enumerator WaitOperation(Managed::Ref<VornaEngine::AsyncOperation> operation, int32_t tag);
    Managed::Enumerator WaitDownload(Managed::Ref<VornaEngine::WWW> download, int32_t tag);
    Managed::Enumerator Throws();
    void Tick();
    void Pulse();
};

// The scene: a rider that pedals every frame and spins in the air on a timer, a spawner on a
// repeating invoke, and an announcer whose countdown nests a coroutine.
class Rider : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Rider, VornaEngine::GameBehaviour)
public:
    void Awake();
    void Start();
    void Update();
    void FixedUpdate();
    Managed::Enumerator Spin();
    void OnLanded();
    int32_t m_Frames;
    int32_t m_Steps;
};

class Spawner : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Spawner, VornaEngine::GameBehaviour)
public:
    void OnEnable();
    void Spawn();
    int32_t m_Spawned;
};

class Announcer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Announcer, VornaEngine::GameBehaviour)
public:
    Managed::Enumerator Start();
    Managed::Enumerator Count(int32_t from);
    void LateUpdate();
};

// Destroys its own component from its constructor.
class DestroysItsComponent : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DestroysItsComponent, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Update() {}
};

// Destroys its game object, or only its component, from its Update and then goes on using
// itself, noting whether its instance had been freed by then; optionally from inside a walk
// of the update list that its Update starts, and optionally throwing at the end.
class DestroysItselfInUpdate : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DestroysItselfInUpdate, VornaEngine::GameBehaviour)
public:
    ~DestroysItselfInUpdate() override { ++s_Freed; }
    void Update();
    int32_t m_Updates;
    static inline int s_Freed = 0;
    static inline bool s_ComponentOnly = false;
    static inline bool s_FromNestedWalk = false;
    static inline bool s_ThrowAfter = false;
};

// Notes its start and each render-object call; the hook runs inside the call when set.
class RenderObjectProbe : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RenderObjectProbe, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnRenderObject();
    static inline void (*s_DuringCall)(RenderObjectProbe& probe) = nullptr;
};

// Used only by the script-host tests: no script object exists for it until they make one.
class HostProbe : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(HostProbe, VornaEngine::GameBehaviour)
};
}
