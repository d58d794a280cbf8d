#include "Game/Controls/TouchControlVariants.h"

#include <algorithm>

#include "Game/Controls/RectUtil.h"
#include "Game/Controls/TouchControlUtil.h"
#include "Game/Controls/TouchInputRecord.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Text/GUIElement.h"
#include "UIToolkit/Tween/SpringPosition.h"

namespace touchcontrolvariants
{
using VornaEngine::Vector3;

// The screen size, at least one pixel each way so fractions stay finite.
VornaEngine::Vector2 ScreenSize()
{
    return VornaEngine::Vector2{float(std::max(1, VornaEngine::Screen::GetWidth())), float(std::max(1, VornaEngine::Screen::GetHeight()))};
}

// The object's local position with x and y replaced, its local z kept.
void MoveLocal(VornaEngine::GameObject& object, float x, float y)
{
    Managed::Ref<VornaEngine::Transform> transform = object.GetTransform();
    transform->SetLocalPosition(Vector3{x, y, transform->GetLocalPosition().z});
}

// Where a held touch puts a camera-space stick: with a fixed origin the target stays and the
// finger is measured from the target's screen point; otherwise the stick jumps under the finger
// (at the base object's depth) and the finger is measured from where it went down.
void FollowOnCamera(TouchControl& stick, TouchInputRecord& touch)
{
    VornaEngine::Camera& camera = *stick.LayerCamera;
    if (stick.FixedOrigin)
    {
        stick.FollowPoint = stick.Target->GetTransform()->GetPosition();
        const Vector3 screen = camera.WorldToScreenPoint(stick.FollowPoint);
        stick.TouchStart = VornaEngine::Vector2{screen.x, screen.y};
        return;
    }
    const Vector3 base = stick.BaseObject->GetTransform()->GetPosition();
    const float depth = camera.WorldToScreenPoint(base).z;
    stick.FollowPoint = camera.ScreenToWorldPoint(Vector3{touch.Position.x, touch.Position.y, depth});
    stick.FollowPoint.z = base.z;
    stick.TouchStart = touch.Position;
}

// Switches every part of one kind under the base object (collected once) and then the extra part.
template<class Part>
void ShowParts(TouchControl& stick, Managed::Ref<System::Array>& parts, Part* extra, bool show, bool force)
{
    if (show == stick.Shown && !force)
        return;
    stick.Shown = show;
    stick.SecondPartShown = show && !stick.InvertSecondPart;
    if (!parts)
        parts = stick.BaseObject->GetComponentsArrayRecursive<Part>(true);
    for (int32_t i = 0; i < parts->GetLength(); ++i)
    {
        auto* part = static_cast<Part*>(parts->GetRef(i));
        if (VornaEngine::Object::OperatorBool(part))
            part->SetEnabled(show);
    }
    if (VornaEngine::Object::OperatorBool(extra))
        extra->SetEnabled(stick.SecondPartShown);
}
}

bool DualPartTouchControl::Validate()
{
    if (VornaEngine::Object::OperatorBool(Target.Get()))
    {
        ExtraPart = Target->GetComponent<SpringPosition>();
        if (!VornaEngine::Object::OperatorBool(ExtraPart.Get()))
        {
            TouchControlUtil::DestroyWithError(GetGameObject().Get(), GameNames::Controls::kStickWithoutPart);
            return false;
        }
        if (!VornaEngine::Object::OperatorBool(HitObject.Get()) || HitObject.Get() == Target.Get())
            TouchControlUtil::Warn(GameNames::Controls::kStickHitsItsTarget);
    }
    return TouchControl::Validate();
}

void DualPartTouchControl::OnValidated()
{
    Managed::Ref<VornaEngine::Transform> target = Target->GetTransform();
    if (VornaEngine::Object::OperatorBool(LayerCamera.Get()))
    {
        ViewportPosition = LayerCamera->WorldToViewportPoint(target->GetPosition());
        ScreenPosition = LayerCamera->WorldToScreenPoint(target->GetPosition());
    }
    Origin = target->GetLocalPosition();
}

void DualPartTouchControl::FollowTouch(TouchInputRecord& touch)
{
    touchcontrolvariants::FollowOnCamera(*this, touch);
    if (!UseScreenRegion)
        return;
    BaseObject->GetTransform()->SetLocalPosition(FollowPoint);
    Managed::Ref<VornaEngine::Transform> target = Target->GetTransform();
    target->SetPosition(FollowPoint);
    const VornaEngine::Vector3 local = target->GetLocalPosition();
    Origin = VornaEngine::Vector3{local.x, local.y, Origin.z};
}

void DualPartTouchControl::MoveVisual(VornaEngine::GameObject& object, float x, float y, float)
{
    touchcontrolvariants::MoveLocal(object, x, y);
}

