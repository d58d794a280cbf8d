/*
 * Runs the press logic shared by the button variants. Each Update clears the one-frame flags,
 * checks whether the held touch should let go, scans the manager's records for a new press, raises
 * the held event and then brings the visuals up to date. Changes of Pressed go through SetPressed,
 * which also sets the flags and raises the events. Variants replace HitTest, SetVisual and
 * OnValidated. Start has to run first, because it finds the hit object, collider and camera that
 * the hit test uses.
 */
#include "Game/Controls/TouchButton.h"

#include "Game/Controls/TouchControlUtil.h"
#include "Game/Controls/TouchInputManager.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"

// Shared by the buttons: Start registers each one here, and FindByName searches it by ButtonName.
Managed::Ref<TouchButton::Table> TouchButton::s_Names;

TouchButton* TouchButton::FindByName(System::String* name)
{
    return TouchNameTable<TouchButton>::Find(s_Names.Get(), name, &TouchButton::ButtonName);
}

void TouchButton::Construct()
{
    // With BeganOnly a finger that went down elsewhere and slides onto the button does not press
    // it.
    BeganOnly = true;
    ReleaseOutside = true;
}

void TouchButton::Start()
{
    SetUseGUILayout(false);
    VornaEngine::GameObject& self = *GetGameObject();
    TouchControlUtil::RequireManager(self);
    // Set opposite to the released state on purpose, so the first RefreshVisual sees a difference
    // and puts the parts into the released look.
    ShownPressed = true;
    // Returns at once on a button that is not pressed, so starting up raises no released event.
    SetPressed(false);
    HeldTime = 0.0f;
    TouchNameTable<TouchButton>::Register(s_Names, *this, &TouchButton::ButtonName);
    if (!VornaEngine::Object::OperatorBool(ReleasedPart.Get()) && !VornaEngine::Object::OperatorBool(PressedPart.Get()))
    {
        TouchControlUtil::Warn(GameNames::Controls::kButtonWithoutParts);
        ReleasedPart = &self;
    }
    // At least one part exists by now, so HitObject is set before its components are read below.
    if (!VornaEngine::Object::OperatorBool(HitObject.Get()))
        HitObject = VornaEngine::Object::OperatorBool(ReleasedPart.Get()) ? ReleasedPart : PressedPart;
    HitCollider = HitObject->GetComponent<VornaEngine::Collider>();
    LayerCamera = TouchControlUtil::FindCameraForLayer(HitObject.Get());
    if (NeedsCollider && !VornaEngine::Object::OperatorBool(HitCollider.Get()))
    {
        // Leaves before OnValidated, so a variant does not go on to check a button that is being
        // destroyed.
        TouchControlUtil::DestroyWithError(&self, GameNames::Controls::kButtonWithoutCollider);
        return;
    }
    // Comes last so that an override finds HitObject, HitCollider and LayerCamera already filled
    // in.
    OnValidated();
}

void TouchButton::Update()
{
    // The flags last until this button's next Update, so a change made through SetForced between
    // two updates can be read up to then.
    PressedThisFrame = false;
    ReleasedThisFrame = false;
    if (!Disabled)
    {
        // A toggle is left out here: lifting the finger does not release it, the next press does.
        if (Pressed && ShouldRelease() && !Toggle)
            SetPressed(false);
        // Runs after the release check, so a button let go by one finger can be pressed by another
        // in the same frame.
        if (!Pressed || Toggle)
            ScanTouches();
    }
    // The frame in which the scan presses the button adds no time: two further updates of 0.02
    // seconds make HeldTime 0.04. This stands outside the Disabled check, so a disabled button
    // that is forced pressed still counts time and raises the held event.
    if (Pressed && !PressedThisFrame)
    {
        HeldTime += VornaEngine::Time::GetDeltaTime();
        Raise(HeldEvent.Get());
    }
    // Done once after the changes above, so the parts are switched at most once here even if
    // Pressed flipped twice.
    RefreshVisual();
}

