/*
 * Keeps the list of enabled event cameras sorted by depth and answers which one is active or draws
 * a given layer. OnEnable adds and sorts, OnDisable removes, and the lookups take the first entry
 * that fits, so the order of the list decides the result. Each frame the active camera alone
 * compares the screen size with the stored one and announces a change.
 */
#include "UIToolkit/UI/UICamera.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Screen.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIRoot.h"


Managed::Ref<UICamera::List> UICamera::s_EventCameras;
Managed::Ref<UICamera::ScreenResizeHandler> UICamera::onScreenResize;

UICamera::List& UICamera::GetEventCameras()
{
    // Created on first use, so callers get a list even before any camera has been enabled.
    if (!s_EventCameras)
        s_EventCameras = Managed::New<List>();
    return *s_EventCameras;
}

void UICamera::Awake()
{
    // Without this the first LateUpdate would compare the real size with the initial zeros and
    // announce a resize that did not happen.
    lastScreenWidth = VornaEngine::Screen::GetWidth();
    lastScreenHeight = VornaEngine::Screen::GetHeight();
}

Managed::Ref<UICamera> UICamera::GetActiveEventCamera()
{
    List& cameras = GetEventCameras();
    // The list runs from the highest depth to the lowest, so the first usable camera is the
    // topmost one.
    for (int32_t i = 0; i < cameras.size; ++i)
        if (UICamera* camera = cameras[i].Get(); XeloTools::GetActiveAndEnabled(camera))
            return camera;
    return nullptr;
}

void UICamera::LateUpdate()
{
    // With several cameras enabled, only one may react, or each resize would be broadcast several
    // times.
    if (!GetIsEventHandler())
        return;
    const int32_t width = VornaEngine::Screen::GetWidth();
    const int32_t height = VornaEngine::Screen::GetHeight();
    if (width == lastScreenWidth && height == lastScreenHeight)
        return;
    // Stored before anyone is told, so one change is announced once.
    lastScreenWidth = width;
    lastScreenHeight = height;
    // The roots come first, so the resize listeners run after the anchors have been told to
    // refresh.
    UIRoot::Broadcast(System::String::New("RefreshAnchorsNow").Get());
    if (onScreenResize)
        onScreenResize->Invoke(nullptr);
}

void UICamera::OnEnable()
{
    List& cameras = GetEventCameras();
    cameras.Add(this);
    // Sorting happens only here, so a depth changed later counts from the next time an event
    // camera is enabled.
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
    // Layer 33, for instance, wraps to 1 and gives the mask 2.
    const int32_t bit = 1 << (layer & 31);
    List& cameras = GetEventCameras();
    for (int32_t i = 0; i < cameras.size; ++i)
    {
        UICamera* candidate = cameras[i].Get();
        // Dead entries and those without a live engine camera are passed over.
        Managed::Ref<VornaEngine::Camera> camera = VornaEngine::Object::OperatorBool(candidate) ? candidate->GetCachedCamera() : nullptr;
        if (VornaEngine::Object::OperatorBool(camera.Get()) && (camera->GetCullingMask() & bit) != 0)
            return candidate;
    }
    return nullptr;
}

int32_t UICamera::CompareByDepth(UICamera* a, UICamera* b)
{
    // Both cameras need an engine camera, as its depth is read directly.
    const float da = a->GetCachedCamera()->GetDepth();
    const float db = b->GetCachedCamera()->GetDepth();
    // The signs are reversed to sort downwards: depths 5 and 2 give −1, which puts 5 first.
    return da < db ? 1 : (da > db ? -1 : 0);
}

VORNA_CLASS_BEGIN(UICamera::ScreenResizeHandler, "", "ScreenResizeHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UICamera);
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UICamera, "", "UICamera", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Xelo Event System (UICamera)");
    VORNA_FIELD(raycastMode).Public();
    VORNA_FIELD(eventLayerMask).Public();
    VORNA_FIELD(submitKey0).Public();
    VORNA_FIELD(submitKey1).Public();
    c.Static("current", &current);
    c.Static("currentTouch", &currentTouch);
    c.Static("currentKey", &currentKey);
    c.Static("storedScheme", &storedScheme);
    c.Static("hoveredObject", &s_HoveredObject);
    // Starts as null and is filled by the first call of GetEventCameras.
    c.Static("eventCameras", &s_EventCameras);
    c.Static("onScreenResize", &onScreenResize);
    c.Static("lastScreenWidth", &lastScreenWidth);
    c.Static("lastScreenHeight", &lastScreenHeight);
    VORNA_METHOD(Awake);
    VORNA_METHOD(LateUpdate);
    VORNA_NAMED_METHOD("get_activeEventCamera", GetActiveEventCamera);
    VORNA_NAMED_METHOD("get_isEventHandler", GetIsEventHandler);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_NAMED_METHOD("get_cachedCamera", GetCachedCamera);
    VORNA_METHOD(EventCameraForLayer);
    VORNA_METHOD(CompareByDepth);
    VORNA_NAMED_METHOD("get_currentScheme", GetCurrentScheme);
    VORNA_NAMED_METHOD("set_currentScheme", SetCurrentScheme);
    VORNA_NAMED_METHOD("get_currentKey", GetCurrentKey);
    VORNA_NAMED_METHOD("set_currentKey", SetCurrentKey);
    VORNA_NAMED_METHOD("get_hoveredObject", GetHoveredObject);
    VORNA_NAMED_METHOD("set_hoveredObject", SetHoveredObject);
    VORNA_METHOD(IsHovered);
VORNA_CLASS_END
