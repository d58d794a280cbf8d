/*
 * Follows one finger and turns its movement into a limited offset, as for an on-screen stick.
 * Update or LateUpdate runs UpdateTimed, which either moves the target with the held touch or
 * searches the manager's records for one to claim. The claimed list is shared by the controls and
 * keeps two of them from taking the same record. Validate must succeed first: it fills in the
 * objects, the squared radius and that list. The axis getters pass the raw values through the dead
 * zone before magnitude and angle are worked out.
 */
#include "Game/Controls/TouchControl.h"

#include <cmath>

#include "Game/Controls/TouchControlUtil.h"
#include "Game/Controls/TouchInputManager.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"

Managed::Ref<TouchControl::Table> TouchControl::s_Names;
// Holds a record from Claim until Release. Until the first successful Validate creates the list,
// UpdateTimed returns early.
Managed::Ref<TouchControl::RecordList> TouchControl::s_Claimed;

namespace touchcontrol
{
constexpr float kDegreesPerRadian = 57.295776f;
}

TouchControl* TouchControl::FindByName(System::String* name)
{
    return TouchNameTable<TouchControl>::Find(s_Names.Get(), name, &TouchControl::ControlName);
}

TouchInputManager* TouchControl::GetManager()
{
    return TouchInputManager::GetInstance();
}

void TouchControl::DestroyWithError(VornaEngine::GameObject* object, System::String* message)
{
    // The converted text is a temporary that lives until this call returns, so the pointer must
    // not be kept beyond it.
    TouchControlUtil::DestroyWithError(object, System::String::ToUTF8(message).c_str());
}

void TouchControl::Construct()
{
    AlwaysVisible = true;
    // Region limits are fractions of the screen size, so 1 is the right or upper edge at any
    // resolution.
    RegionMax = VornaEngine::Vector2{1.0f, 1.0f};
    Radius = 50.0f;
    TapWindow = 0.2f;
    OffsetScale = VornaEngine::Vector2{1.0f, 1.0f};
    FullZone = VornaEngine::Vector2{1.0f, 1.0f};
    Shown = true;
    SecondPartShown = true;
}

void TouchControl::Start()
{
    SetUseGUILayout(false);
    // The result can be ignored here, because on failure Validate has already called for the
    // object's destruction.
    Validate();
}

bool TouchControl::Validate()
{
    VornaEngine::GameObject& self = *GetGameObject();
    TouchControlUtil::RequireManager(self);
    if (!VornaEngine::Object::OperatorBool(Target.Get()))
    {
        TouchControlUtil::DestroyWithError(&self, GameNames::Controls::kStickWithoutTarget);
        return false;
    }
    // The comparison is strict because DeadZoned divides by the difference of the two zones.
    // Written as a negated test, it also rejects NaN.
    if (!(FullZone.x > DeadZone.x) || !(FullZone.y > DeadZone.y))
    {
        TouchControlUtil::DestroyWithError(&self, GameNames::Controls::kStickBadZone);
        return false;
    }
    if (!VornaEngine::Object::OperatorBool(BaseObject.Get()))
        BaseObject = &self;
    if (!VornaEngine::Object::OperatorBool(HitObject.Get()))
        HitObject = Target;
    // Kept so the limit can be tested without a square root. Code that changes Radius later must
    // renew this value too, because ComputeOffset uses both.
    SquaredRadius = Radius * Radius;
    Offset = VornaEngine::Vector2{};
    HitCollider = HitObject->GetComponent<VornaEngine::Collider>();
    LayerCamera = TouchControlUtil::FindCameraForLayer(HitObject.Get());
    // Runs after the objects are filled in, since an implementation may read them; the one here
    // reads Target.
    OnValidated();
    TapCount = 0;
    // Registered after the checks, so a control that failed them is not entered in the table by
    // this call.
    TouchNameTable<TouchControl>::Register(s_Names, *this, &TouchControl::ControlName);
    if (!s_Claimed)
        s_Claimed = Managed::New<RecordList>();
    return true;
}

void TouchControl::Update()
{
    // UseEarlyUpdate picks one of the two callbacks, so the work is done once a frame and not
    // twice.
    if (UseEarlyUpdate)
        UpdateTimed();
}

void TouchControl::LateUpdate()
{
    if (!UseEarlyUpdate)
        UpdateTimed();
}

