// VornaEngine.Touch: one touch as scripts see it, 17 four-byte fields without gaps, copied whole
// from the shell's touch table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
// VornaEngine.TouchPhase: the phase a touch reports, from the frame it begins to the one it ends.
namespace TouchPhase
{
inline constexpr int32_t kBegan = 0;
inline constexpr int32_t kMoved = 1;
inline constexpr int32_t kStationary = 2;
inline constexpr int32_t kEnded = 3;
inline constexpr int32_t kCanceled = 4;
}

struct Touch
{
    int32_t m_FingerId;
    Vector2 m_Position;
    Vector2 m_RawPosition;
    Vector2 m_PositionDelta;
    float m_TimeDelta;
    int32_t m_TapCount;
    int32_t m_Phase;
    int32_t m_Type;
    float m_Pressure;
    float m_MaximumPossiblePressure;
    float m_Radius;
    float m_RadiusVariance;
    float m_AltitudeAngle;
    float m_AzimuthAngle;

    static int32_t GetFingerId(const Touch& touch) { return touch.m_FingerId; }
    static Vector2 GetPosition(const Touch& touch) { return touch.m_Position; }
    static Vector2 GetDeltaPosition(const Touch& touch) { return touch.m_PositionDelta; }
    static int32_t GetTapCount(const Touch& touch) { return touch.m_TapCount; }
    static int32_t GetPhase(const Touch& touch) { return touch.m_Phase; }
    static int32_t GetTouchKind(const Touch& touch) { return touch.m_Type; }
    static float GetPressure(const Touch& touch) { return touch.m_Pressure; }
};
static_assert(sizeof(Touch) == 68, "17 four-byte fields");
static_assert(offsetof(Touch, m_Position) == 4 && offsetof(Touch, m_TimeDelta) == 28 && offsetof(Touch, m_Phase) == 36 &&
                  offsetof(Touch, m_Pressure) == 44 && offsetof(Touch, m_AzimuthAngle) == 64,
              "the record's fields have no gaps");
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Touch)
