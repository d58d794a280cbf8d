/*
 * Creates tweens, keeps them in one shared list and advances them. Each creating call makes sure
 * the ticker exists and lists a tween that does nothing until Tick first advances it, which leaves
 * the caller time to chain settings. Tick walks the list through AdvanceGuarded and then compacts
 * it; killing only clears a tween's active flag, and the entry stays until that compaction. Safe
 * mode, set by Init, decides whether a managed exception from a tween is logged and swallowed or
 * passed on, and whether a lost target goes unreported.
 */
#include "Platform/Tween/TweenKit.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InvokeInline.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Tween/TweenSequence.h"
#include "Platform/Tween/TweenTicker.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

VORNA_ASSEMBLY(GetTweenKitAssembly, "TweenKit.dll")

namespace TweenKitTexts
{
inline constexpr const char kTickerName[] = "[TweenKit]";
inline constexpr const char kDroppedTween[] = "TweenKit: a tween's target was destroyed; the tween was dropped";
// Kept out of the hierarchy view; DontDestroyOnLoad keeps it across scene loads.
inline constexpr int32_t kHideInHierarchy = 1;
}

bool TweenKit::s_SafeMode = true;
bool TweenKit::s_Recycle = false;
int32_t TweenKit::s_LogBehaviour = TweenKit::kLogDefault;
// Null until Running() first makes it; Kill, KillAll and TotalPlayingTweens test for that instead
// of creating a list.
Managed::Ref<TweenKit::TweenList> TweenKit::s_Running;
Managed::Ref<TweenTicker> TweenKit::s_Ticker;

void TweenKit::Init(bool recycleAllByDefault, bool useSafeMode, int32_t logBehaviour)
{
    s_Recycle = recycleAllByDefault;
    s_SafeMode = useSafeMode;
    s_LogBehaviour = logBehaviour;
    EnsureTicker();
}

TweenKit::TweenList& TweenKit::Running()
{
    if (!s_Running)
        s_Running = Managed::New<TweenList>();
    return *s_Running;
}

void TweenKit::EnsureTicker()
{
    // The engine's own bool test is used rather than a null check, because a destroyed ticker can
    // still be a non-null reference; a new host is then built.
    if (VornaEngine::Object::OperatorBool(s_Ticker.Get()))
        return;
    Managed::Ref<VornaEngine::GameObject> host = Managed::New<VornaEngine::GameObject>();
    host->ConstructNamed(System::String::New(TweenKitTexts::kTickerName).Get());
    host->SetHideFlags(TweenKitTexts::kHideInHierarchy);
    s_Ticker = host->AddComponentOfType<TweenTicker>();
    if (VornaEngine::Application::GetIsPlaying())
        VornaEngine::Object::DontDestroyOnLoad(host.Get());
}

Managed::Ref<Tween> TweenKit::Add(int32_t kind, VornaEngine::Transform* transform, System::Object* target, float duration)
{
    // Makes Init optional: the first tween builds the ticker by itself, with the default settings.
    EnsureTicker();
    Managed::Ref<Tween> tween = Managed::New<Tween>();
    tween->kind = kind;
    tween->transform = transform;
    tween->target = target;
    tween->duration = duration;
    // The tween is listed before its caller has set the end value; this works because Begin reads
    // endValue only on the first Advance.
    Running().Add(tween);
    return tween;
}

Managed::Ref<Tween> TweenKit::DoRotate(VornaEngine::Transform* transform, VornaEngine::Vector3 euler, float duration, int32_t)
{
    // Raised before Add, so a failed call leaves no tween in the list.
    if (transform == nullptr)
        Managed::Raise<System::NullReferenceException>();
    Managed::Ref<Tween> tween = Add(Tween::kRotation, transform, transform, duration);
    // Stored as angles; Begin turns them into a quaternion once it knows whether the tween is
    // relative.
    tween->endValue = euler;
    return tween;
}

Managed::Ref<Tween> TweenKit::DoLocalRotate(VornaEngine::Transform* transform, VornaEngine::Vector3 euler, float duration, int32_t)
{
    if (transform == nullptr)
        Managed::Raise<System::NullReferenceException>();
    Managed::Ref<Tween> tween = Add(Tween::kLocalRotation, transform, transform, duration);
    tween->endValue = euler;
    return tween;
}

Managed::Ref<Tween> TweenKit::DoLocalMove(VornaEngine::Transform* transform, VornaEngine::Vector3 position, float duration)
{
    if (transform == nullptr)
        Managed::Raise<System::NullReferenceException>();
    Managed::Ref<Tween> tween = Add(Tween::kLocalMove, transform, transform, duration);
    tween->endValue = position;
    return tween;
}

Managed::Ref<Tween> TweenKit::AddAxisMove(int32_t kind, VornaEngine::Transform* transform, float value, float duration)
{
    if (transform == nullptr)
        Managed::Raise<System::NullReferenceException>();
    Managed::Ref<Tween> tween = Add(kind, transform, transform, duration);
    // The number sits in x whatever the axis: DoLocalMoveZ with 4 stores (4, 0, 0), and Begin puts
    // the 4 into z.
    tween->endValue = VornaEngine::Vector3{value, 0.0f, 0.0f};
    return tween;
}

