// The one hovered object, selected object, navigation target and tooltip object all pointers
// share. Each setter sends the leaving message to the old object and the entering one to the new
// object with their delegates; outside the frame pass it borrows the controller record as the
// current touch and the event camera of the object's layer as the current camera.
#include "Platform/ManagedRuntime/Boxing.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIInput.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"
#include "UIToolkit/Internal/XeloTools.h"

using VornaEngine::GameObject;

namespace
{
// Dereferences gameObject, so both callers test it with IsLive first.
bool HasKeyNavigation(GameObject* gameObject)
{
    return UICamera::IsLive(gameObject->GetComponent<UIKeyNavigation>().Get());
}

// The controller record stands in as the current touch while a setter runs outside a pass.
class BorrowedState
{
public:
    // Borrows only when no touch is current. A setter that runs inside a frame pass, or inside
    // another setter that already borrowed, finds currentTouch set and changes nothing, so the
    // outermost borrower alone restores the state.
    BorrowedState() : m_Current(UICamera::current), m_Borrowed(!UICamera::currentTouch)
    {
        if (!m_Borrowed)
            return;
        UICamera::currentTouchID = UICamera::kNoTouch;
        UICamera::currentTouch = UICamera::ControllerRecord();
    }
    // Puts back the camera that was current at construction and derives currentCamera from it
    // again, since SendUnderCameraOf may have replaced both. The touch goes back to null, which is
    // what it was when the borrowing began.
    ~BorrowedState()
    {
        if (!m_Borrowed)
            return;
        UICamera::current = m_Current;
        UICamera::currentCamera = m_Current ? m_Current->GetCachedCamera() : nullptr;
        UICamera::currentTouch = nullptr;
        UICamera::currentTouchID = UICamera::kNoTouch;
    }
    // With borrowed state, the object's messages go out under the event camera of its layer.
    void SendUnderCameraOf(GameObject* gameObject) const
    {
        // Inside a pass the camera and touch belong to that pass and stay as they are. When no
        // event camera covers the layer, the previous current camera stays in place.
        if (!m_Borrowed)
            return;
        if (Managed::Ref<UICamera> camera = UICamera::EventCameraForLayer(gameObject->GetLayer()))
        {
            UICamera::current = camera;
            UICamera::currentCamera = camera->GetCachedCamera();
        }
    }

private:
    Managed::Ref<UICamera> m_Current;
    bool m_Borrowed;
};
}

Managed::Ref<GameObject> UICamera::GetHoveredObject()
{
    // While the current touch drags, the answer is the object under that touch, not the shared
    // hovered one.
    if (currentTouch && currentTouch->dragStarted)
        return currentTouch->currentObject;
    if (XeloTools::GetActive(s_HoveredObject.Get()))
        return s_HoveredObject;
    // An object that went inactive is forgotten here without a leaving message, so hovering it
    // again later counts as a change and sends the entering messages.
    s_HoveredObject = nullptr;
    return nullptr;
}

void UICamera::SetHoveredObject(GameObject* gameObject)
{
    if (s_HoveredObject.Get() == gameObject)
        return;
    // Holds a reference of its own, because the handlers called below can run any code before the
    // object is stored.
    Managed::Ref<GameObject> entering = gameObject;
    // Has to exist before currentTouch is dereferenced further down, as that pointer is null
    // outside a pass.
    BorrowedState borrowed;
    HideTooltip();
    // Under the controller scheme, moving the hover also ends the selection; with other schemes
    // the selected object stays selected.
    if (Managed::Ref<GameObject> selected = s_SelectedObject; selected && GetCurrentScheme() == Controller)
    {
        NotifyBool(selected.Get(), "OnSelect", false);
        InvokeBool(onSelect.Get(), selected.Get(), false);
        s_SelectedObject = nullptr;
    }
    if (Managed::Ref<GameObject> leaving = s_HoveredObject)
    {
        NotifyBool(leaving.Get(), "OnHover", false);
        InvokeBool(onHover.Get(), leaving.Get(), false);
    }
    // Changes between the two rounds of messages: handlers of the leaving round still find the old
    // object in s_HoveredObject, those of the entering round the new one.
    s_HoveredObject = entering;
    currentTouch->clickMode = TouchRecord::None;
    // A null or destroyed object ends here, after the old one has been told and the field
    // replaced, so passing null is the way to clear the hover.
    if (!UICamera::IsLive(entering.Get()))
        return;
    // Only an object with key navigation becomes the controller's place to navigate from; hovering
    // anything else leaves the controller record where it was.
    if (entering.Get() != ControllerRecord()->currentObject.Get() && HasKeyNavigation(entering.Get()))
        controllerRecord->currentObject = entering;
    borrowed.SendUnderCameraOf(entering.Get());
    InvokeBool(onHover.Get(), entering.Get(), true);
    NotifyBool(entering.Get(), "OnHover", true);
}

bool UICamera::IsHovered(GameObject* gameObject)
{
    return GetHoveredObject().Get() == gameObject;
}

Managed::Ref<GameObject> UICamera::GetSelectedObject()
{
    if (XeloTools::GetActive(s_SelectedObject.Get()))
        return s_SelectedObject;
    s_SelectedObject = nullptr;
    return nullptr;
}

