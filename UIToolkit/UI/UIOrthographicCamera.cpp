/*
 * Fits cameras to the screen in two ways. UIOrthographicCamera derives its size from its own
 * viewport in each Update. UIViewportCamera derives both viewport and size from two markers in
 * LateUpdate, after the frame's Update calls may have moved them. Both fetch their camera once in
 * Start and write a value only when it differs from the camera's current one.
 */
#include "UIToolkit/UI/UIOrthographicCamera.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"

using VornaEngine::Object;
using VornaEngine::Rect;
using VornaEngine::Vector3;

void UIOrthographicCamera::Start()
{
    camera = GetComponent<VornaEngine::Camera>();
    cachedTransform = GetTransform();
    if (Object::OperatorBool(camera.Get()))
        camera->SetOrthographic(true);
}

void UIOrthographicCamera::Update()
{
    if (!Object::OperatorBool(camera.Get()))
        Managed::Raise<System::NullReferenceException>();
    const Rect viewport = camera->GetRect();
    const float screenHeight = float(VornaEngine::Screen::GetHeight());
    const float y0 = viewport.GetYMin() * screenHeight;
    const float y1 = viewport.GetYMax() * screenHeight;
    // The viewport runs from 0 to 1. On a screen 720 pixels high at world scale 1, the full
    // viewport gives 360 and its upper half 180.
    const float size = (y1 - y0) * 0.5f * cachedTransform->GetLossyScale().y;
    if (!VornaEngine::Mathf::NearlyEqual(size, camera->GetOrthographicSize()))
        camera->SetOrthographicSize(size);
}

void UIViewportCamera::Start()
{
    cachedCamera = GetComponent<VornaEngine::Camera>();
    // An assigned source camera is kept; the main camera only fills the gap.
    if (!Object::OperatorBool(sourceCamera.Get()))
        sourceCamera = VornaEngine::Camera::GetMain();
}

void UIViewportCamera::LateUpdate()
{
    // With either marker missing, the camera keeps its rectangle, size and enabled state.
    if (!Object::OperatorBool(topLeft.Get()) || !Object::OperatorBool(bottomRight.Get()))
        return;
    if (!Object::OperatorBool(cachedCamera.Get()))
        Managed::Raise<System::NullReferenceException>();
    const bool shown = XeloTools::GetActive(topLeft->GetGameObject().Get());
    if (shown)
    {
        const Vector3 tl = sourceCamera->WorldToScreenPoint(topLeft->GetPosition());
        const Vector3 br = sourceCamera->WorldToScreenPoint(bottomRight->GetPosition());
        const float width = float(VornaEngine::Screen::GetWidth()), height = float(VornaEngine::Screen::GetHeight());
        // Screen points count up from the bottom left, so the rectangle starts at the left of tl
        // and the bottom of br. On a 1000 by 500 screen, tl (100, 400) and br (600, 100) give x
        // 0.1, y 0.2, width 0.5 and height 0.6. A fullSize of 1 then gives size 0.6.
        const Rect rect{tl.x / width, br.y / height, (br.x - tl.x) / width, (tl.y - br.y) / height};
        const float size = fullSize * rect.height;
        if (!Rect::OperatorEquals(rect, cachedCamera->GetRect()))
            cachedCamera->SetRect(rect);
        if (size != cachedCamera->GetOrthographicSize())
            cachedCamera->SetOrthographicSize(size);
    }
    // Switched last, so a camera that is shown again already has its current rectangle and size.
    cachedCamera->SetEnabled(shown);
}

VORNA_CLASS_BEGIN(UIOrthographicCamera, "", "UIOrthographicCamera", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Orthographic Camera");
    VORNA_FIELD(camera);
    VORNA_FIELD(cachedTransform);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIViewportCamera, "", "UIViewportCamera", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Viewport Camera");
    VORNA_FIELD(sourceCamera).Public();
    VORNA_FIELD(topLeft).Public();
    VORNA_FIELD(bottomRight).Public();
    VORNA_FIELD(fullSize).Public();
    VORNA_FIELD(cachedCamera);
    VORNA_METHOD(Start);
    VORNA_METHOD(LateUpdate);
VORNA_CLASS_END