void TouchButton::ScanTouches()
{
    TouchInputManager* manager = TouchInputManager::GetInstance();
    if (!VornaEngine::Object::OperatorBool(manager))
        return;
    Managed::Ref<TouchInputManager::RecordList> touches = manager->ActiveTouches();
    for (int32_t i = 0; i < touches->GetCount(); ++i)
    {
        TouchInputRecord& touch = *(*touches)[i];
        // Relies on the numeric order of the phases: a phase above kStationary does not press, and
        // BeganOnly lowers the limit to kBegan.
        if (touch.Phase > TouchInputRecord::kStationary || (BeganOnly && touch.Phase > TouchInputRecord::kBegan))
            continue;
        if (!AnyTouch && !HitTest(touch))
            continue;
        // Stored before SetPressed so that pressed handlers can already see the touch. The loop
        // does not stop at a match, so on a plain button the last matching touch becomes the
        // holder.
        HoldingTouch = &touch;
        // A plain button always gets true here; a toggle gets the opposite of its current state.
        SetPressed(!Toggle || !Pressed);
    }
}

void TouchButton::SetPressed(bool pressed)
{
    // Keeps flags and events to real changes; repeating the current state does nothing.
    if (pressed == Pressed)
        return;
    Pressed = pressed;
    if (pressed)
    {
        PressedThisFrame = true;
        Raise(PressedEvent.Get());
        return;
    }
    ReleasedThisFrame = true;
    // Reset before the event is raised, so released handlers read a held time of 0.
    HeldTime = 0.0f;
    HoldingTouch = nullptr;
    Raise(ReleasedEvent.Get());
}

void TouchButton::SetForced(bool forced)
{
    Forced = forced;
    // Forced is stored first because ShouldRelease reads it. Taking the force away leaves the
    // button pressed if a live touch still holds it, and releases it otherwise.
    SetPressed(forced || !ShouldRelease());
}

bool TouchButton::ShouldRelease()
{
    if (Forced)
        return false;
    // A dead or missing touch releases the button before the settings below are looked at, so
    // AnyTouch cannot keep it pressed without a finger.
    if (!HoldingTouch || !HoldingTouch->IsLive())
        return true;
    if (AnyTouch || !ReleaseOutside)
        return false;
    return !HitTest(*HoldingTouch);
}

bool TouchButton::HitTest(TouchInputRecord& touch)
{
    return TouchControlUtil::ScreenBoundsTest(HitCollider.Get(), LayerCamera.Get(), touch.Position);
}

void TouchButton::SetVisual(bool pressed)
{
    // The own object is never switched off: it may stand in as the released part.
    VornaEngine::GameObject* self = GetGameObject().Get();
    if (ReleasedPart.Get() != self)
        TouchControlUtil::SetActive(ReleasedPart.Get(), !pressed);
    if (PressedPart.Get() != self)
        TouchControlUtil::SetActive(PressedPart.Get(), pressed);
}

void TouchButton::RefreshVisual()
{
    if (Pressed == ShownPressed)
        return;
    ShownPressed = Pressed;
    SetVisual(Pressed);
}

void TouchButton::Raise(TouchButtonHandler* handlers)
{
    if (handlers == nullptr)
        return;
    void* arguments[] = {this};
    handlers->Invoke(arguments);
}

// Invoke takes one button, which matches the one-element argument array built in Raise.
VORNA_CLASS_BEGIN(TouchButtonHandler, "", "TouchButtonHandler", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void(TouchButton*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TouchButton, "", "TouchButton", GetGameAssembly, Managed::kClassPublic)
    c.Static("Names", &Self::s_Names);
    VORNA_FIELD(ButtonName).Public();
    VORNA_FIELD(BeganOnly).Public();
    VORNA_FIELD(ReleaseOutside).Public();
    VORNA_FIELD(AnyTouch).Public();
    VORNA_FIELD(Toggle).Public();
    VORNA_FIELD(NeedsCollider).Public();
    VORNA_FIELD(ReleasedPart).Public();
    VORNA_FIELD(PressedPart).Public();
    VORNA_FIELD(HitObject).Public();
    VORNA_FIELD(HeldEvent).Public();
    VORNA_FIELD(PressedEvent).Public();
    VORNA_FIELD(ReleasedEvent).Public();
    VORNA_FIELD(Pressed);
    VORNA_FIELD(Forced);
    VORNA_FIELD(HoldingTouch);
    VORNA_FIELD(HeldTime);
    VORNA_FIELD(PressedThisFrame);
    VORNA_FIELD(ReleasedThisFrame);
    VORNA_FIELD(ShownPressed);
    VORNA_FIELD(Disabled).Public();
    VORNA_FIELD(HitCollider);
    VORNA_FIELD(LayerCamera);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(SetPressed);
    VORNA_METHOD(SetForced);
    VORNA_METHOD(ShouldRelease);
VORNA_CLASS_END
