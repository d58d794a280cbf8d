// One tween: moves one value of its target from where it is when the tween first runs to an end
// value over a duration, eased, looped (restarting or yoyo), then reports its completion once.
// The kit (TweenKit) makes, ticks and kills tweens; the setters here chain like the kit's calls.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Object;
class Transform;
}

// The delegates the kit calls: the completion report and the getters and setters of value tweens.
class TweenCallback : public System::MulticastDelegate
{
    VORNA_CLASS(TweenCallback, System::MulticastDelegate)
};
class TweenFloatGetter : public System::MulticastDelegate
{
    VORNA_CLASS(TweenFloatGetter, System::MulticastDelegate)
};
class TweenFloatSetter : public System::MulticastDelegate
{
    VORNA_CLASS(TweenFloatSetter, System::MulticastDelegate)
};
class TweenVector3Getter : public System::MulticastDelegate
{
    VORNA_CLASS(TweenVector3Getter, System::MulticastDelegate)
};
class TweenVector3Setter : public System::MulticastDelegate
{
    VORNA_CLASS(TweenVector3Setter, System::MulticastDelegate)
};

class Tween : public System::Object
{
    VORNA_CLASS(Tween, System::Object)
public:
    enum Kind : int32_t
    {
        kRotation,
        kLocalRotation,
        kLocalMove,
        kLocalMoveX,
        kLocalMoveY,
        kLocalMoveZ,
        kFloat,
        kVector3,
        // World position along x or y, local scale along y, and a sequence of other tweens.
        kMoveX,
        kMoveY,
        kScaleY,
        kSequence,
    };
    enum LoopType : int32_t
    {
        kRestart = 0,
        kYoyo = 1,
    };

    // --- The chained settings (each returns this tween) ---
    Managed::Ref<Tween> SetEase(int32_t ease);
    // A count below -1 counts as -1 (endless), 0 as 1.
    Managed::Ref<Tween> SetLoops(int32_t count, int32_t type);
    // The end value is added to the start value.
    Managed::Ref<Tween> SetRelative(bool isRelative);
    Managed::Ref<Tween> OnComplete(TweenCallback* callback);
    // What kill-by-target finds this tween by (a transform tween's target is its transform).
    Managed::Ref<Tween> SetTarget(System::Object* newTarget);
    // Stops the tween where its value is, without the completion report.
    void Kill() { active = false; }
    bool IsActive() const { return active; }
    int32_t CompletedLoops() const { return completedLoops; }

    // One frame of dt seconds; false once the tween has ended (completed, killed or dropped).
    bool Advance(float dt, bool safeMode);
    // The target the tween writes has been destroyed.
    bool TargetIsGone() const;

    // --- Fields ---
    int32_t kind = kFloat;
    Managed::Ref<System::Object> target;
    Managed::Ref<VornaEngine::Transform> transform;
    Managed::Ref<TweenFloatGetter> floatGetter;
    Managed::Ref<TweenFloatSetter> floatSetter;
    Managed::Ref<TweenVector3Getter> vectorGetter;
    Managed::Ref<TweenVector3Setter> vectorSetter;
    Managed::Ref<TweenCallback> onComplete;
    VornaEngine::Vector3 startValue{};
    VornaEngine::Vector3 endValue{};
    VornaEngine::Quaternion startRotation{};
    VornaEngine::Quaternion endRotation{};
    float duration = 0.0f;
    float elapsed = 0.0f;
    int32_t ease = 0;
    int32_t loops = 1;
    int32_t loopType = kRestart;
    int32_t completedLoops = 0;
    bool relative = false;
    bool started = false;
    bool active = true;
    // A tween placed in a sequence: the sequence drives it, the kit no longer does.
    bool nested = false;
    // The fraction last written by its sequence (-1 before the first).
    float lastFraction = -1.0f;

protected:
    friend class TweenSequence;
    virtual void Begin();
    // Writes the value at the eased fraction (0 start, 1 end).
    virtual void Apply(float fraction);

private:
    VornaEngine::Vector3 ReadVector();
    void WriteVector(const VornaEngine::Vector3& value);
};