Managed::Ref<Tween> TweenKit::DoLocalMoveX(VornaEngine::Transform* transform, float value, float duration)
{
    return AddAxisMove(Tween::kLocalMoveX, transform, value, duration);
}

Managed::Ref<Tween> TweenKit::DoLocalMoveY(VornaEngine::Transform* transform, float value, float duration)
{
    return AddAxisMove(Tween::kLocalMoveY, transform, value, duration);
}

Managed::Ref<Tween> TweenKit::DoLocalMoveZ(VornaEngine::Transform* transform, float value, float duration)
{
    return AddAxisMove(Tween::kLocalMoveZ, transform, value, duration);
}

Managed::Ref<Tween> TweenKit::DoMoveX(VornaEngine::Transform* transform, float value, float duration)
{
    return AddAxisMove(Tween::kMoveX, transform, value, duration);
}

Managed::Ref<Tween> TweenKit::DoMoveY(VornaEngine::Transform* transform, float value, float duration)
{
    return AddAxisMove(Tween::kMoveY, transform, value, duration);
}

Managed::Ref<Tween> TweenKit::DoScaleY(VornaEngine::Transform* transform, float value, float duration)
{
    return AddAxisMove(Tween::kScaleY, transform, value, duration);
}

Managed::Ref<TweenSequence> TweenKit::Sequence()
{
    EnsureTicker();
    Managed::Ref<TweenSequence> sequence = Managed::New<TweenSequence>();
    // Repeats the steps of Add for the derived type. kSequence lies outside the transform kinds,
    // so TargetIsGone looks only at target, which this call does not set.
    sequence->kind = Tween::kSequence;
    Running().Add(sequence.Get());
    return sequence;
}

Managed::Ref<Tween> TweenKit::ToFloat(TweenFloatGetter* getter, TweenFloatSetter* setter, float end, float duration)
{
    if (getter == nullptr || setter == nullptr)
        Managed::Raise<System::ArgumentNullException>();
    // No target is recorded, so Kill(target) cannot find this tween until SetTarget names one.
    Managed::Ref<Tween> tween = Add(Tween::kFloat, nullptr, nullptr, duration);
    tween->floatGetter = getter;
    tween->floatSetter = setter;
    tween->endValue = VornaEngine::Vector3{end, 0.0f, 0.0f};
    return tween;
}

Managed::Ref<Tween> TweenKit::ToVector3(TweenVector3Getter* getter, TweenVector3Setter* setter, VornaEngine::Vector3 end, float duration)
{
    if (getter == nullptr || setter == nullptr)
        Managed::Raise<System::ArgumentNullException>();
    Managed::Ref<Tween> tween = Add(Tween::kVector3, nullptr, nullptr, duration);
    tween->vectorGetter = getter;
    tween->vectorSetter = setter;
    tween->endValue = end;
    return tween;
}

int32_t TweenKit::Kill(System::Object* target)
{
    if (target == nullptr || !s_Running)
        return 0;
    int32_t killed = 0;
    for (Managed::Ref<Tween>& tween : *s_Running)
    {
        // Nested tweens are passed over, since their sequence drives them; matching is by object
        // identity. Entries stay in the list, so a callback may call this during Tick without
        // shifting the indices.
        if (tween->IsActive() && !tween->nested && tween->target.Get() == target)
        {
            tween->Kill();
            ++killed;
        }
    }
    return killed;
}

int32_t TweenKit::KillAll()
{
    // Counted first, because after the loop nothing listed would be active. The loop also stops
    // nested tweens still in the list, which the count leaves out.
    const int32_t running = TotalPlayingTweens();
    if (s_Running)
        for (Managed::Ref<Tween>& tween : *s_Running)
            tween->Kill();
    return running;
}

int32_t TweenKit::TotalPlayingTweens()
{
    int32_t running = 0;
    if (s_Running)
        for (Managed::Ref<Tween>& tween : *s_Running)
            running += tween->IsActive() && !tween->nested ? 1 : 0;
    return running;
}

namespace
{
// Each tween's fields, its transform's managed object and that one's engine object lie apart on
// the heap, and each step reads them one after the other before it can go on. The tick fetches
// a tween's fields kFetchTweenAhead steps ahead, its transform's managed object (once the fields
// have arrived) kFetchTransformAhead steps ahead and the engine object (once that has arrived)
// kFetchEngineTransformAhead steps ahead, so that the misses of several tweens overlap.
constexpr int32_t kFetchTweenAhead = 8;
// The distances must fall in this order, since each fetch reads what the one before brought in.
// Tween 10 has its fields fetched at step 2, its transform at step 6 and its engine object at step
// 8, and is advanced at step 10.
constexpr int32_t kFetchTransformAhead = 4;
constexpr int32_t kFetchEngineTransformAhead = 2;

inline void FetchTween(const Tween* tween)
{
    // Touches the start, 64 bytes on and the last byte, as the fields span more than one cache
    // line. A prefetch is only a hint and does not fault.
    __builtin_prefetch(tween);
    __builtin_prefetch(reinterpret_cast<const char*>(tween) + 64);
    __builtin_prefetch(reinterpret_cast<const char*>(tween) + sizeof(Tween) - 1);
}

inline void FetchTransform(const Tween* tween)
{
    if (const VornaEngine::Transform* transform = tween->transform.Get())
        __builtin_prefetch(reinterpret_cast<const char*>(transform) + 16);
}

// The engine object's head, where setting a value starts reading.
inline void FetchEngineTransform(const Tween* tween)
{
    if (const VornaEngine::Transform* transform = tween->transform.Get())
        if (const void* native = transform->GetCachedPtr())
        {
            __builtin_prefetch(native);
            __builtin_prefetch(static_cast<const char*>(native) + 64);
        }
}
}

