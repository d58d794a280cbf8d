#include "UIToolkit/UI/UICamera.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"


Managed::Ref<UICamera::List> UICamera::s_EventCameras;

UICamera::List& UICamera::GetEventCameras()
{
    if (!s_EventCameras)
        s_EventCameras = Managed::New<List>();
    return *s_EventCameras;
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

VORNA_CLASS_BEGIN(UICamera, "", "UICamera", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(raycastMode).Public();
    VORNA_FIELD(eventLayerMask).Public();
    c.Static("eventCameras", &s_EventCameras);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_NAMED_METHOD("get_cachedCamera", GetCachedCamera);
    VORNA_METHOD(EventCameraForLayer);
    VORNA_METHOD(CompareByDepth);
VORNA_CLASS_END
