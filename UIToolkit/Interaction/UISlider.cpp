/*
 * Turns pointer events on a slider's track and thumb into values of the progress bar it derives
 * from. At start, ListenTo adds press and drag handlers to the event listeners of the track (or
 * the slider's own object) and of a separate thumb. A handler first calls TakePointerCamera, which
 * stores the event's camera or refuses under the controller scheme, and then reads the value under
 * the pointer. The thumb's press and drag share dragOffset, so a drag relies on the press before
 * it.
 */
#include "UIToolkit/Interaction/UISlider.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Interaction/UIEventListener.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Object;
using VornaEngine::Vector2;

namespace
{
// The slider's handler as a delegate of the listener's callback type, added to the callbacks there.
template<class D>
Ref<D> WithHandler(D* existing, UISlider* slider, const char* method)
{
    // The handler is found by name and the result is dereferenced at once, so the string must
    // match a method registered at the end of this file.
    Ref<System::MulticastDelegate> call = System::MulticastDelegate::Create(D::StaticClass(), slider, *UISlider::StaticClass().FindMethod(method));
    // Combining keeps the handlers already on the listener; the result is cast back to the
    // callback type so that it can be assigned there.
    return Managed::As<D>(System::MulticastDelegate::Combine(existing, call.Get()).Get());
}
}

void UISlider::Construct()
{
    UIProgressBar::Construct();
    legacyRawValue = 1.0f;
    // A newly built slider counts as converted, so UpgradeSettings leaves its value and fill
    // alone.
    legacyDirection = kLegacyConverted;
}

bool UISlider::HasCollider(GameObject* gameObject)
{
    return Object::OperatorBool(gameObject->GetComponent<VornaEngine::Collider>().Get()) ||
           Object::OperatorBool(gameObject->GetComponent<VornaEngine::Collider2D>().Get());
}

void UISlider::OnStarting()
{
    Ref<GameObject> background = GetGameObject();
    // The track takes over from the slider's own object only if it has a collider.
    if (Object::OperatorBool(trackWidget.Get()) && HasCollider(trackWidget->GetGameObject().Get()))
        background = trackWidget->GetGameObject();
    ListenTo(background.Get(), false);
    if (!Object::OperatorBool(knob.Get()) || !HasCollider(knob->GetGameObject().Get()))
        return;
    // When the thumb is also the fill widget, it gets no handlers of its own here.
    if (Object::OperatorBool(fillWidget.Get()) && fillWidget->GetTransform().Get() == knob.Get())
        return;
    ListenTo(knob->GetGameObject().Get(), true);
}

void UISlider::ListenTo(GameObject* gameObject, bool foreground)
{
    Ref<UIEventListener> listener = UIEventListener::ForObject(gameObject);
    listener->onPress = WithHandler(listener->onPress.Get(), this, foreground ? "OnPressForeground" : "OnPressBackground");
    listener->onDrag = WithHandler(listener->onDrag.Get(), this, foreground ? "OnDragForeground" : "OnDragBackground");
}

bool UISlider::GetIsColliderEnabled()
{
    return XeloTools::IsColliderEnabled(GetGameObject().Get());
}

void UISlider::UpgradeSettings()
{
    // The direction doubles as the marker for settings already converted.
    if (legacyDirection == kLegacyConverted)
        return;
    rawValue = legacyRawValue;
    if (Object::OperatorBool(legacyForeground.Get()))
        fillWidget = legacyForeground->GetComponent<UIWidget>();
    // Direction 0 with the inversion flag becomes FromRight; a remaining value such as 1 is read
    // as vertical and becomes FromTop or FromBottom.
    if (legacyDirection == kLegacyHorizontal)
        fillDirection = inverted ? FromRight : FromLeft;
    else
        fillDirection = inverted ? FromTop : FromBottom;
    // Marked last, so a second call returns early and cannot overwrite a newer rawValue with the
    // legacy one.
    legacyDirection = kLegacyConverted;
}

void UISlider::OnPan(const Vector2& delta)
{
    if (GetEnabled() && GetIsColliderEnabled())
        UIProgressBar::OnPan(delta);
}

bool UISlider::TakePointerCamera()
{
    if (UICamera::GetCurrentScheme() == UICamera::Controller)
        return false;
    cachedCamera = UICamera::currentCamera;
    return true;
}

float UISlider::ValueAtLastEvent()
{
    return ValueAtScreenPoint(UICamera::GetLastEventPosition());
}

void UISlider::FinishDrag()
{
    if (onDragDone)
        onDragDone->Invoke(nullptr);
}

void UISlider::OnPressBackground(GameObject*, bool pressed)
{
    if (!TakePointerCamera())
        return;
    // Runs on press and on release, so the final value is set before FinishDrag invokes the
    // callback.
    SetValue(ValueAtLastEvent());
    if (!pressed)
        FinishDrag();
}

void UISlider::OnDragBackground(GameObject*, const Vector2&)
{
    if (TakePointerCamera())
        SetValue(ValueAtLastEvent());
}

void UISlider::OnPressForeground(GameObject*, bool pressed)
{
    if (!TakePointerCamera())
        return;
    // With the bar at 0.5 and the pointer at 0.45 the offset is 0.05; dragging the pointer to 0.65
    // then sets 0.7. Without a fill widget the offset is 0 and the value follows the pointer
    // directly.
    if (pressed)
        dragOffset = Object::OperatorBool(fillWidget.Get()) ? GetValue() - ValueAtLastEvent() : 0.0f;
    else
        FinishDrag();
}

void UISlider::OnDragForeground(GameObject*, const Vector2&)
{
    if (TakePointerCamera())
        SetValue(dragOffset + ValueAtLastEvent());
}

VORNA_CLASS_BEGIN(UISlider, "", "UISlider", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Xelo Slider");
    // The legacy fields stay serialized though hidden, so stored settings still load and reach
    // UpgradeSettings.
    VORNA_FIELD(legacyForeground).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(legacyRawValue).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(legacyDirection).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(inverted).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_isColliderEnabled", GetIsColliderEnabled);
    VORNA_NAMED_METHOD("get_legacyValue", GetLegacyValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("set_legacyValue", SetLegacyValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("get_legacyInvertedFill", GetLegacyInvertedFill).Attribute<System::ObsoleteAttribute>("Use 'fillDirection' instead");
    VORNA_NAMED_METHOD("set_legacyInvertedFill", SetLegacyInvertedFill).Attribute<System::ObsoleteAttribute>("Use 'fillDirection' instead");
    VORNA_METHOD(UpgradeSettings).Virtual();
    VORNA_METHOD(OnStarting).Virtual();
    VORNA_METHOD(OnPan).Virtual();
    // ListenTo looks these four handlers up by these names; rename them in both places.
    VORNA_METHOD(OnPressBackground);
    VORNA_METHOD(OnDragBackground);
    VORNA_METHOD(OnPressForeground);
    VORNA_METHOD(OnDragForeground);
VORNA_CLASS_END
