/*
 * Copies evaluated animation values from a ValueArray to the objects bound to them. The writers
 * walk a list of bindings in step with the values, so a binding's place in the list decides which
 * value it gets, and a target that cannot be written still uses up its place. Transforms are set
 * without notification, while float and reference targets are awakened through ChangedTargets
 * after a change. The root transform has its own pair of functions, since its position and
 * rotation are left alone when root motion is applied.
 */
#include "Runtime/Animation/Animator/AnimatorGenericBindings.h"

#include "Runtime/Animation/BoundCurveValues.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Transform/Transform.h"

namespace Kinetra
{
namespace
{
// Values changed in place are announced to their owner once per run of changes on it.
constexpr AwakeFromLoadMode kAwakeValuesChanged = 16;

Vector3f ToVector3(const float4& v)
{
    return Vector3f(v.x, v.y, v.z);
}

Quaternionf ToQuaternion(const float4& v)
{
    return Quaternionf(v.x, v.y, v.z, v.w);
}

// Holds an announcement back until another target comes or the scope ends, so neighbouring
// bindings of one object cost one AwakeFromLoad. Changes on A, A, B, A announce A, B and then A
// again, because just the last target is remembered.
class ChangedTargets
{
public:
    void Changed(Object* target)
    {
        if (target == m_Last)
            return;
        Flush();
        m_Last = target;
    }
    ~ChangedTargets() { Flush(); }

private:
    void Flush()
    {
        if (m_Last != nullptr)
            m_Last->AwakeFromLoad(kAwakeValuesChanged);
        m_Last = nullptr;
    }
    Object* m_Last = nullptr;
};
}

void WriteTransformBindingValues(const AnimatorGenericBindings& bindings, const ValueArray& values, const Transform* skipped)
{
    // Position, rotation and scale values lie in separate arrays, each with its own counter. For
    // the bindings position A, rotation A, position null, position B, B gets position value 2,
    // because the null target still advances the counter.
    uint32_t position = 0, rotation = 0, scale = 0;
    for (uint64_t i = 0; i < bindings.m_TransformBindingCount; ++i)
    {
        const BoundCurve& bound = bindings.m_TransformBindings[i];
        Transform* transform = static_cast<Transform*>(bound.targetObject);
        const bool write = transform != nullptr && transform != skipped;
        switch (bound.targetType)
        {
            case kBindTransformPosition:
                if (write && position < values.m_PositionCount)
                    transform->SetLocalPositionNoNotify(ToVector3(values.m_PositionValues.Get()[position]));
                ++position;
                break;
            // Euler bindings share the rotation counter and also read a quaternion.
            case kBindTransformRotation:
            case kBindTransformEuler:
                if (write && rotation < values.m_QuaternionCount)
                    transform->SetLocalRotationNoNotify(ToQuaternion(values.m_QuaternionValues.Get()[rotation]));
                ++rotation;
                break;
            case kBindTransformScale:
                if (write && scale < values.m_ScaleCount)
                    transform->SetLocalScaleNoNotify(ToVector3(values.m_ScaleValues.Get()[scale]));
                ++scale;
                break;
            default: break;
        }
    }
}

void WriteFloatBindingValues(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    ChangedTargets changed;
    for (uint64_t i = 0; i < bindings.m_FloatBindingCount && i < values.m_FloatCount; ++i)
    {
        const BoundCurve& bound = bindings.m_FloatBindings[i];
        // Binding i takes value i, so an unbound entry is passed over without shifting those after
        // it.
        if (bound.targetType != kUnboundType && SetBoundCurveFloatValue(bound, values.m_FloatValues.Get()[i]))
            changed.Changed(bound.targetObject);
    }
}

void WritePPtrBindingValues(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    ChangedTargets changed;
    for (uint64_t i = 0; i < bindings.m_PPtrBindingCount && i < values.m_IntCount; ++i)
    {
        const BoundCurve& bound = bindings.m_PPtrBindings[i];
        if (bound.targetType != kUnboundType && SetBoundCurvePPtrValue(bound, values.m_IntValues.Get()[i]))
            changed.Changed(bound.targetObject);
    }
}

bool HasRootTransformValues(const AnimatorGenericBindings& bindings, bool rootMotionApplied)
{
    // With a position index of 0 and no scale index, the result is true without root motion and
    // false with it, as scale alone then counts.
    if (rootMotionApplied || (bindings.m_RootPositionIndex < 0 && bindings.m_RootRotationIndex < 0))
        return bindings.m_RootScaleIndex >= 0;
    return true;
}

void WriteRootTransformValues(const AnimatorGenericBindings& bindings, const ValueArray& values, Transform& root, bool rootMotionApplied)
{
    if (!rootMotionApplied)
    {
        if (bindings.m_RootPositionIndex >= 0 && uint32_t(bindings.m_RootPositionIndex) < values.m_PositionCount)
            root.SetLocalPositionNoNotify(ToVector3(values.m_PositionValues.Get()[bindings.m_RootPositionIndex]));
        if (bindings.m_RootRotationIndex >= 0 && uint32_t(bindings.m_RootRotationIndex) < values.m_QuaternionCount)
            root.SetLocalRotationNoNotify(ToQuaternion(values.m_QuaternionValues.Get()[bindings.m_RootRotationIndex]));
    }
    if (bindings.m_RootScaleIndex >= 0 && uint32_t(bindings.m_RootScaleIndex) < values.m_ScaleCount)
        root.SetLocalScaleNoNotify(ToVector3(values.m_ScaleValues.Get()[bindings.m_RootScaleIndex]));
    // Comes after the last setter, since the setters above do not notify.
    root.SendPendingTransformChanges();
}
}
