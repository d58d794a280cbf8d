#include "UIToolkit/EventCamera/UICamera.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Physics/Rigidbody2D.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIRoot.h"

using VornaEngine::GameObject;

Managed::Ref<UICamera::List> UICamera::s_EventCameras;
Managed::Ref<UICamera::ScreenResizeHandler> UICamera::onScreenResize;

void UICamera::Construct()
{
    // The input manager's default axes.
    horizontalAxis = System::String::New("Horizontal");
    verticalAxis = System::String::New("Vertical");
    horizontalPanAxis = System::String::New("");
    verticalPanAxis = System::String::New("");
    scrollAxis = System::String::New("Mouse ScrollWheel");
}

UICamera::List& UICamera::GetEventCameras()
{
    if (!s_EventCameras)
        s_EventCameras = Managed::New<List>();
    return *s_EventCameras;
}

void UICamera::Awake()
{
    EnsureSharedState();
    lastScreenWidth = VornaEngine::Screen::GetWidth();
    lastScreenHeight = VornaEngine::Screen::GetHeight();
    SetCurrentScheme(Touch);
    const VornaEngine::Vector3 mouse = VornaEngine::Input::GetMousePosition();
    const VornaEngine::Vector2 position{mouse.x, mouse.y};
    MouseRecord(0)->position = position;
    for (int32_t button = 1; button < 3; ++button)
    {
        Managed::Ref<TouchRecord> record = MouseRecord(button);
        record->position = position;
        record->lastPosition = position;
    }
    s_LastPointerPosition = position;
}

void UICamera::Start()
{
    Managed::Ref<VornaEngine::Camera> camera = GetCachedCamera();
    // Widgets sort back to front by depth, which an orthographic sort keeps.
    if (raycastMode != World3D && VornaEngine::Object::OperatorBool(camera.Get()) && camera->GetTransparencySortMode() != 2)
        camera->SetTransparencySortMode(2);
    if (VornaEngine::Application::GetIsPlaying())
    {
        if (!VornaEngine::Object::OperatorBool(fallbackReceiver.Get()))
        {
            Managed::Ref<UIRoot> root = XeloTools::FindComponentUpward<UIRoot>(GetGameObject().Get());
            Managed::Ref<VornaEngine::Transform> parent = GetTransform()->GetParent();
            fallbackReceiver = VornaEngine::Object::OperatorBool(root.Get())     ? root->GetGameObject()
                               : VornaEngine::Object::OperatorBool(parent.Get()) ? parent->GetGameObject()
                                                                                 : GetGameObject();
        }
        // The engine itself sends no mouse events through this camera.
        if (VornaEngine::Object::OperatorBool(camera.Get()))
            camera->SetEventMask(0);
    }
}

Managed::Ref<UICamera> UICamera::GetActiveEventCamera()
{
    List& cameras = GetEventCameras();
    for (int32_t i = 0; i < cameras.size; ++i)
        if (UICamera* camera = cameras[i].Get(); XeloTools::GetActiveAndEnabled(camera))
            return camera;
    return nullptr;
}

Managed::Ref<VornaEngine::Camera> UICamera::GetEventHandlerCamera()
{
    Managed::Ref<UICamera> active = GetActiveEventCamera();
    return active ? active->GetCachedCamera() : nullptr;
}

Managed::Ref<UICamera> UICamera::GetFirstEventCamera()
{
    List& cameras = GetEventCameras();
    return cameras.size > 0 ? cameras[0] : nullptr;
}

void UICamera::LateUpdate()
{
    if (!GetIsEventHandler())
        return;
    const int32_t width = VornaEngine::Screen::GetWidth();
    const int32_t height = VornaEngine::Screen::GetHeight();
    if (width == lastScreenWidth && height == lastScreenHeight)
        return;
    lastScreenWidth = width;
    lastScreenHeight = height;
    UIRoot::Broadcast(System::String::New("RefreshAnchorsNow").Get());
    if (onScreenResize)
        onScreenResize->Invoke(nullptr);
}

void UICamera::OnEnable()
{
    List& cameras = GetEventCameras();
    cameras.Add(this);
    cameras.SortWith([](Managed::Ref<UICamera>& a, Managed::Ref<UICamera>& b) { return CompareByDepth(a.Get(), b.Get()); });
}

void UICamera::OnDisable()
{
    GetEventCameras().Remove(this);
}

Managed::Ref<VornaEngine::Camera> UICamera::GetCachedCamera()
{
    if (!VornaEngine::Object::OperatorBool(m_CachedCamera.Get()))
        m_CachedCamera = GetComponent<VornaEngine::Camera>();
    return m_CachedCamera;
}

