// The engine's touch table served from a case's scripted fingers: each finger a record with its
// id, phase, position, touch type and tap count (the case's own finger type names them so).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/ScriptBindings/TouchInputSource.h"

template<class Finger>
class ScriptedTouchesForTests : public TouchInputSource
{
public:
    explicit ScriptedTouchesForTests(const std::vector<Finger>& fingers) : m_Fingers(fingers) {}
    int32_t GetTouchCount() const override { return int32_t(m_Fingers.size()); }
    bool GetTouch(int32_t index, TouchRecord& record) const override
    {
        const Finger& finger = m_Fingers[size_t(index)];
        record = TouchRecord{};
        record.fingerId = finger.id;
        record.position = Vector2f(finger.x, finger.y);
        record.rawPosition = record.position;
        record.phase = finger.phase;
        record.type = finger.type;
        record.tapCount = finger.tapCount;
        return true;
    }
    Vector3f GetAcceleration() const override { return Vector3f(0.0f, 0.0f, 0.0f); }
    bool IsPressureSupported() const override { return false; }
    void SetMultiTouchEnabled(bool) override {}

private:
    const std::vector<Finger>& m_Fingers;
};
