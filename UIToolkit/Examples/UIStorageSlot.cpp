/*
 * Forwards an item slot's read and exchange to the storage it is bound to, using its index;
 * UIItemStorage::Start sets both on the copies it makes.
 */
#include "UIToolkit/Examples/UIStorageSlot.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Examples/UIItemStorage.h"
#include "UIToolkit/Internal/GrowList.h"

// Looked up on each call and not cached here, so a change in the storage shows on the next read.
Managed::Ref<ExampleGameItem> UIStorageSlot::GetObservedItem()
{
    return VornaEngine::Object::OperatorBool(storageGrid.Get()) ? storageGrid->GetItem(slot) : nullptr;
}

// The caller gets back whatever the slot does not hold afterwards: the former entry, or its own
// item if nothing was stored.
Managed::Ref<ExampleGameItem> UIStorageSlot::SwapItem(ExampleGameItem* item)
{
    return VornaEngine::Object::OperatorBool(storageGrid.Get()) ? storageGrid->Replace(slot, item) : Managed::Ref<ExampleGameItem>(item);
}

VORNA_CLASS_BEGIN(UIStorageSlot, "", "UIStorageSlot", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/UI Storage Slot");
    VORNA_FIELD(storageGrid).Public();
    VORNA_FIELD(slot).Public();
    VORNA_NAMED_METHOD("get_observedItem", GetObservedItem).Override();
    VORNA_METHOD(SwapItem).Override();
VORNA_CLASS_END
