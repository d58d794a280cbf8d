/*
 * Gives the touch button its different looks and hit areas by overriding the hooks of the base
 * class. The base Start calls OnValidated once the hit object, collider and camera are known, and
 * the base Update reaches HitTest and SetVisual. Each SetVisual here switches a component on the
 * part and leaves the object itself active, unlike the base, which switches whole objects. The
 * Construct methods call their parent's first and then add their own defaults.
 */
#include "Game/Controls/TouchButtonVariants.h"

#include "Game/Controls/RectUtil.h"
#include "Game/Controls/TouchControlUtil.h"
#include "Game/Controls/TouchInputRecord.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Text/GUIElement.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

namespace touchbuttonvariants
{
// Switches the component of one kind on a part object, when it has one.
template<class Part>
void EnablePart(VornaEngine::GameObject* object, bool enabled)
{
    // Parts are optional, so a button with just one of them passes through here without effect for
    // the other.
    if (!VornaEngine::Object::OperatorBool(object))
        return;
    Managed::Ref<Part> part = object->GetComponent<Part>();
    if (VornaEngine::Object::OperatorBool(part.Get()))
        part->SetEnabled(enabled);
}

// A spring part has nothing to hide; a part without one shows through its renderer.
void ShowSpringPart(VornaEngine::GameObject* object, bool shown)
{
    if (!VornaEngine::Object::OperatorBool(object) || VornaEngine::Object::OperatorBool(object->GetComponent<SpringPosition>().Get()))
        return;
    EnablePart<VornaEngine::Renderer>(object, shown);
}
}

void SpringTouchButton::Construct()
{
    // Without this call BeganOnly and ReleaseOutside would miss their defaults, since this method
    // hides the base one.
    TouchButton::Construct();
    // Makes the base Start destroy a button whose hit object has no collider, so OnValidated is
    // not reached without one.
    NeedsCollider = true;
}

void SpringTouchButton::OnValidated()
{
    // An unset HitObject also leads here, because the base Start fills it with one of the parts.
    // The button is warned about but keeps working.
    if (HitObject.Get() == ReleasedPart.Get() || HitObject.Get() == PressedPart.Get())
        TouchControlUtil::Warn(GameNames::Controls::kButtonHitsItsPart);
}

void SpringTouchButton::SetVisual(bool pressed)
{
    touchbuttonvariants::ShowSpringPart(ReleasedPart.Get(), !pressed);
    touchbuttonvariants::ShowSpringPart(PressedPart.Get(), pressed);
}

void GuiTouchButton::Construct()
{
    TouchButton::Construct();
    // A scale of 1 keeps the element's own rectangle; 0 would shrink the hit area to its centre
    // point.
    HitScale = VornaEngine::Vector2{1.0f, 1.0f};
}

bool GuiTouchButton::HitTest(TouchInputRecord& touch)
{
    // A collider takes precedence over the GUI element, and HitScale has no effect on it.
    if (VornaEngine::Object::OperatorBool(HitCollider.Get()))
        return TouchButton::HitTest(touch);
    Managed::Ref<VornaEngine::GUIElement> element = HitObject->GetComponent<VornaEngine::GUIElement>();
    if (!VornaEngine::Object::OperatorBool(element.Get()))
        return false;
    // An element 100 wide at x 0 with a HitScale.x of 1.5 is hit from x -25 to 125.
    const VornaEngine::Rect rect = RectUtil::Scale(element->GetScreenRect(LayerCamera.Get()), HitScale.x, HitScale.y);
    return rect.ContainsPoint(touch.Position);
}

void GuiTouchButton::OnValidated()
{
    // NeedsCollider is not set for this variant, so the base Start lets it pass without a
    // collider. It is destroyed here when there is no GUI element to fall back on either.
    if (!VornaEngine::Object::OperatorBool(HitCollider.Get()) && !VornaEngine::Object::OperatorBool(HitObject->GetComponent<VornaEngine::GUIElement>().Get()))
        TouchControlUtil::DestroyWithError(GetGameObject().Get(), GameNames::Controls::kButtonWithoutHitArea);
}

void GuiTouchButton::SetVisual(bool pressed)
{
    touchbuttonvariants::EnablePart<VornaEngine::GUIElement>(ReleasedPart.Get(), !pressed);
    touchbuttonvariants::EnablePart<VornaEngine::GUIElement>(PressedPart.Get(), pressed);
}

void BehaviourTouchButton::Construct()
{
    TouchButton::Construct();
    // This variant has no hit test of its own, so it depends on the collider used by the base one.
    NeedsCollider = true;
}

void BehaviourTouchButton::SetVisual(bool pressed)
{
    touchbuttonvariants::EnablePart<UIWidget>(PressedPart.Get(), pressed);
    touchbuttonvariants::EnablePart<UIWidget>(ReleasedPart.Get(), !pressed);
}

void PanelTouchButton::SetVisual(bool pressed)
{
    // The widgets are switched first, so that the rebuild below works with their new state.
    BehaviourTouchButton::SetVisual(pressed);
    VornaEngine::GameObject* shown = pressed ? PressedPart.Get() : ReleasedPart.Get();
    // Checks the part that has just become visible. If it is missing or belongs to no panel, the
    // rebuild is skipped.
    if (VornaEngine::Object::OperatorBool(shown) && VornaEngine::Object::OperatorBool(UIPanel::ForTransform(shown->GetTransform().Get()).Get()))
        UIPanel::ForceRebuild();
}

VORNA_CLASS_BEGIN(SpringTouchButton, "", "SpringTouchButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(GuiTouchButton, "", "GuiTouchButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(HitScale).Public();
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BehaviourTouchButton, "", "BehaviourTouchButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PanelTouchButton, "", "PanelTouchButton", GetGameAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ColliderTouchButton, "", "ColliderTouchButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(GuiElementTouchButton, "", "GuiElementTouchButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