void TouchControl::UpdateTimed()
{
    TouchInputManager* manager = GetManager();
    if (!VornaEngine::Object::OperatorBool(manager) || !s_Claimed)
        return;
    // The window is measured from the first tap, not the latest: with 0.2 seconds and a first tap
    // at 1.0, the count returns to 0 from time 1.2 on.
    if (TapWindow <= VornaEngine::Time::GetTime() - FirstTapTime)
        TapCount = 0;
    if (IsTouched())
    {
        // Has to come before the move, which uses the VisualOffset set here.
        ComputeOffset();
        // The current depth is kept, so following the finger changes just x and y.
        const float z = Target->GetTransform()->GetPosition().z;
        MoveVisual(*Target, Origin.x + VisualOffset.x, Origin.y + VisualOffset.y, z);
        if (ReleaseOutside && !HitTest(*CurrentTouch))
            Release();
    }
    else
    {
        // The finger has ended but the control still holds its record. Releasing it before the
        // search frees this control to claim a new touch in the same frame.
        if (TouchActive)
            Release();
        TouchInputManager::RecordList& records = manager->Records();
        for (int32_t i = 0; i < records.GetCount(); ++i)
        {
            TouchInputRecord& touch = *records[i];
            // Free and ended records hold no finger to follow.
            if (!touch.IsLive() || s_Claimed->IndexOf(records[i]) >= 0)
                continue;
            // GrabAnyTouch ignores the position altogether; otherwise the screen region, when in
            // use, replaces the hit test.
            const bool wanted = GrabAnyTouch || (UseScreenRegion ? InRegion(touch) : HitTest(touch));
            if (wanted && Claim(touch))
                break;
        }
        // Sets the starting point of a touch claimed just now. The offset stays zero this frame
        // and is first computed in the next update.
        if (IsTouched())
            FollowTouch(*CurrentTouch);
    }
    // While the control is shown, SecondPartShown should be the opposite of InvertSecondPart.
    // Equal values mean the setting was changed meanwhile, so the update is forced although the
    // visibility itself is the same.
    SetVisible(AlwaysVisible || IsTouched(), SecondPartShown == InvertSecondPart);
}

bool TouchControl::InRegion(const TouchInputRecord& touch) const
{
    const float width = float(VornaEngine::Screen::GetWidth());
    const float height = float(VornaEngine::Screen::GetHeight());
    // Avoids dividing by zero; a screen without size contains no touch.
    if (width <= 0.0f || height <= 0.0f)
        return false;
    // A touch at 400 on a screen 800 wide gives 0.5. Both ends of the region are included.
    const float x = touch.Position.x / width;
    const float y = touch.Position.y / height;
    return RegionMin.x <= x && x <= RegionMax.x && RegionMin.y <= y && y <= RegionMax.y;
}

bool TouchControl::Claim(TouchInputRecord& touch)
{
    // The caller has already ruled out the same record. This compares finger ids, so an exclusive
    // control also refuses a different record of a finger that is already claimed.
    for (int32_t i = 0; ExclusiveTouch && i < s_Claimed->GetCount(); ++i)
        if ((*s_Claimed)[i]->FingerId == touch.FingerId)
            return false;
    CurrentTouch = &touch;
    // Claims are counted, not lifted fingers. The first starts the window, and each even count
    // within it raises the event, so four quick touches raise it twice.
    if (TapCount++ == 0)
        FirstTapTime = VornaEngine::Time::GetTime();
    else if (TapCount % 2 == 0 && TapEvent)
    {
        void* arguments[] = {this};
        // Handlers run with CurrentTouch set, but before the record is listed as claimed and
        // before TouchActive becomes true.
        TapEvent->Invoke(arguments);
    }
    s_Claimed->Add(CurrentTouch);
    TouchActive = true;
    return true;
}

void TouchControl::Release()
{
    // The target may be gone already; the touch still has to be given back below.
    if (VornaEngine::Object::OperatorBool(Target.Get()))
        MoveVisual(*Target, Origin.x, Origin.y, Origin.z);
    Offset = VornaEngine::Vector2{};
    TouchActive = false;
    if (s_Claimed && CurrentTouch)
        s_Claimed->Remove(CurrentTouch);
    // Cleared last, because the removal above needs it to find the record.
    CurrentTouch = nullptr;
}

bool TouchControl::IsTouched()
{
    // Relies on the phases before kEnded having lower values.
    return CurrentTouch && CurrentTouch->Phase < TouchInputRecord::kEnded;
}

float TouchControl::DeadZoned(float v, float deadZone, float fullZone)
{
    const float size = std::fabs(v);
    if (size < deadZone)
        return 0.0f;
    const float sign = v < 0.0f ? -1.0f : 1.0f;
    // Rescaled so that the output starts at 0 on the edge of the dead zone and does not jump. With
    // a dead zone of 0.2 and a full zone of 0.8, -0.5 gives -(0.5 - 0.2) / 0.6 = -0.5, and 0.9
    // gives 1.
    return sign * (size > fullZone ? 1.0f : (size - deadZone) / (fullZone - deadZone));
}

float TouchControl::GetX()
{
    return DeadZoned(GetRawX(), DeadZone.x, FullZone.x);
}

float TouchControl::GetY()
{
    return DeadZoned(GetRawY(), DeadZone.y, FullZone.y);
}

float TouchControl::GetSquaredMagnitude()
{
    const float x = GetX();
    const float y = GetY();
    // Each axis is limited separately, so the result can reach 2 when both are at full deflection.
    return x * x + y * y;
}

float TouchControl::GetAngleRadians()
{
    // Runs from -pi to pi, with 0 to the right and pi / 2 upwards. Inside both dead zones the
    // result is 0, the same as for right, so check the magnitude to tell them apart.
    return std::atan2(GetY(), GetX());
}

