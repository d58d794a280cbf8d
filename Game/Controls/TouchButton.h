// TouchButton: an on-screen button over the touch input manager's records. A touch inside the
// hit area (the hit object's collider bounds on screen, through the camera of its layer) presses
// it; it holds while the touch lives, releases when the touch ends or (ReleaseOutside) leaves the
// area, flips on each press with Toggle, and can be forced pressed from code. Its two part objects
// show the released and the pressed state.
#pragma once

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Camera;
class Collider;
class GameObject;
}
class TouchButton;
class TouchInputRecord;

// (TouchButton button) → nothing.
class TouchButtonHandler : public System::MulticastDelegate
{
    VORNA_CLASS(TouchButtonHandler, System::MulticastDelegate)
};

class TouchButton : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TouchButton, VornaEngine::GameBehaviour)
public:
    using Table = System::Collections::Generic::List<Managed::Ref<TouchButton>>;
    static Managed::Ref<Table> s_Names;
    static TouchButton* FindByName(System::String* name);

    void Construct();
    void Start();
    void Update();

    void SetPressed(bool pressed);
    void SetForced(bool forced);
    bool ShouldRelease();
    bool GetPressed() const { return Pressed; }
    bool GetForced() const { return Forced; }
    float GetHeldTime() const { return HeldTime; }
    bool GetPressedThisFrame() const { return PressedThisFrame; }
    bool GetReleasedThisFrame() const { return ReleasedThisFrame; }

    // The variants' operations.
    virtual bool HitTest(TouchInputRecord& touch);
    virtual void SetVisual(bool pressed);
    virtual void RefreshVisual();
    virtual void OnValidated() {}

    // --- Settings, in declaration order ---
    Managed::Ref<System::String> ButtonName;
    bool BeganOnly;
    bool ReleaseOutside;
    bool AnyTouch;
    bool Toggle;
    bool NeedsCollider;
    Managed::Ref<VornaEngine::GameObject> ReleasedPart;
    Managed::Ref<VornaEngine::GameObject> PressedPart;
    Managed::Ref<VornaEngine::GameObject> HitObject;
    Managed::Ref<TouchButtonHandler> HeldEvent;
    Managed::Ref<TouchButtonHandler> PressedEvent;
    Managed::Ref<TouchButtonHandler> ReleasedEvent;
    // --- State ---
    bool Pressed;
    bool Forced;
    Managed::Ref<TouchInputRecord> HoldingTouch;
    float HeldTime;
    bool PressedThisFrame;
    bool ReleasedThisFrame;
    bool ShownPressed;
    bool Disabled;
    Managed::Ref<VornaEngine::Collider> HitCollider;
    Managed::Ref<VornaEngine::Camera> LayerCamera;

private:
    void Raise(TouchButtonHandler* handlers);
    void ScanTouches();
};
