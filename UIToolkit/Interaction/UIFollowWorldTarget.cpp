/*
 * Projects a world position into viewport space with one camera and back out with another, which
 * places a UI object over a world object. Awake caches the own transform, Start finds both cameras
 * and hides the children, and Update then repeats the projection. isVisible remembers the last
 * state applied, so children are switched only when it changes.
 */
#include "UIToolkit/Interaction/UIFollowWorldTarget.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"

using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Vector3;

void UIFollowWorldTarget::Awake()
{
    ownTransform = GetTransform();
}

void UIFollowWorldTarget::Start()
{
    // Update uses the target and both cameras unchecked, so it must not run without them;
    // disabling the component ensures that.
    if (!Object::OperatorBool(target.Get()))
    {
        VornaEngine::Debug::LogErrorMessageWithContext(System::String::New(kMissingTargetError).Get(), this);
        SetEnabled(false);
        return;
    }
    // Both layers are read once here, so a later layer change does not change the cameras.
    worldCamera = XeloTools::CameraForLayer(target->GetGameObject()->GetLayer());
    uiCamera = XeloTools::CameraForLayer(GetGameObject()->GetLayer());
    // Brings the children in line with isVisible before the first Update compares against it.
    SetVisible(false);
}

void UIFollowWorldTarget::SetVisible(bool value)
{
    isVisible = value;
    // Only children are switched; this object stays active, so Update keeps running and can show
    // them again.
    for (int32_t i = 0, count = ownTransform->GetChildCount(); i < count; ++i)
        XeloTools::SetActive(ownTransform->GetChild(i)->GetGameObject().Get(), value);
}

void UIFollowWorldTarget::Update()
{
    const Vector3 p = worldCamera->WorldToViewportPoint(target->GetPosition());
    // z is the distance in front of the camera. A point at (0.5, 0.5, -2) lies within the x and y
    // range but is behind the camera, so it is hidden. The edges 0 and 1 count as outside.
    const bool visible = p.z > 0.0f && p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f;
    if (hideWhenOffscreen && visible != isVisible)
        SetVisible(visible);
    if (!visible)
        return;
    ownTransform->SetPosition(uiCamera->ViewportToWorldPoint(p));
    // Rounding needs the local position that results from the world placement, so it comes second:
    // local (12.4, -7.6, 3) becomes (12, -8, 0).
    const Vector3 local = ownTransform->GetLocalPosition();
    ownTransform->SetLocalPosition(Vector3{float(Mathf::RoundToInteger(local.x)), float(Mathf::RoundToInteger(local.y)), 0.0f});
}

VORNA_CLASS_BEGIN(UIFollowWorldTarget, "", "UIFollowWorldTarget", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/Follow Target");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(hideWhenOffscreen).Public();
    VORNA_FIELD(ownTransform).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(worldCamera).Public().Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(uiCamera).Public().Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isVisible).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(SetVisible);
VORNA_CLASS_END
