// Engine side of VornaEngine.AnimationCurve's internal calls: the managed object holds the address
// of a native float curve in its first field.
#include <algorithm>
#include <cmath>

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/Animation/Keyframe.h"

namespace AnimationCurveBindings
{
AnimationCurve& Self(ScriptingObjectPtr self)
{
    return *GetNativeHandleOrThrow<AnimationCurve>(self);
}

// The array's keys with a finite time and value, sorted by time.
void AssignScriptKeys(AnimationCurve& curve, ScriptingArrayPtr keys)
{
    const int32_t count = ScriptingArrayLength(keys);
    dynamic_array<Keyframe> kept(kMemTempAlloc);
    kept.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const Keyframe& key = *static_cast<const Keyframe*>(ScriptingArrayElementPtr(keys, i, sizeof(Keyframe)));
        if (std::isfinite(key.time) && std::isfinite(key.value))
            kept.push_back(key);
    }
    std::sort(kept.begin(), kept.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curve.Assign(kept.data(), kept.data() + kept.size());
}

// A new curve, replacing whatever the object held.
void Init(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    if (self == nullptr)
        RaiseNullExceptionObjectNull();
    AnimationCurve* curve = VORNA_NEW(AnimationCurve, kMemDefault)(kMemDynamicArray);
    if (keys != nullptr)
        AssignScriptKeys(*curve, keys);
    SetCachedPtrInScriptingObject(self, curve);
}

// The pointer is cleared with the curve, so a second clean-up does nothing and a later call
// raises "GetRef" instead of touching freed memory.
void Cleanup(ScriptingObjectPtr self)
{
    AnimationCurve* curve = self != nullptr ? static_cast<AnimationCurve*>(GetCachedPtrFromScriptingObject(self)) : nullptr;
    if (curve == nullptr)
        return;
    SetCachedPtrInScriptingObject(self, nullptr);
    VORNA_DELETE(curve, kMemDefault);
}

float Evaluate(ScriptingObjectPtr self, float time)
{
    return Self(self).Evaluate(time);
}

int32_t INTERNAL_CALL_AddKey_Internal(ScriptingObjectPtr self, const Keyframe* key)
{
    return Self(self).AddKey(*key);
}

int32_t get_length(ScriptingObjectPtr self)
{
    return Self(self).GetKeyCount();
}

void INTERNAL_CALL_GetKey_Internal(ScriptingObjectPtr self, int32_t index, Keyframe* key)
{
    const AnimationCurve& curve = Self(self);
    if (index < 0 || index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("GetKey");
    *key = curve.GetKey(index);
}

ScriptingArrayPtr GetKeys(ScriptingObjectPtr self)
{
    const AnimationCurve& curve = Self(self);
    const int32_t count = curve.GetKeyCount();
    ScriptingArrayPtr keys = ScriptingArrayNew(&Managed::ClassOf<VornaEngine::Keyframe>::Get(), sizeof(Keyframe), count);
    for (int32_t i = 0; i < count; ++i)
        *static_cast<Keyframe*>(ScriptingArrayElementPtr(keys, i, sizeof(Keyframe))) = curve.GetKey(i);
    return keys;
}
}

void RegisterAnimationCurveBindings()
{
#define ANIMATIONCURVE_BINDING(name) \
    RegisterInternalCall("VornaEngine.AnimationCurve::" #name, reinterpret_cast<const void*>(&AnimationCurveBindings::name))
    ANIMATIONCURVE_BINDING(Init);
    ANIMATIONCURVE_BINDING(Cleanup);
    ANIMATIONCURVE_BINDING(Evaluate);
    ANIMATIONCURVE_BINDING(INTERNAL_CALL_AddKey_Internal);
    ANIMATIONCURVE_BINDING(get_length);
    ANIMATIONCURVE_BINDING(INTERNAL_CALL_GetKey_Internal);
    ANIMATIONCURVE_BINDING(GetKeys);
#undef ANIMATIONCURVE_BINDING
}