float TouchControl::GetAngle()
{
    return GetAngleRadians() * touchcontrol::kDegreesPerRadian;
}

void TouchControl::OnValidated()
{
    // This is the rest position: offsets are added to it, and Release moves the target back to it.
    Origin = Target->GetTransform()->GetPosition();
}

bool TouchControl::HitTest(TouchInputRecord& touch)
{
    return touch.Phase < TouchInputRecord::kEnded && ScreenBoundsTest(touch.Position);
}

bool TouchControl::ScreenBoundsTest(const VornaEngine::Vector2& point)
{
    return TouchControlUtil::ScreenBoundsTest(HitCollider.Get(), LayerCamera.Get(), point);
}

void TouchControl::FollowTouch(TouchInputRecord& touch)
{
    // With a fixed origin, offsets count from the target's place on screen: if that is x 200 and
    // the finger lands at 230, the next offset is 30 before scaling. Otherwise they count from the
    // landing point and begin at 0.
    if (FixedOrigin && VornaEngine::Object::OperatorBool(LayerCamera.Get()))
    {
        FollowPoint = Target->GetTransform()->GetPosition();
        const VornaEngine::Vector3 screen = LayerCamera->WorldToScreenPoint(FollowPoint);
        TouchStart = VornaEngine::Vector2{screen.x, screen.y};
        return;
    }
    TouchStart = touch.Position;
}

void TouchControl::SetVisible(bool show, bool force)
{
    if (show == Shown && !force)
        return;
    Shown = show;
    SecondPartShown = show && !InvertSecondPart;
}

void TouchControl::MoveVisual(VornaEngine::GameObject& object, float x, float y, float z)
{
    object.GetTransform()->SetPosition(VornaEngine::Vector3{x, y, z});
}

void TouchControl::ComputeOffset()
{
    Offset = VornaEngine::Vector2{(CurrentTouch->Position.x - TouchStart.x) * OffsetScale.x,
                                  (CurrentTouch->Position.y - TouchStart.y) * OffsetScale.y};
    const float squared = Offset.x * Offset.x + Offset.y * Offset.y;
    if (squared > SquaredRadius && squared > 0.0f)
    {
        // Shortens the offset to the radius and keeps its direction: with Radius 50, an offset of
        // (60, 80) has length 100, so the scale is 0.5 and the result (30, 40).
        const float scale = Radius / std::sqrt(squared);
        Offset = VornaEngine::Vector2{Offset.x * scale, Offset.y * scale};
    }
    // A separate copy, so clearing Offset in Release leaves this one unchanged.
    VisualOffset = Offset;
}

// Invoke takes the control itself, which matches the one-element argument array built in Claim.
VORNA_CLASS_BEGIN(TouchControlHandler, "", "TouchControlHandler", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void(TouchControl*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TouchControl, "", "TouchControl", GetGameAssembly, Managed::kClassPublic)
    c.Static("Names", &Self::s_Names);
    c.Static("Claimed", &Self::s_Claimed);
    VORNA_FIELD(ControlName).Public();
    VORNA_FIELD(Target).Public();
    VORNA_FIELD(BaseObject).Public();
    VORNA_FIELD(HitObject).Public();
    VORNA_FIELD(AlwaysVisible).Public();
    VORNA_FIELD(UseScreenRegion).Public();
    VORNA_FIELD(RegionMin).Public();
    VORNA_FIELD(RegionMax).Public();
    VORNA_FIELD(ReleaseOutside).Public();
    VORNA_FIELD(GrabAnyTouch).Public();
    VORNA_FIELD(FixedOrigin).Public();
    VORNA_FIELD(InvertSecondPart).Public();
    VORNA_FIELD(UseEarlyUpdate).Public();
    VORNA_FIELD(ExclusiveTouch).Public();
    VORNA_FIELD(Radius).Public();
    VORNA_FIELD(TapWindow).Public();
    VORNA_FIELD(OffsetScale).Public();
    VORNA_FIELD(DeadZone).Public();
    VORNA_FIELD(FullZone).Public();
    VORNA_FIELD(TapEvent).Public();
    VORNA_FIELD(HitCollider);
    VORNA_FIELD(LayerCamera);
    VORNA_FIELD(Origin);
    VORNA_FIELD(FollowPoint);
    VORNA_FIELD(TouchStart);
    VORNA_FIELD(Offset);
    VORNA_FIELD(VisualOffset);
    VORNA_FIELD(SquaredRadius);
    VORNA_FIELD(TouchActive);
    VORNA_FIELD(CurrentTouch);
    VORNA_FIELD(TapCount);
    VORNA_FIELD(FirstTapTime);
    VORNA_FIELD(Shown);
    VORNA_FIELD(SecondPartShown);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(GetSquaredMagnitude);
    VORNA_METHOD(GetAngle);
    VORNA_METHOD(get_TapCount);
    VORNA_METHOD(set_TapCount);
    VORNA_METHOD(IsTouched);
    VORNA_METHOD(FindByName);
    VORNA_METHOD(GetManager);
VORNA_CLASS_END
