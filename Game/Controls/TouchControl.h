// TouchControl: an on-screen analogue stick. It claims one touch from the touch input manager,
// measures the finger's offset from where it went down (or from the stick, FixedOrigin), clamps
// it to Radius, gives two dead-zoned axes, an angle and a squared magnitude, counts quick taps
// (TapEvent on every second one), moves its target with the finger and shows or hides itself.
// This base class moves the target in world space and hit-tests the hit object's collider on
// screen; the visual variants override the virtual operations.
#pragma once

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Camera;
class Collider;
class GameObject;
}
class TouchInputManager;
class TouchInputRecord;

// (TouchControl control) → nothing.
class TouchControlHandler : public System::MulticastDelegate
{
    VORNA_CLASS(TouchControlHandler, System::MulticastDelegate)
};

class TouchControl : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TouchControl, VornaEngine::GameBehaviour)
public:
    using Table = System::Collections::Generic::List<Managed::Ref<TouchControl>>;
    using RecordList = System::Collections::Generic::List<Managed::Ref<TouchInputRecord>>;
    static Managed::Ref<Table> s_Names;
    // The records every stick holds.
    static Managed::Ref<RecordList> s_Claimed;
    static TouchControl* FindByName(System::String* name);
    static TouchInputManager* GetManager();
    static void DestroyWithError(VornaEngine::GameObject* object, System::String* message);

    void Construct();
    void Start();
    void Update();
    void LateUpdate();

    // The start-up check; false when the control destroyed itself.
    virtual bool Validate();
    void UpdateTimed();

    float GetSquaredMagnitude();
    float GetAngle();
    float GetAngleRadians();
    float GetX();
    float GetY();
    float GetRawX() const { return Offset.x / Radius; }
    float GetRawY() const { return Offset.y / Radius; }
    float GetRangeX() const { return FullZone.x - DeadZone.x; }
    float GetRangeY() const { return FullZone.y - DeadZone.y; }
    int32_t get_TapCount() const { return TapCount; }
    void set_TapCount(int32_t value) { TapCount = value; }
    bool IsTouched();
    // The dead-zone rule for one axis value v (offset / radius).
    static float DeadZoned(float v, float deadZone, float fullZone);

    // The variants' operations, in slot order.
    virtual void OnValidated();
    virtual bool HitTest(TouchInputRecord& touch);
    virtual void FollowTouch(TouchInputRecord& touch);
    virtual void SetVisible(bool show, bool force);
    virtual void MoveVisual(VornaEngine::GameObject& object, float x, float y, float z);
    virtual void ComputeOffset();

    // --- Settings, in declaration order ---
    Managed::Ref<System::String> ControlName;
    Managed::Ref<VornaEngine::GameObject> Target;
    Managed::Ref<VornaEngine::GameObject> BaseObject;
    Managed::Ref<VornaEngine::GameObject> HitObject;
    bool AlwaysVisible;
    bool UseScreenRegion;
    VornaEngine::Vector2 RegionMin;
    VornaEngine::Vector2 RegionMax;
    bool ReleaseOutside;
    bool GrabAnyTouch;
    bool FixedOrigin;
    bool InvertSecondPart;
    bool UseEarlyUpdate;
    bool ExclusiveTouch;
    float Radius;
    float TapWindow;
    VornaEngine::Vector2 OffsetScale;
    VornaEngine::Vector2 DeadZone;
    VornaEngine::Vector2 FullZone;
    Managed::Ref<TouchControlHandler> TapEvent;
    // --- State ---
    Managed::Ref<VornaEngine::Collider> HitCollider;
    Managed::Ref<VornaEngine::Camera> LayerCamera;
    VornaEngine::Vector3 Origin;
    VornaEngine::Vector3 FollowPoint;
    VornaEngine::Vector2 TouchStart;
    VornaEngine::Vector2 Offset;
    VornaEngine::Vector2 VisualOffset;
    float SquaredRadius;
    bool TouchActive;
    Managed::Ref<TouchInputRecord> CurrentTouch;
    int32_t TapCount;
    float FirstTapTime;
    bool Shown;
    bool SecondPartShown;

protected:
    bool ScreenBoundsTest(const VornaEngine::Vector2& point);

private:
    bool Claim(TouchInputRecord& touch);
    void Release();
    bool InRegion(const TouchInputRecord& touch) const;
};
