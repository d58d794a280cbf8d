/*
 * Moves a value from its start to its end over time and writes it to a transform or through a
 * setter delegate. Advance is the entry point: it drops a tween whose target is gone, calls Begin
 * once to capture the start and fix the end, then turns elapsed time, loops and ease into a
 * fraction for Apply. Apply slerps rotations and interpolates the other kinds as a Vector3, with a
 * float travelling in x. The chained setters only store settings that these steps read later, so
 * SetRelative has to come before the first Advance.
 */
#include "Platform/Tween/Tween.h"

#include <cmath>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/Tween/TweenEase.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/Transform.h"

using VornaEngine::Quaternion;
using VornaEngine::Vector3;

namespace TweenAxis
{
// The one axis a single-axis tween moves, or -1 for a whole-value tween.
int32_t Of(int32_t kind)
{
    switch (kind)
    {
    case Tween::kLocalMoveX:
    case Tween::kMoveX:
        return 0;
    case Tween::kLocalMoveY:
    case Tween::kMoveY:
    case Tween::kScaleY:
        return 1;
    case Tween::kLocalMoveZ:
        return 2;
    default:
        return -1;
    }
}

float& Component(Vector3& v, int32_t axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

bool OfTransform(int32_t kind)
{
    // Relies on the order of Tween::Kind: 0 to 5 and 8 to 10 write a transform, while kFloat (6),
    // kVector3 (7) and kSequence (11) do not. A new kind must be placed with these ranges in mind.
    return kind <= Tween::kLocalMoveZ || (kind >= Tween::kMoveX && kind <= Tween::kScaleY);
}
}

namespace TweenRotation
{
// Slerp along the shorter arc, not clamped to [0, 1] so overshooting eases overshoot the turn too.
Quaternion ShortestSlerp(const Quaternion& a, Quaternion b, float t)
{
    float dot = Quaternion::Dot(a, b);
    // A quaternion and its negation are the same rotation, so a negative dot means the long way
    // round; negating b picks the short one.
    if (dot < 0.0f)
    {
        b = Quaternion{-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly equal rotations keep the linear weights, because sine would approach zero and the
    // divisions would blow up; the normalisation below brings the result back to unit length.
    if (dot < 0.9995f)
    {
        const float theta = std::acos(dot);
        const float sine = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sine;
        wb = std::sin(t * theta) / sine;
    }
    Quaternion q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    const float length = std::sqrt(Quaternion::Dot(q, q));
    return length > 0.0f ? Quaternion{q.x / length, q.y / length, q.z / length, q.w / length} : a;
}
}

Managed::Ref<Tween> Tween::SetEase(int32_t value)
{
    ease = value;
    return this;
}

Managed::Ref<Tween> Tween::SetLoops(int32_t count, int32_t type)
{
    loops = count < -1 ? -1 : (count == 0 ? 1 : count);
    loopType = type == kYoyo ? kYoyo : kRestart;
    return this;
}

Managed::Ref<Tween> Tween::SetRelative(bool isRelative)
{
    relative = isRelative;
    return this;
}

Managed::Ref<Tween> Tween::OnComplete(TweenCallback* callback)
{
    onComplete = callback;
    return this;
}

Managed::Ref<Tween> Tween::SetTarget(System::Object* newTarget)
{
    target = newTarget;
    return this;
}

bool Tween::TargetIsGone() const
{
    if (TweenAxis::OfTransform(kind))
        return !VornaEngine::Object::OperatorBool(transform.Get());
    auto* engineObject = Managed::As<VornaEngine::Object>(target.Get());
    // A target that is no engine object never counts as gone; a value tween is dropped here only
    // when SetTarget tied it to an engine object since destroyed.
    return engineObject != nullptr && !VornaEngine::Object::OperatorBool(engineObject);
}

Vector3 Tween::ReadVector()
{
    switch (kind)
    {
    case kFloat:
        return Vector3{Managed::UnboxAs<float>(floatGetter->Invoke(nullptr)), 0.0f, 0.0f};
    case kVector3:
        return Managed::UnboxAs<Vector3>(vectorGetter->Invoke(nullptr));
    case kMoveX:
    case kMoveY:
        return transform->GetPosition();
    case kScaleY:
        return transform->GetLocalScale();
    default:
        return transform->GetLocalPosition();
    }
}

void Tween::WriteVector(const Vector3& value)
{
    switch (kind)
    {
    case kFloat:
    {
        float single = value.x;
        void* arguments[] = {&single};
        floatSetter->Invoke(arguments);
        return;
    }
    case kVector3:
    {
        Vector3 copy = value;
        void* arguments[] = {&copy};
        vectorSetter->Invoke(arguments);
        return;
    }
    case kMoveX:
    case kMoveY:
        transform->SetPosition(value);
        return;
    case kScaleY:
        transform->SetLocalScale(value);
        return;
    default:
        transform->SetLocalPosition(value);
    }
}

void Tween::Begin()
{
    started = true;
    if (kind == kRotation || kind == kLocalRotation)
    {
        startRotation = kind == kRotation ? transform->GetRotation() : transform->GetLocalRotation();
        // A relative turn adds Euler angles, not quaternions. The sum becomes a rotation only
        // here, so SetRelative may follow the call that gave the angles.
        const Vector3 euler = relative ? startRotation.GetEulerAngles() + endValue : endValue;
        endRotation = Quaternion::EulerFromVector(euler);
        return;
    }
    startValue = ReadVector();
    Vector3 end = startValue;
    if (const int32_t axis = TweenAxis::Of(kind); axis >= 0)
    {
        // One axis moves; the other two keep what they hold while the tween runs.
        float& moved = TweenAxis::Component(end, axis);
        // endValue.x holds the one number whichever axis moves: for kMoveY from (1, 2, 3) with 5,
        // end is (1, 5, 3), or (1, 7, 3) when relative.
        moved = relative ? moved + endValue.x : endValue.x;
    }
    else
        end = relative ? startValue + endValue : endValue;
    endValue = end;
    relative = false;
}

void Tween::Apply(float fraction)
{
    if (kind == kRotation || kind == kLocalRotation)
    {
        const Quaternion value = TweenRotation::ShortestSlerp(startRotation, endRotation, fraction);
        if (kind == kRotation)
            transform->SetRotation(value);
        else
            transform->SetLocalRotation(value);
        return;
    }
    Vector3 value = startValue + (endValue - startValue) * fraction;
    if (const int32_t axis = TweenAxis::Of(kind); axis >= 0)
    {
        // Reads the target again so that two axis tweens can share it: a kMoveX and a kMoveY on
        // one transform each change only their own component and keep the other's latest value.
        Vector3 now = ReadVector();
        TweenAxis::Component(now, axis) = TweenAxis::Component(value, axis);
        value = now;
    }
    WriteVector(value);
}

bool Tween::Advance(float dt, bool safeMode)
{
    if (!active || nested)
        return false;
    if (TargetIsGone())
    {
        if (!safeMode)
            TweenKit::ReportDroppedTween();
        active = false;
        return false;
    }
    if (!started)
        Begin();
    elapsed += dt;
    // A zero or negative duration finishes on the first call, even with endless loops, which keeps
    // the divisions by duration below from running.
    bool finished = duration <= 0.0f;
    if (!finished && elapsed >= duration)
    {
        // One long frame can pass several loops. With duration 2, loops 3 and elapsed 5, passed is
        // 2, which is under 3, so elapsed becomes 1, completedLoops 2 and the position 0.5. With
        // elapsed 6, passed is 3 and the tween finishes.
        const float passed = std::floor(elapsed / duration);
        if (loops >= 0 && static_cast<float>(completedLoops) + passed >= static_cast<float>(loops))
            finished = true;
        else
        {
            elapsed -= passed * duration;
            // Endless loops keep only the parity the yoyo needs.
            const float total = static_cast<float>(completedLoops) + passed;
            completedLoops = loops < 0 ? static_cast<int32_t>(std::fmod(total, 2.0f)) : static_cast<int32_t>(total);
        }
    }
    if (finished)
    {
        completedLoops = loops < 0 ? completedLoops : loops;
        // A yoyo that ran an even number of loops ends where it began.
        const bool backAtStart = loopType == kYoyo && loops > 0 && loops % 2 == 0;
        Apply(backAtStart ? 0.0f : 1.0f);
        // Cleared before the report, so the callback sees this tween as ended and an exception
        // from it cannot lead to a second report.
        active = false;
        if (onComplete)
            onComplete->Invoke(nullptr);
        return false;
    }
    const float position = elapsed / duration;
    // Odd loops of a yoyo run the same curve in reverse: at position 0.25, kOutQuad is evaluated
    // at 0.75 and gives 0.9375.
    const bool backward = loopType == kYoyo && completedLoops % 2 == 1;
    Apply(TweenEase::Evaluate(ease, backward ? 1.0f - position : position));
    return true;
}

// Each delegate type registers just an abstract Invoke; its signature must agree with the unboxing
// in ReadVector and the argument arrays in WriteVector.
VORNA_CLASS_BEGIN(TweenCallback, "TweenKit", "TweenCallback", GetTweenKitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TweenFloatGetter, "TweenKit", "TweenFloatGetter", GetTweenKitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<float()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TweenFloatSetter, "TweenKit", "TweenFloatSetter", GetTweenKitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void(float)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TweenVector3Getter, "TweenKit", "TweenVector3Getter", GetTweenKitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<Vector3()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TweenVector3Setter, "TweenKit", "TweenVector3Setter", GetTweenKitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void(Vector3)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tween, "TweenKit", "Tween", GetTweenKitAssembly, Managed::kClassPublic)
    VORNA_FIELD(kind);
    VORNA_FIELD(target);
    VORNA_FIELD(transform);
    VORNA_FIELD(floatGetter);
    VORNA_FIELD(floatSetter);
    VORNA_FIELD(vectorGetter);
    VORNA_FIELD(vectorSetter);
    VORNA_FIELD(onComplete);
    VORNA_FIELD(startValue);
    VORNA_FIELD(endValue);
    VORNA_FIELD(startRotation);
    VORNA_FIELD(endRotation);
    VORNA_FIELD(duration);
    VORNA_FIELD(elapsed);
    VORNA_FIELD(ease);
    VORNA_FIELD(loops);
    VORNA_FIELD(loopType);
    VORNA_FIELD(completedLoops);
    VORNA_FIELD(relative);
    VORNA_FIELD(started);
    VORNA_FIELD(active);
    VORNA_FIELD(nested);
    VORNA_FIELD(lastFraction);
    VORNA_METHOD(SetEase);
    VORNA_METHOD(SetLoops);
    VORNA_METHOD(SetRelative);
    VORNA_METHOD(OnComplete);
    VORNA_METHOD(SetTarget);
    VORNA_METHOD(Kill);
    VORNA_METHOD(IsActive);
VORNA_CLASS_END
