// VornaEngine.Keyframe: one key of an animation curve, crossing into the engine as its four
// floats in this order. Tangent modes are not kept: the mode reads 0 whatever was set.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
struct Keyframe
{
    float time;
    float value;
    float inSlope;
    float outSlope;

    // Flat: both slopes 0.
    static Keyframe ConstructTimeValue(float time, float value) { return Keyframe{time, value, 0.0f, 0.0f}; }
    static Keyframe ConstructWithSlopes(float time, float value, float inSlope, float outSlope)
    {
        return Keyframe{time, value, inSlope, outSlope};
    }
    float GetTime() const { return time; }
    void SetTime(float newTime) { time = newTime; }
    float GetValue() const { return value; }
    void SetValue(float newValue) { value = newValue; }
    float GetInSlope() const { return inSlope; }
    void SetInSlope(float slope) { inSlope = slope; }
    float GetOutSlope() const { return outSlope; }
    void SetOutSlope(float slope) { outSlope = slope; }
    int32_t GetTangentMode() const { return 0; }
    void SetTangentMode(int32_t) {}
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Keyframe)
