// UIValueTween: what every tween of one value shares above the clock: its ends follow or apply
// the target's current value, a plain Begin starts at the current value, and one member table
// lists the value's accessors. Derived keeps its own from and to (their defaults and stored
// order are its own) and reads and writes its value through GetValue and SetValue. Managed
// code sees Derived directly below UITweenBase: this layer has no managed class of its own.
// A tween whose ends are not its value's type (rotation) keeps its own ends and shares the table.
#pragma once

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Tween/UITweenBase.h"

template<class Derived>
class UIValueTween : public UITweenBase
{
public:
    void SetFromCurrent() override { AsDerived().from = AsDerived().GetValue(); }
    void SetToCurrent() override { AsDerived().to = AsDerived().GetValue(); }
    void AssumeFrom() { AsDerived().SetValue(AsDerived().from); }
    void AssumeTo() { AsDerived().SetValue(AsDerived().to); }

    // The unclamped mix of the ends, so an overshooting curve passes the end value.
    template<class V>
    static V LerpUnclamped(const V& from, const V& to, float value)
    {
        return from * (1.0f - value) + to * value;
    }

    // The object's tween from its current value to the given one; see UITweenBase::Begin.
    template<class V>
    static Managed::Ref<Derived> BeginTo(VornaEngine::GameObject* gameObject, float duration, const V& to)
    {
        Managed::Ref<Derived> tween = UITweenBase::Begin<Derived>(gameObject, duration);
        if (!tween)
            return nullptr;
        tween->from = tween->GetValue();
        tween->to = to;
        tween->EndAtOnceIfInstant(duration);
        return tween;
    }

private:
    Derived& AsDerived() { return static_cast<Derived&>(*this); }
};

enum class ValueTweenAssume : bool
{
    kWithout = false,
    kWith = true,
};

// A value tween's members in their managed order: the accessors, their obsolete aliases by the
// value's old name, the update and the set-to-current entries; with assume, those carry their
// context-menu entries and are followed by the two assume entries.
template<class T>
void RegisterValueTweenMethods(Managed::ClassBuilder<T>& c, const char* oldGetter, const char* oldSetter, ValueTweenAssume assume)
{
    using Self = T;
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_NAMED_METHOD("set_value", SetValue);
    VORNA_NAMED_METHOD(oldGetter, GetValue).template Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD(oldSetter, SetValue).template Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_METHOD(OnUpdate).Override();
    if (assume == ValueTweenAssume::kWithout)
    {
        VORNA_METHOD(SetFromCurrent).Override();
        VORNA_METHOD(SetToCurrent).Override();
        return;
    }
    VORNA_METHOD(SetFromCurrent).Override().template Attribute<VornaEngine::ContextMenuAttribute>("Set 'From' to current value");
    VORNA_METHOD(SetToCurrent).Override().template Attribute<VornaEngine::ContextMenuAttribute>("Set 'To' to current value");
    VORNA_METHOD(AssumeFrom).template Attribute<VornaEngine::ContextMenuAttribute>("Assume value of 'From'");
    VORNA_METHOD(AssumeTo).template Attribute<VornaEngine::ContextMenuAttribute>("Assume value of 'To'");
}
