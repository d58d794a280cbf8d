/*
 * Moves a widget's width or height along a UITweenBase run: each sampled factor reaches OnUpdate,
 * is mixed between from and to, rounded, and written through the widget's setter. The axis is a
 * template argument, so both tweens share these bodies, and the explicit instantiations supply
 * them to the rest of the program. Begin sets up a run from the widget's present size, and the
 * registration at the end exposes both classes to managed code.
 */
#include "UIToolkit/Tween/TweenWidth.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Interaction/UITable.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Object;

template<class Derived, WidgetSizeAxis kAxis>
Managed::Ref<UIWidget> UIWidgetSizeTween<Derived, kAxis>::GetCachedWidget()
{
    // The component lookup is repeated only while the cached reference fails the engine's object
    // test, so later steps skip it.
    if (!Object::OperatorBool(cachedWidget.Get()))
        cachedWidget = this->template GetComponent<UIWidget>();
    return cachedWidget;
}

template<class Derived, WidgetSizeAxis kAxis>
int32_t UIWidgetSizeTween<Derived, kAxis>::GetValue()
{
    if constexpr (kAxis == WidgetSizeAxis::kWidth)
        return GetCachedWidget()->GetWidth();
    else
        return GetCachedWidget()->GetHeight();
}

template<class Derived, WidgetSizeAxis kAxis>
void UIWidgetSizeTween<Derived, kAxis>::SetValue(int32_t size)
{
    if constexpr (kAxis == WidgetSizeAxis::kWidth)
        GetCachedWidget()->SetWidth(size);
    else
        GetCachedWidget()->SetHeight(size);
}

template<class Derived, WidgetSizeAxis kAxis>
void UIWidgetSizeTween<Derived, kAxis>::OnUpdate(float value, bool)
{
    // From 100 to 201 at value 0.5 the mix is 150.5, which rounds to the even 150. A curve that
    // overshoots 1 passes the end size.
    SetValue(VornaEngine::Mathf::RoundToInteger(this->LerpUnclamped(static_cast<float>(from), static_cast<float>(to), value)));
    // Runs after the size is written, so the table is laid out with this step's size.
    UITable::RepositionTableAbove(this, repositionTable, table);
}

template<class Derived, WidgetSizeAxis kAxis>
Managed::Ref<Derived> UIWidgetSizeTween<Derived, kAxis>::Begin(UIWidget* widget, float duration, int32_t size)
{
    Managed::Ref<Derived> tween = UITweenBase::Begin<Derived>(widget->GetGameObject().Get(), duration);
    if (!tween)
        return nullptr;
    tween->from = kAxis == WidgetSizeAxis::kWidth ? widget->GetWidth() : widget->GetHeight();
    tween->to = size;
    // Needs both ends in place: with a duration of 0 it samples at 1 immediately and writes size
    // before Begin returns.
    tween->EndAtOnceIfInstant(duration);
    return tween;
}

template class UIWidgetSizeTween<TweenWidth, WidgetSizeAxis::kWidth>;
template class UIWidgetSizeTween<TweenHeight, WidgetSizeAxis::kHeight>;

template<class T>
void RegisterWidgetSizeTween(Managed::ClassBuilder<T>& c, const char* menuPath, const char* oldGetter, const char* oldSetter)
{
    using Self = T;
    c.template Attribute<VornaEngine::ComponentMenuAttribute>(menuPath);
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(cachedWidget);
    VORNA_FIELD(repositionTable).Public();
    // Not serialized, unlike repositionTable, which holds the user's choice.
    VORNA_FIELD(table).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_cachedWidget", GetCachedWidget);
    RegisterValueTweenMethods(c, oldGetter, oldSetter, ValueTweenAssume::kWith);
    VORNA_METHOD(Begin);
}

VORNA_CLASS_BEGIN(TweenWidth, "", "TweenWidth", GetUIToolkitAssembly, Managed::kClassPublic)
    RegisterWidgetSizeTween(c, "Xelo/Tween/Tween Width", "get_width", "set_width");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TweenHeight, "", "TweenHeight", GetUIToolkitAssembly, Managed::kClassPublic)
    RegisterWidgetSizeTween(c, "Xelo/Tween/Tween Height", "get_height", "set_height");
VORNA_CLASS_END
