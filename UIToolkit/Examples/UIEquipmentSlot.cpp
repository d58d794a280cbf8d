#include "UIToolkit/Examples/UIEquipmentSlot.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"

Managed::Ref<ExampleGameItem> UIEquipmentSlot::GetObservedItem()
{
    return VornaEngine::Object::OperatorBool(targetEquipment.Get()) ? targetEquipment->ItemInSlot(slot) : nullptr;
}

Managed::Ref<ExampleGameItem> UIEquipmentSlot::SwapItem(ExampleGameItem* item)
{
    return VornaEngine::Object::OperatorBool(targetEquipment.Get()) ? targetEquipment->SwapSlot(slot, item) : Managed::Ref<ExampleGameItem>(item);
}

VORNA_CLASS_BEGIN(UIEquipmentSlot, "", "UIEquipmentSlot", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/UI Equipment Slot");
    VORNA_FIELD(targetEquipment).Public();
    VORNA_FIELD(slot).Public();
    VORNA_NAMED_METHOD("get_observedItem", GetObservedItem).Override();
    VORNA_METHOD(SwapItem).Override();
VORNA_CLASS_END
