/*
 * Keeps one scripted touch table that stands in for the device and is handed to the engine as its
 * touch source. The setters rewrite the table between frames, and the engine reads it through the
 * TouchInputSource overrides. The multi-touch switch goes the other way: the engine side writes it
 * and ScriptedMultiTouch reads it back. Setters also work before the table is installed, but the
 * engine sees their values once it is.
 */
#include "Tests/Game/World/TouchTestSupport.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/ScriptBindings/TouchInputSource.h"

namespace
{
class ScriptedTouchTable : public TouchInputSource
{
public:
    int32_t GetTouchCount() const override { return int32_t(touches.size()); }
    bool GetTouch(int32_t index, TouchRecord& record) const override
    {
        record = touches[size_t(index)];
        return true;
    }
    Vector3f GetAcceleration() const override { return acceleration; }
    bool IsPressureSupported() const override { return pressureSupported; }
    void SetMultiTouchEnabled(bool enabled) override { multiTouch = enabled; }

    std::vector<TouchRecord> touches;
    bool multiTouch = false;
    bool pressureSupported = false;
    Vector3f acceleration = Vector3f(0.0f, 0.0f, 0.0f);
};

ScriptedTouchTable s_TouchTable;
}

void InstallTouchScreen()
{
    SetTouchInputSource(&s_TouchTable);
}

void RemoveTouchScreen()
{
    // The table is static and survives the test, so fingers, tilt and pressure support are cleared
    // for the next user.
    s_TouchTable.touches.clear();
    s_TouchTable.acceleration = Vector3f(0.0f, 0.0f, 0.0f);
    s_TouchTable.pressureSupported = false;
    SetTouchInputSource(nullptr);
}

void SetScriptedFingers(const std::vector<ScriptedFinger>& fingers)
{
    s_TouchTable.touches.clear();
    for (const ScriptedFinger& finger : fingers)
    {
        // Value-initialised, so that fields not filled in below hold defined values.
        TouchRecord record{};
        record.fingerId = finger.finger;
        record.position = Vector2f(finger.x, finger.y);
        record.rawPosition = record.position;
        record.deltaPosition = Vector2f(finger.dx, finger.dy);
        record.phase = finger.phase;
        record.pressure = finger.pressure;
        s_TouchTable.touches.push_back(record);
    }
}

void SetScriptedPressureSupport(bool supported)
{
    s_TouchTable.pressureSupported = supported;
}

void SetScriptedAcceleration(float x, float y, float z)
{
    s_TouchTable.acceleration = Vector3f(x, y, z);
}

bool ScriptedMultiTouch()
{
    return s_TouchTable.multiTouch;
}

void TagAsMainCamera(void* nativeGameObject)
{
    // 5 is the main camera's tag.
    static_cast<GameObject*>(nativeGameObject)->SetTag(5);
}
