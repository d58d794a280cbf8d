// What VornaEngine.Input reads of the shell's touch table and motion sensors: this frame's
// touch list, the latest accelerometer sample, the force-touch capability and the view's
// multiple-touch switch. The shell installs its source; until then the default reports no
// touches and a zero sample (tests install their own).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

// One touch as scripts see it: the leading fields of a touch-table record, copied whole.
struct TouchRecord
{
    int32_t fingerId;
    Vector2f position;
    Vector2f rawPosition;
    Vector2f deltaPosition;
    float deltaTime;
    int32_t tapCount;
    int32_t phase;
    int32_t type;
    float pressure;
    float maximumPossiblePressure;
    float radius;
    float radiusVariance;
    float altitudeAngle;
    float azimuthAngle;
};
static_assert(sizeof(TouchRecord) == 68, "17 four-byte fields");
static_assert(offsetof(TouchRecord, position) == 4 && offsetof(TouchRecord, deltaTime) == 28 && offsetof(TouchRecord, phase) == 36 &&
                  offsetof(TouchRecord, pressure) == 44 && offsetof(TouchRecord, azimuthAngle) == 64,
              "the record's fields have no gaps");

class TouchInputSource
{
public:
    virtual ~TouchInputSource() = default;
    virtual int32_t GetTouchCount() const = 0;
    // False when the table cannot supply the record at that index of this frame's list.
    virtual bool GetTouch(int32_t index, TouchRecord& record) const = 0;
    virtual Vector3f GetAcceleration() const = 0;
    virtual bool IsPressureSupported() const = 0;
    virtual void SetMultiTouchEnabled(bool enabled) = 0;
};

namespace touchinputsource
{
extern TouchInputSource* g_Installed;
TouchInputSource& DefaultSource();
}

// The installed source (never null: one without touches when none is installed). Inline: the
// touch queries of scripts ask for it at every call.
inline TouchInputSource& GetTouchInputSource()
{
    return touchinputsource::g_Installed != nullptr ? *touchinputsource::g_Installed : touchinputsource::DefaultSource();
}
// The source must outlive its use; null goes back to the default.
void SetTouchInputSource(TouchInputSource* source);