Managed::Ref<UICamera> UICamera::EventCameraForLayer(int32_t layer)
{
    const int32_t bit = 1 << (layer & 31);
    List& cameras = GetEventCameras();
    for (int32_t i = 0; i < cameras.size; ++i)
    {
        UICamera* candidate = cameras[i].Get();
        Managed::Ref<VornaEngine::Camera> camera = VornaEngine::Object::OperatorBool(candidate) ? candidate->GetCachedCamera() : nullptr;
        if (VornaEngine::Object::OperatorBool(camera.Get()) && (camera->GetCullingMask() & bit) != 0)
            return candidate;
    }
    return nullptr;
}

int32_t UICamera::CompareByDepth(UICamera* a, UICamera* b)
{
    const float da = a->GetCachedCamera()->GetDepth();
    const float db = b->GetCachedCamera()->GetDepth();
    return da < db ? 1 : (da > db ? -1 : 0);
}

#define UICAMERA_DELEGATE_CLASS(Name, Signature)                                                                                           \
    VORNA_CLASS_BEGIN(UICamera::Name, "", #Name, GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)                      \
        VORNA_NESTED_IN(UICamera);                                                                                                         \
        c.AbstractMethod<Signature>("Invoke");                                                                                             \
    VORNA_CLASS_END

UICAMERA_DELEGATE_CLASS(VoidHandler, void(GameObject*))
UICAMERA_DELEGATE_CLASS(BoolHandler, void(GameObject*, bool))
UICAMERA_DELEGATE_CLASS(FloatHandler, void(GameObject*, float))
UICAMERA_DELEGATE_CLASS(VectorHandler, void(GameObject*, VornaEngine::Vector2))
UICAMERA_DELEGATE_CLASS(ObjectHandler, void(GameObject*, GameObject*))
UICAMERA_DELEGATE_CLASS(KeyCodeHandler, void(GameObject*, int32_t))
UICAMERA_DELEGATE_CLASS(MoveHandler, void(VornaEngine::Vector2))
UICAMERA_DELEGATE_CLASS(KeyTest, bool(int32_t))
UICAMERA_DELEGATE_CLASS(AxisReader, float(System::String*))
UICAMERA_DELEGATE_CLASS(AnyKeyTest, bool())
UICAMERA_DELEGATE_CLASS(TouchCountSource, int32_t())
UICAMERA_DELEGATE_CLASS(TouchSource, UICameraCustomTouch(int32_t))
UICAMERA_DELEGATE_CLASS(CustomInputHandler, void())
UICAMERA_DELEGATE_CLASS(SchemeChangeHandler, void())
UICAMERA_DELEGATE_CLASS(ScreenResizeHandler, void())
#undef UICAMERA_DELEGATE_CLASS

VORNA_VALUE_TYPE_BEGIN(UICameraCustomTouch, "", "CustomTouch", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(UICamera);
    VORNA_FIELD(fingerId).Public();
    VORNA_FIELD(phase).Public();
    VORNA_FIELD(position).Public();
    VORNA_FIELD(tapCount).Public();
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(UICameraDepthEntry, "", "DepthEntry", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(UICamera);
    VORNA_FIELD(depth).Public();
    VORNA_FIELD(hit).Public();
    VORNA_FIELD(point).Public();
    VORNA_FIELD(hitObject).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UICamera, "", "UICamera", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Xelo Event System (UICamera)");
    VORNA_CONSTRUCTOR(Construct);
    VORNA_FIELD(raycastMode).Public();
    VORNA_FIELD(deliverToColliders).Public();
    VORNA_FIELD(eventLayerMask).Public();
    VORNA_FIELD(debugOverlay).Public();
    VORNA_FIELD(mouseEnabled).Public();
    VORNA_FIELD(touchEnabled).Public();
    VORNA_FIELD(multiTouchEnabled).Public();
    VORNA_FIELD(keyboardEnabled).Public();
    VORNA_FIELD(controllerEnabled).Public();
    VORNA_FIELD(tooltipSticky).Public();
    VORNA_FIELD(tooltipDelay).Public();
    VORNA_FIELD(tooltipOnLongPress).Public();
    VORNA_FIELD(mouseDragDistance).Public();
    VORNA_FIELD(mouseClickDistance).Public();
    VORNA_FIELD(touchDragDistance).Public();
    VORNA_FIELD(touchClickDistance).Public();
    VORNA_FIELD(raycastRange).Public();
    VORNA_FIELD(horizontalAxis).Public();
    VORNA_FIELD(verticalAxis).Public();
    VORNA_FIELD(horizontalPanAxis).Public();
    VORNA_FIELD(verticalPanAxis).Public();
    VORNA_FIELD(scrollAxis).Public();
    VORNA_FIELD(submitKey0).Public();
    VORNA_FIELD(submitKey1).Public();
    VORNA_FIELD(cancelKey0).Public();
    VORNA_FIELD(cancelKey1).Public();
    VORNA_FIELD(hideCursorForController).Public();
    c.Field("cachedCamera", &UICamera::m_CachedCamera);
    VORNA_FIELD(nextMouseRaycastTime);
    c.Static("eventCameras", &s_EventCameras).Public();
    c.Static("isKeyDown", &isKeyDown).Public();
    c.Static("isKeyUp", &isKeyUp).Public();
    c.Static("isKeyHeld", &isKeyHeld).Public();
    c.Static("readAxis", &readAxis).Public();
    c.Static("isAnyKeyDown", &isAnyKeyDown).Public();
    c.Static("customTouchCount", &customTouchCount).Public();
    c.Static("customTouch", &customTouch).Public();
    c.Static("onScreenResize", &onScreenResize).Public();
    c.Static("onCustomInput", &onCustomInput).Public();
    c.Static("onSchemeChange", &onSchemeChange).Public();
    c.Static("tooltipsEnabled", &tooltipsEnabled).Public();
    c.Static("controllerInputIgnored", &controllerInputIgnored).Public();
    c.Static("storedControllerDisabled", &s_ControllerDisabled);
    c.Static("lastPointerPositionStored", &s_LastPointerPosition);
    c.Static("lastHitWorldPosition", &lastHitWorldPosition).Public();
    c.Static("lastRaycastHit", &lastRaycastHit).Public();
    c.Static("lastHitObject", &lastHitObject).Public();
    c.Static("current", &current).Public();
    c.Static("currentCamera", &currentCamera).Public();
    c.Static("storedScheme", &storedScheme);
    c.Static("currentTouchID", &currentTouchID).Public();
    c.Static("currentKeyStored", &currentKey);
    c.Static("currentTouch", &currentTouch).Public();
    c.Static("textInputFocusedStored", &s_TextInputFocused);
    c.Static("messageObserverStored", &s_MessageObserver);
    c.Static("fallbackReceiver", &fallbackReceiver).Public();
    c.Static("onClick", &onClick).Public();
    c.Static("onDoubleClick", &onDoubleClick).Public();
    c.Static("onHover", &onHover).Public();
    c.Static("onPress", &onPress).Public();
    c.Static("onSelect", &onSelect).Public();
    c.Static("onScroll", &onScroll).Public();
    c.Static("onDrag", &onDrag).Public();
    c.Static("onDragStart", &onDragStart).Public();
    c.Static("onDragOver", &onDragOver).Public();
    c.Static("onDragOut", &onDragOut).Public();
    c.Static("onDragEnd", &onDragEnd).Public();
    c.Static("onDrop", &onDrop).Public();
    c.Static("onKey", &onKey).Public();
    c.Static("onNavigate", &onNavigate).Public();
    c.Static("onPan", &onPan).Public();
    c.Static("onTooltip", &onTooltip).Public();
    c.Static("onMouseMove", &onMouseMove).Public();
    c.Static("mouseRecords", &mouseRecords);
    c.Static("controllerRecord", &controllerRecord);
    c.Static("activeTouches", &activeTouches).Public();
    c.Static("activeTouchIds", &activeTouchIds);
    c.Static("lastScreenWidth", &lastScreenWidth);
    c.Static("lastScreenHeight", &lastScreenHeight);
    c.Static("tooltipObjectStored", &s_TooltipObject);
    c.Static("tooltipTime", &tooltipTime);
    c.Static("sendingDragEvents", &sendingDragEvents).Public();
    c.Static("hoveredObjectStored", &s_HoveredObject);
    c.Static("selectedObjectStored", &s_SelectedObject);
    c.Static("hitList", &s_HitList);
    c.Static("nextAxisRepeatTime", &nextAxisRepeatTime);
    c.Static("notifyDepth", &notifyDepth);
    c.Static("skipMouseAfterTouch", &skipMouseAfterTouch);
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(LateUpdate);
    VORNA_NAMED_METHOD("get_activeEventCamera", GetActiveEventCamera);
    VORNA_NAMED_METHOD("get_eventHandlerCamera", GetEventHandlerCamera);
    VORNA_NAMED_METHOD("get_firstEventCamera", GetFirstEventCamera);
    VORNA_NAMED_METHOD("get_isEventHandler", GetIsEventHandler);
    VORNA_NAMED_METHOD("get_keepsPressOnDrag", GetKeepsPressOnDrag)
        .Attribute<System::ObsoleteAttribute>("Use new OnDragStart / OnDragOver / OnDragOut / OnDragEnd events instead");
    VORNA_NAMED_METHOD("get_cachedCamera", GetCachedCamera);
    VORNA_METHOD(EventCameraForLayer);
    VORNA_METHOD(CompareByDepth);
    VORNA_NAMED_METHOD("get_currentScheme", GetCurrentScheme);
    VORNA_NAMED_METHOD("set_currentScheme", SetCurrentScheme);
    VORNA_NAMED_METHOD("get_currentKey", GetCurrentKey);
    VORNA_NAMED_METHOD("set_currentKey", SetCurrentKey);
    VORNA_METHOD(Notify);
    VORNA_NAMED_METHOD("get_controllerDisabled", GetControllerDisabled);
    VORNA_NAMED_METHOD("set_controllerDisabled", SetControllerDisabled);
    VORNA_NAMED_METHOD("get_lastEventPosition", GetLastEventPosition);
    VORNA_NAMED_METHOD("set_lastEventPosition", SetLastEventPosition);
    VORNA_NAMED_METHOD("get_lastPointerPosition", GetLastPointerPosition)
        .Attribute<System::ObsoleteAttribute>("Use lastEventPosition instead. It handles controller input properly.");
    VORNA_NAMED_METHOD("set_lastPointerPosition", SetLastPointerPosition)
        .Attribute<System::ObsoleteAttribute>("Use lastEventPosition instead. It handles controller input properly.");
    VORNA_NAMED_METHOD("get_currentRay", GetCurrentRay);
    VORNA_NAMED_METHOD("get_pointerOverUI", GetPointerOverUI);
    VORNA_METHOD(IsPressedByAny);
    VORNA_METHOD(CountInputSources);
    VORNA_METHOD(CountDragSources);
    VORNA_NAMED_METHOD("get_legacyTouchCount", GetLegacyTouchCount)
        .Attribute<System::ObsoleteAttribute>("Use either 'CountInputSources()' or 'activeTouches.Count'");
    VORNA_NAMED_METHOD("get_messageObserver", GetMessageObserver)
        .Attribute<System::ObsoleteAttribute>("Use delegates instead such as UICamera.onClick, UICamera.onHover, etc.");
    VORNA_NAMED_METHOD("set_messageObserver", SetMessageObserver)
        .Attribute<System::ObsoleteAttribute>("Use delegates instead such as UICamera.onClick, UICamera.onHover, etc.");
    VORNA_METHOD(TouchRecordFor);
    VORNA_METHOD(MouseRecord);
    VORNA_METHOD(ReleaseTouchRecord);
    VORNA_METHOD(KeyDirection);
    VORNA_NAMED_METHOD("KeyDirection", KeyDirectionOfFour);
    VORNA_METHOD(AxisDirection);
    VORNA_METHOD(DefaultKeyDown);
    VORNA_METHOD(DefaultKeyUp);
    VORNA_METHOD(DefaultKeyHeld);
    VORNA_METHOD(DefaultAxis);
    VORNA_METHOD(Raycast);
    VORNA_METHOD(RaycastTouch);
    VORNA_METHOD(IsHitVisible);
    VORNA_METHOD(IsPointVisible);
    VORNA_METHOD(RootRigidbodyOf);
    VORNA_METHOD(RootRigidbody2DOf);
    VORNA_METHOD(CompareHitDepth);
    VORNA_METHOD(ProcessTouches);
    VORNA_METHOD(ProcessMouse);
    VORNA_METHOD(ProcessOthers);
    VORNA_METHOD(EmulateTouchWithMouse);
    VORNA_METHOD(ProcessTouch);
    VORNA_METHOD(ProcessPress);
    VORNA_METHOD(ProcessRelease);
    VORNA_METHOD(HasEnabledCollider);
    VORNA_NAMED_METHOD("get_hoveredObject", GetHoveredObject);
    VORNA_NAMED_METHOD("set_hoveredObject", SetHoveredObject);
    VORNA_METHOD(IsHovered);
    VORNA_NAMED_METHOD("get_selectedObject", GetSelectedObject);
    VORNA_NAMED_METHOD("set_selectedObject", SetSelectedObject);
    VORNA_NAMED_METHOD("get_navigationTarget", GetNavigationTarget);
    VORNA_NAMED_METHOD("set_navigationTarget", SetNavigationTarget);
    VORNA_METHOD(ShowTooltip);
    VORNA_METHOD(HideTooltip);
    VORNA_NAMED_METHOD("get_tooltipObject", GetTooltipObject);
    VORNA_NAMED_METHOD("get_textInputFocused", GetTextInputFocused);
VORNA_CLASS_END
