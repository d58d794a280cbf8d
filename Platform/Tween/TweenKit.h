// TweenKit: the game's tween calls. Every tween made here is ticked once per frame, on scaled
// time, by one hidden behaviour made on first use and kept across scene loads (TweenTicker).
// Tweens take their start value when they first run, so a tween made this frame starts moving
// with the next tick. Kill stops tweens where they are, without their completion report.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/Tween/Tween.h"

// The kit's assembly, "TweenKit.dll".
VORNA_DECLARE_ASSEMBLY(GetTweenKitAssembly)

class TweenSequence;
class TweenTicker;

class TweenKit : public System::Object
{
    VORNA_CLASS(TweenKit, System::Object)
public:
    using TweenList = System::Collections::Generic::List<Managed::Ref<Tween>>;
    // The log behaviours: errors only, errors and warnings (the default), everything.
    static constexpr int32_t kLogErrorsOnly = 0;
    static constexpr int32_t kLogDefault = 1;
    static constexpr int32_t kLogVerbose = 2;

    // The start-up settings. Safe mode (on by default) drops a tween whose target was destroyed
    // quietly; without it the drop is reported as an error. Recycling is kept as a setting only:
    // tweens are never reused, since callers may keep references to the ones they made.
    static void Init(bool recycleAllByDefault, bool useSafeMode, int32_t logBehaviour);

    // Transform tweens to Euler angles (rotate mode 0, the only one, takes the shortest path).
    static Managed::Ref<Tween> DoRotate(VornaEngine::Transform* transform, VornaEngine::Vector3 euler, float duration, int32_t rotateMode);
    static Managed::Ref<Tween> DoLocalRotate(VornaEngine::Transform* transform, VornaEngine::Vector3 euler, float duration,
                                             int32_t rotateMode);
    // Local position, whole or one axis. Snapping to whole numbers is not offered.
    static Managed::Ref<Tween> DoLocalMove(VornaEngine::Transform* transform, VornaEngine::Vector3 position, float duration);
    static Managed::Ref<Tween> DoLocalMoveX(VornaEngine::Transform* transform, float value, float duration);
    static Managed::Ref<Tween> DoLocalMoveY(VornaEngine::Transform* transform, float value, float duration);
    static Managed::Ref<Tween> DoLocalMoveZ(VornaEngine::Transform* transform, float value, float duration);
    // World position along x or y, local scale along y.
    static Managed::Ref<Tween> DoMoveX(VornaEngine::Transform* transform, float value, float duration);
    static Managed::Ref<Tween> DoMoveY(VornaEngine::Transform* transform, float value, float duration);
    static Managed::Ref<Tween> DoScaleY(VornaEngine::Transform* transform, float value, float duration);
    // An empty sequence, played like a tween from its first tick.
    static Managed::Ref<TweenSequence> Sequence();
    // Any value through its getter and setter.
    static Managed::Ref<Tween> ToFloat(TweenFloatGetter* getter, TweenFloatSetter* setter, float end, float duration);
    static Managed::Ref<Tween> ToVector3(TweenVector3Getter* getter, TweenVector3Setter* setter, VornaEngine::Vector3 end, float duration);

    // Kills the running tweens of the target (not those inside a sequence); how many there were.
    static int32_t Kill(System::Object* target);
    static int32_t KillAll();
    // Running tweens (of every target), a sequence counting as one.
    static int32_t TotalPlayingTweens();

    // One frame: every running tween advances by dt seconds, in the order they were made; tweens
    // made by a completion report start with the next frame.
    static void Tick(float dt);
    // A tween dropped outside safe mode.
    static void ReportDroppedTween();
    // The hidden behaviour, once a tween or Init made it.
    static TweenTicker* GetTicker() { return s_Ticker.Get(); }

    static bool s_SafeMode;
    static bool s_Recycle;
    static int32_t s_LogBehaviour;

private:
    static Managed::Ref<Tween> Add(int32_t kind, VornaEngine::Transform* transform, System::Object* target, float duration);
    static Managed::Ref<Tween> AddAxisMove(int32_t kind, VornaEngine::Transform* transform, float value, float duration);
    static TweenList& Running();
    static bool AdvanceGuarded(Tween& tween, float dt);
    static void EnsureTicker();

    static Managed::Ref<TweenList> s_Running;
    static Managed::Ref<TweenTicker> s_Ticker;
};