void UICamera::SetSelectedObject(GameObject* gameObject)
{
    // Selecting the selected object again sends no OnSelect, but brings the hover and the
    // controller record back to it. Null with nothing selected takes this path too and clears
    // both.
    if (s_SelectedObject.Get() == gameObject)
    {
        SetHoveredObject(gameObject);
        ControllerRecord()->currentObject = gameObject;
        return;
    }
    Managed::Ref<GameObject> entering = gameObject;
    HideTooltip();
    BorrowedState borrowed;
    // Cleared before the leaving messages, so their handlers no longer see text input as focused.
    // It is worked out again for the new object before the entering messages go out.
    s_TextInputFocused = false;
    if (Managed::Ref<GameObject> leaving = s_SelectedObject)
    {
        NotifyBool(leaving.Get(), "OnSelect", false);
        InvokeBool(onSelect.Get(), leaving.Get(), false);
    }
    s_SelectedObject = entering;
    currentTouch->clickMode = TouchRecord::None;
    if (!entering)
        return;
    if (UICamera::IsLive(entering.Get()) && HasKeyNavigation(entering.Get()))
        ControllerRecord()->currentObject = entering;
    borrowed.SendUnderCameraOf(entering.Get());
    s_TextInputFocused = CarriesInputField(entering.Get());
    InvokeBool(onSelect.Get(), entering.Get(), true);
    NotifyBool(entering.Get(), "OnSelect", true);
}

// Returns the controller's object while it is active; otherwise picks a starting object from the
// enabled key navigation components and hovers it. The search needs the controller scheme, a
// current camera with the controller enabled and controller input that is not ignored. Without a
// find, the record is cleared and null returned.
Managed::Ref<GameObject> UICamera::GetNavigationTarget()
{
    TouchRecord* controller = ControllerRecord().Get();
    if (XeloTools::GetActive(controller->currentObject.Get()))
        return controller->currentObject;
    UIKeyNavigation::List& navigation = UIKeyNavigation::GetEnabledList();
    if (GetCurrentScheme() == Controller && current && current->controllerEnabled && !controllerInputIgnored && navigation.size > 0)
    {
        // The first pass takes the first component marked selectAtStart. The second takes the
        // first usable one, but only if nothing is hovered. With A limited to TargetsOnly, B
        // unmarked and C marked, C wins; without C, B is taken, and A never is.
        UIKeyNavigation* taken = nullptr;
        for (int32_t i = 0; i < navigation.size && taken == nullptr; ++i)
            if (UIKeyNavigation* each = navigation[i].Get(); UICamera::IsLive(each) && each->searchLimit != UIKeyNavigation::TargetsOnly && each->selectAtStart)
                taken = each;
        if (taken == nullptr && !s_HoveredObject)
            for (int32_t i = 0; i < navigation.size && taken == nullptr; ++i)
                if (UIKeyNavigation* each = navigation[i].Get(); UICamera::IsLive(each) && each->searchLimit != UIKeyNavigation::TargetsOnly)
                    taken = each;
        if (taken != nullptr)
        {
            SetHoveredObject(taken->GetGameObject().Get());
            // Stored explicitly because SetHoveredObject returns early when the object is already
            // hovered. Reading s_HoveredObject back also respects a handler that moved the hover
            // meanwhile.
            controller->currentObject = s_HoveredObject;
            return controller->currentObject;
        }
    }
    controller->currentObject = nullptr;
    return nullptr;
}

void UICamera::SetNavigationTarget(GameObject* gameObject)
{
    TouchRecord* controller = ControllerRecord().Get();
    // The controller's old object can differ from the hovered one, so it gets its own leaving
    // messages here. The new target enters the record only through SetHoveredObject.
    if (Managed::Ref<GameObject> old = controller->currentObject; old && old.Get() != gameObject)
    {
        NotifyBool(old.Get(), "OnHover", false);
        InvokeBool(onHover.Get(), old.Get(), false);
        controller->currentObject = nullptr;
    }
    SetHoveredObject(gameObject);
}

// Returns whether the tooltip object changed. Null takes the tooltip away: the old object gets its
// leaving messages and nothing is entered.
bool UICamera::ShowTooltip(GameObject* gameObject)
{
    if (s_TooltipObject.Get() == gameObject)
        return false;
    if (Managed::Ref<GameObject> leaving = s_TooltipObject)
    {
        InvokeBool(onTooltip.Get(), leaving.Get(), false);
        NotifyBool(leaving.Get(), "OnTooltip", false);
    }
    s_TooltipObject = gameObject;
    tooltipTime = 0.0f;
    if (UICamera::IsLive(gameObject))
    {
        InvokeBool(onTooltip.Get(), gameObject, true);
        NotifyBool(gameObject, "OnTooltip", true);
    }
    return true;
}

bool UICamera::CarriesInputField(GameObject* gameObject)
{
    return XeloTools::GetActive(gameObject) && IsLive(gameObject->GetComponent<UIInput>().Get());
}

// The flag is set when an object is selected and checked against that object on reading: once it
// is inactive or gone, the flag is dropped and stays false until another selection sets it.
bool UICamera::GetTextInputFocused()
{
    if (!s_TextInputFocused)
        return false;
    if (XeloTools::GetActive(s_SelectedObject.Get()))
        return true;
    s_TextInputFocused = false;
    return false;
}
