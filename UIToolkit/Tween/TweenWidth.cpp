#include "UIToolkit/Tween/TweenWidth.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Interaction/UITable.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Object;

namespace TweenWidthDetail
{
int32_t LerpToWholePixels(int32_t from, int32_t to, float value)
{
    return VornaEngine::Mathf::RoundToInteger(static_cast<float>(from) * (1.0f - value) + static_cast<float>(to) * value);
}
}

Managed::Ref<UIWidget> TweenWidth::GetCachedWidget()
{
    if (!Object::OperatorBool(cachedWidget.Get()))
        cachedWidget = GetComponent<UIWidget>();
    return cachedWidget;
}

int32_t TweenWidth::GetValue()
{
    return GetCachedWidget()->GetWidth();
}

void TweenWidth::SetValue(int32_t width)
{
    GetCachedWidget()->SetWidth(width);
}

void TweenWidth::OnUpdate(float value, bool)
{
    SetValue(TweenWidthDetail::LerpToWholePixels(from, to, value));
    UITable::RepositionTableAbove(this, repositionTable, table);
}

Managed::Ref<TweenWidth> TweenWidth::Begin(UIWidget* widget, float duration, int32_t width)
{
    Managed::Ref<TweenWidth> tween = UITweenBase::Begin<TweenWidth>(widget->GetGameObject().Get(), duration);
    if (!tween)
        return nullptr;
    tween->from = widget->GetWidth();
    tween->to = width;
    tween->EndAtOnceIfInstant(duration);
    return tween;
}

Managed::Ref<UIWidget> TweenHeight::GetCachedWidget()
{
    if (!Object::OperatorBool(cachedWidget.Get()))
        cachedWidget = GetComponent<UIWidget>();
    return cachedWidget;
}

int32_t TweenHeight::GetValue()
{
    return GetCachedWidget()->GetHeight();
}

void TweenHeight::SetValue(int32_t height)
{
    GetCachedWidget()->SetHeight(height);
}

void TweenHeight::OnUpdate(float value, bool)
{
    SetValue(TweenWidthDetail::LerpToWholePixels(from, to, value));
    UITable::RepositionTableAbove(this, repositionTable, table);
}

Managed::Ref<TweenHeight> TweenHeight::Begin(UIWidget* widget, float duration, int32_t height)
{
    Managed::Ref<TweenHeight> tween = UITweenBase::Begin<TweenHeight>(widget->GetGameObject().Get(), duration);
    if (!tween)
        return nullptr;
    tween->from = widget->GetHeight();
    tween->to = height;
    tween->EndAtOnceIfInstant(duration);
    return tween;
}

VORNA_CLASS_BEGIN(TweenWidth, "", "TweenWidth", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Width");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(cachedWidget);
    VORNA_FIELD(repositionTable).Public();
    VORNA_FIELD(table).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_cachedWidget", GetCachedWidget);
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_NAMED_METHOD("set_value", SetValue);
    VORNA_NAMED_METHOD("get_width", GetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("set_width", SetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_METHOD(OnUpdate).Override();
    VORNA_METHOD(SetFromCurrent).Override().Attribute<VornaEngine::ContextMenuAttribute>("Set 'From' to current value");
    VORNA_METHOD(SetToCurrent).Override().Attribute<VornaEngine::ContextMenuAttribute>("Set 'To' to current value");
    VORNA_METHOD(AssumeFrom).Attribute<VornaEngine::ContextMenuAttribute>("Assume value of 'From'");
    VORNA_METHOD(AssumeTo).Attribute<VornaEngine::ContextMenuAttribute>("Assume value of 'To'");
    VORNA_METHOD(Begin);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TweenHeight, "", "TweenHeight", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Height");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(cachedWidget);
    VORNA_FIELD(repositionTable).Public();
    VORNA_FIELD(table).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_cachedWidget", GetCachedWidget);
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_NAMED_METHOD("set_value", SetValue);
    VORNA_NAMED_METHOD("get_height", GetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("set_height", SetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_METHOD(OnUpdate).Override();
    VORNA_METHOD(SetFromCurrent).Override().Attribute<VornaEngine::ContextMenuAttribute>("Set 'From' to current value");
    VORNA_METHOD(SetToCurrent).Override().Attribute<VornaEngine::ContextMenuAttribute>("Set 'To' to current value");
    VORNA_METHOD(AssumeFrom).Attribute<VornaEngine::ContextMenuAttribute>("Assume value of 'From'");
    VORNA_METHOD(AssumeTo).Attribute<VornaEngine::ContextMenuAttribute>("Assume value of 'To'");
    VORNA_METHOD(Begin);
VORNA_CLASS_END