bool SinglePartTouchControl::Validate()
{
    if (VornaEngine::Object::OperatorBool(Target.Get()))
    {
        VornaEngine::GameObject& hit = VornaEngine::Object::OperatorBool(HitObject.Get()) ? *HitObject : *Target;
        if (!VornaEngine::Object::OperatorBool(hit.GetComponent<VornaEngine::Collider>().Get()))
        {
            TouchControlUtil::DestroyWithError(GetGameObject().Get(), GameNames::Controls::kStickWithoutCollider);
            return false;
        }
        ExtraPart = Target->GetComponent<VornaEngine::Renderer>();
        if (!VornaEngine::Object::OperatorBool(ExtraPart.Get()))
            ExtraPart = Target->GetComponentInChildren<VornaEngine::Renderer>(true);
    }
    return TouchControl::Validate();
}

void SinglePartTouchControl::OnValidated()
{
    Origin = Target->GetTransform()->GetLocalPosition();
}

void SinglePartTouchControl::FollowTouch(TouchInputRecord& touch)
{
    touchcontrolvariants::FollowOnCamera(*this, touch);
    if (!UseScreenRegion)
        return;
    BaseObject->GetTransform()->SetPosition(FollowPoint);
    Target->GetTransform()->SetPosition(FollowPoint);
    Origin = Target->GetTransform()->GetLocalPosition();
}

void SinglePartTouchControl::SetVisible(bool show, bool force)
{
    touchcontrolvariants::ShowParts<VornaEngine::Renderer>(*this, Parts, ExtraPart.Get(), show, force);
}

void SinglePartTouchControl::MoveVisual(VornaEngine::GameObject& object, float x, float y, float)
{
    touchcontrolvariants::MoveLocal(object, x, y);
}

void ScreenRegionTouchControl::Construct()
{
    TouchControl::Construct();
    HitScale = VornaEngine::Vector2{1.0f, 1.0f};
}

bool ScreenRegionTouchControl::Validate()
{
    if (VornaEngine::Object::OperatorBool(Target.Get()))
        ExtraPart = Target->GetComponent<VornaEngine::GUIElement>();
    return TouchControl::Validate();
}

bool ScreenRegionTouchControl::HitTest(TouchInputRecord& touch)
{
    if (touch.Phase >= TouchInputRecord::kEnded)
        return false;
    if (VornaEngine::Object::OperatorBool(HitCollider.Get()))
        return ScreenBoundsTest(touch.Position);
    if (!VornaEngine::Object::OperatorBool(ExtraPart.Get()))
        return false;
    return RectUtil::Scale(ExtraPart->GetScreenRect(LayerCamera.Get()), HitScale.x, HitScale.y).ContainsPoint(touch.Position);
}

void ScreenRegionTouchControl::FollowTouch(TouchInputRecord& touch)
{
    const VornaEngine::Vector2 screen = touchcontrolvariants::ScreenSize();
    const VornaEngine::Vector3 target = Target->GetTransform()->GetPosition();
    if (FixedOrigin)
    {
        FollowPoint = target;
        TouchStart = VornaEngine::Vector2{target.x * screen.x, target.y * screen.y};
    }
    else
    {
        FollowPoint = VornaEngine::Vector3{touch.Position.x / screen.x, touch.Position.y / screen.y, target.z};
        TouchStart = touch.Position;
    }
    if (!UseScreenRegion)
        return;
    Origin = FollowPoint;
    Managed::Ref<VornaEngine::Transform> base = BaseObject->GetTransform();
    base->SetPosition(VornaEngine::Vector3{FollowPoint.x, FollowPoint.y, base->GetPosition().z});
}

void ScreenRegionTouchControl::SetVisible(bool show, bool force)
{
    touchcontrolvariants::ShowParts<VornaEngine::GUIElement>(*this, Parts, ExtraPart.Get(), show, force);
}

void ScreenRegionTouchControl::ComputeOffset()
{
    TouchControl::ComputeOffset();
    const VornaEngine::Vector2 screen = touchcontrolvariants::ScreenSize();
    VisualOffset = VornaEngine::Vector2{Offset.x / screen.x, Offset.y / screen.y};
}

VORNA_CLASS_BEGIN(DualPartTouchControl, "", "DualPartTouchControl", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(ViewportPosition);
    VORNA_FIELD(ScreenPosition);
    VORNA_FIELD(ExtraPart);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SinglePartTouchControl, "", "SinglePartTouchControl", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(Parts);
    VORNA_FIELD(ExtraPart);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScreenRegionTouchControl, "", "ScreenRegionTouchControl", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(HitScale).Public();
    VORNA_FIELD(Parts);
    VORNA_FIELD(ExtraPart);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
