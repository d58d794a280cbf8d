/*
 * Copies a value between two member references, one way or both. Start propagates once whatever
 * updateMoment says, and with AtStart then disables the component; otherwise the frame callback
 * matching updateMoment calls Propagate again. lastValue, used only when flow is both ways,
 * remembers what the two sides last agreed on.
 */
#include "UIToolkit/Internal/PropertyBinding.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"

void PropertyBinding::Start()
{
    Propagate();
    if (updateMoment == AtStart)
        SetEnabled(false);
}

void PropertyBinding::Update()
{
    if (updateMoment == EachUpdate)
        Propagate();
}

void PropertyBinding::LateUpdate()
{
    if (updateMoment == EachLateUpdate)
        Propagate();
}

void PropertyBinding::FixedUpdate()
{
    if (updateMoment == EachFixedUpdate)
        Propagate();
}

void PropertyBinding::OnValidate()
{
    // A reference edited in the inspector may name another member, so cached lookups are dropped.
    if (source)
        source->ClearCache();
    if (target)
        target->ClearCache();
}

void PropertyBinding::Propagate()
{
    if (!source || !target || !source->GetIsValid() || !target->GetIsValid())
        return;
    if (flow == SourceToTarget)
    {
        target->SetValue(source->Get().Get());
        return;
    }
    if (flow == TargetToSource)
    {
        source->SetValue(target->Get().Get());
        return;
    }
    // SetValue may convert, and a converted copy need not equal lastValue, so both ways requires
    // the same type.
    if (&source->MemberClass() != &target->MemberClass())
        return;
    Managed::Ref<System::Object> value = source->Get();
    // The source is tested first. With lastValue 5, source 7 and target 9, the target becomes 7.
    // On the first pass lastValue is null, so the source is copied.
    if (!lastValue || !lastValue->Equals(value.Get()))
    {
        lastValue = value;
        target->SetValue(value.Get());
        return;
    }
    value = target->Get();
    if (lastValue->Equals(value.Get()))
        return;
    lastValue = value;
    source->SetValue(value.Get());
}

VORNA_CLASS_BEGIN(PropertyBinding, "", "PropertyBinding", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Internal/Property Binding");
    VORNA_FIELD(source).Public();
    VORNA_FIELD(target).Public();
    VORNA_FIELD(flow).Public();
    VORNA_FIELD(updateMoment).Public();
    VORNA_FIELD(editorUpdate).Public();
    VORNA_FIELD(lastValue).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(FixedUpdate);
    VORNA_METHOD(OnValidate);
    VORNA_METHOD(Propagate).Attribute<VornaEngine::ContextMenuAttribute>("Update Now");
VORNA_CLASS_END
