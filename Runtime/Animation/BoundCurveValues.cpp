/*
 * Moves one animated value between a curve and its target, choosing the access by the binding's
 * target type. Direct targets are read and written through the raw pointer, the active flag goes
 * through the game object, and other types go to the custom binding if there is one. Setters
 * report a change only for direct writes.
 */
#include "Runtime/Animation/BoundCurveValues.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/ScriptSerialization/ScriptFieldTargets.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace BoundCurveValuesDetail
{
inline bool IsTrue(float value)
{
    // Both comparisons are false for NaN.
    return value > 0.001f || value < -0.001f;
}
} // namespace BoundCurveValuesDetail

float GetBoundCurveFloatValue(const BoundCurve& bound)
{
    switch (bound.targetType)
    {
    case kBindFloat:
        return *static_cast<const float*>(bound.targetPtr);
    case kBindFloatToBool:
        return *static_cast<const uint8_t*>(bound.targetPtr) != 0 ? 1.0f : 0.0f;
    case kBindGameObjectActive:
        return static_cast<const GameObject*>(bound.targetObject)->IsActive() ? 1.0f : 0.0f;
    default:
        // A binding with neither a known type nor a handler reads as 0, and writing to it does
        // nothing.
        return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0f;
    }
}

bool SetBoundCurveFloatValue(const BoundCurve& bound, float value)
{
    switch (bound.targetType)
    {
    case kBindFloat:
    {
        float& field = *static_cast<float*>(bound.targetPtr);
        // Compared before the store, which would hide the difference. Writing NaN reports a change
        // each time, since NaN differs even from itself.
        const bool changed = field != value;
        field = value;
        return changed;
    }
    case kBindFloatToBool:
    {
        uint8_t& field = *static_cast<uint8_t*>(bound.targetPtr);
        // The comparison uses the stored 0 or 1, not the float: 0.5 followed by 0.7 reports a
        // change at most once.
        const uint8_t stored = BoundCurveValuesDetail::IsTrue(value) ? 1 : 0;
        const bool changed = field != stored;
        field = stored;
        return changed;
    }
    case kBindGameObjectActive:
        static_cast<GameObject*>(bound.targetObject)->SetActive(BoundCurveValuesDetail::IsTrue(value));
        return false;
    default:
        if (bound.customBinding != nullptr)
            bound.customBinding->SetFloatValue(bound, value);
        return false;
    }
}

int32_t GetBoundCurvePPtrValue(const BoundCurve& bound)
{
    if (bound.targetType == kBindPPtr)
        return GetInstanceIDFromScriptingObject(*static_cast<ScriptingObjectPtr const*>(bound.targetPtr));
    return bound.customBinding != nullptr ? bound.customBinding->GetPPtrValue(bound) : 0;
}

bool SetBoundCurvePPtrValue(const BoundCurve& bound, int32_t instanceID)
{
    if (bound.targetType == kBindPPtr)
    {
        ScriptingObjectPtr wrapper = InstanceIDToScriptingObject(instanceID);
        // Taken before the store below overwrites the old reference.
        const bool changed = *static_cast<ScriptingObjectPtr const*>(bound.targetPtr) != wrapper;
        StoreScriptFieldReference(bound.targetPtr, wrapper);
        return changed;
    }
    if (bound.customBinding != nullptr)
        bound.customBinding->SetPPtrValue(bound, instanceID);
    return false;
}