// In safe mode a tween whose getter, setter or completion throws is reported once and dropped:
// left running it would throw again every tick and stop the tweens after it in the list.
bool TweenKit::AdvanceGuarded(Tween& tween, float dt)
{
    try
    {
        return tween.Advance(dt, s_SafeMode);
    }
    catch (const Managed::ManagedException&)
    {
        // Outside safe mode the exception leaves Tick at once: later tweens are not advanced in
        // this tick and the list is not compacted.
        if (!s_SafeMode)
            throw;
        const Managed::Ref<System::Object> caught = Managed::CaughtAsManagedException();
        VornaEngine::Debug::LogExceptionObject(Managed::As<System::Exception>(caught.Get()));
        tween.Kill();
        // False makes Tick treat this as an ended tween and compact the list.
        return false;
    }
}

void TweenKit::Tick(float dt)
{
    TweenList& running = Running();
    // Only the tweens there before this tick; a completion report may add or kill tweens. Ended
    // tweens are dropped when one ended here; a killed one never advances again, so one killed
    // from a setter is dropped on a later tick. A tween placed in a sequence leaves the list.
    // Only tweens still in the list are read ahead.
    const int32_t count = running.GetCount();
    bool anyEnded = false;
    for (int32_t i = 0; i < count; ++i)
    {
        if (i + kFetchTweenAhead < running.GetCount())
            FetchTween(running[i + kFetchTweenAhead].Get());
        if (i + kFetchTransformAhead < running.GetCount())
            FetchTransform(running[i + kFetchTransformAhead].Get());
        if (i + kFetchEngineTransformAhead < running.GetCount())
            FetchEngineTransform(running[i + kFetchEngineTransformAhead].Get());
        // False also comes back for tweens killed earlier or nested since the last tick, so they
        // trigger the compaction too.
        anyEnded |= !AdvanceGuarded(*running[i].Get(), dt);
    }
    if (!anyEnded)
        return;
    // Compacts in place and keeps the order: with A, an ended B, C and D, C moves to slot 1 and D
    // to slot 2, then the tail is cut to three entries. The bound is the current count, not the
    // one taken before the first loop, so tweens added by callbacks during the tick survive.
    int32_t kept = 0;
    for (int32_t i = 0; i < running.GetCount(); ++i)
        if (running[i]->IsActive() && !running[i]->nested)
        {
            if (kept != i)
                running[kept] = running[i];
            ++kept;
        }
    while (running.GetCount() > kept)
        running.RemoveAt(running.GetCount() - 1);
}

void TweenKit::ReportDroppedTween()
{
    // Reached from Advance only when safe mode is off; otherwise a tween with a lost target is
    // dropped silently.
    VornaEngine::Debug::LogErrorMessage(System::String::New(TweenKitTexts::kDroppedTween).Get());
}

// Sealed and abstract together mark a static class in .NET metadata, which cannot be instantiated,
// so the state is registered as statics.
VORNA_CLASS_BEGIN(TweenKit, "TweenKit", "TweenKit", GetTweenKitAssembly, Managed::kClassPublic | Managed::kClassSealed | Managed::kClassAbstract)
    c.Static("safeMode", &s_SafeMode);
    c.Static("recycleAllByDefault", &s_Recycle);
    c.Static("logBehaviour", &s_LogBehaviour);
    c.Static("running", &s_Running);
    c.Static("ticker", &s_Ticker);
    VORNA_METHOD(Init);
    VORNA_METHOD(DoRotate);
    VORNA_METHOD(DoLocalRotate);
    VORNA_METHOD(DoLocalMove);
    VORNA_METHOD(DoLocalMoveX);
    VORNA_METHOD(DoLocalMoveY);
    VORNA_METHOD(DoLocalMoveZ);
    VORNA_METHOD(DoMoveX);
    VORNA_METHOD(DoMoveY);
    VORNA_METHOD(DoScaleY);
    VORNA_METHOD(Sequence);
    VORNA_METHOD(ToFloat);
    VORNA_METHOD(ToVector3);
    VORNA_METHOD(Kill);
    VORNA_METHOD(KillAll);
    VORNA_METHOD(TotalPlayingTweens);
    VORNA_METHOD(Tick);
VORNA_CLASS_END
