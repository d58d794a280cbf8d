/*
 * Keeps the worn items in an array of eight and shows each one's prefab on the attachment points
 * of its slot. PutOn, TakeOff and TakeOffSlot all end in SwapSlot, the one place here that writes
 * the array and updates the points. The queries only read, and treat an array that was never
 * created as nothing worn. The item's base item decides its slot, so an item whose id finds no
 * base cannot be worn.
 */
#include "UIToolkit/Examples/ExampleEquipment.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "UIToolkit/Examples/ItemAttachmentPoint.h"
#include "UIToolkit/Internal/GrowList.h"

using Managed::Ref;
using VornaEngine::Object;

namespace
{
void ExampleWarnNotEquipped(ExampleGameItem& item, const char* reason)
{
    // GetName is null when the item has no base item, which is one of the cases warned about; the
    // id then stands in for the name.
    Ref<System::String> name = item.GetName();
    const core::string text =
        "ExampleEquipment: " + (name ? name->ToUTF8() : std::to_string(item.sourceItemID)) + " was not put on: " + reason;
    VornaEngine::Debug::LogWarningMessage(System::String::New(text).Get());
}
}

// Getting back the item passed in means either that it was refused or that it was already in this
// slot. A null item empties the slot.
Ref<ExampleGameItem> ExampleEquipment::SwapSlot(int32_t slot, ExampleGameItem* item)
{
    if (slot == 0 && item != nullptr)
    {
        ExampleWarnNotEquipped(*item, "slot 0 holds nothing");
        return item;
    }
    Ref<ExampleBaseItem> base = item != nullptr ? item->GetBaseItem() : nullptr;
    // Checked before the range, so an item for slot 3 offered to slot 9 comes back quietly. The
    // exception below is left for a null item, or for one whose base item itself names a slot out
    // of range.
    if (item != nullptr && (!base || base->slot != slot))
        return item;
    if (slot < 1 || slot > kSlotCount)
        Managed::Raise<System::IndexOutOfRangeException>();
    if (!wornItems)
        wornItems = System::Array::NewOf<Ref<ExampleGameItem>>(kSlotCount);
    // Slots count from 1 and the array from 0, so slot 3 is at index 2. The old item is held in a
    // reference before its entry is overwritten.
    Ref<ExampleGameItem> previous(static_cast<ExampleGameItem*>(wornItems->GetRef(slot - 1)));
    wornItems->SetRef(slot - 1, item);
    // Searched once and kept, so attachment points added below the object later are not found.
    // Ones destroyed since are skipped in the loop.
    if (!m_AttachmentPoints)
        m_AttachmentPoints = GetComponentsInChildrenDefault<ItemAttachmentPoint>();
    // Goes through all points without stopping at a match, since several may share a slot. With a
    // null item they are passed a null prefab.
    for (int32_t i = 0; i < m_AttachmentPoints->GetLength(); ++i)
    {
        auto* point = static_cast<ItemAttachmentPoint*>(m_AttachmentPoints->GetRef(i));
        if (!Object::OperatorBool(point) || point->slot != slot)
            continue;
        Ref<VornaEngine::GameObject> shown = point->ShowPrefab(base ? base->attachedPrefab.Get() : nullptr);
        if (!Object::OperatorBool(shown.Get()))
            continue;
        // The base item's colour goes on the renderer of the shown object itself; renderers on its
        // children are not touched.
        if (Ref<VornaEngine::Renderer> renderer = shown->GetComponent<VornaEngine::Renderer>(); Object::OperatorBool(renderer.Get()))
            renderer->GetMaterial()->SetMainColor(base->color);
    }
    return previous;
}

Ref<ExampleGameItem> ExampleEquipment::PutOn(ExampleGameItem* item)
{
    if (item == nullptr)
        return nullptr;
    Ref<ExampleBaseItem> base = item->GetBaseItem();
    if (!base)
    {
        ExampleWarnNotEquipped(*item, "its id names no base item");
        return item;
    }
    return SwapSlot(base->slot, item);
}

Ref<ExampleGameItem> ExampleEquipment::TakeOff(ExampleGameItem* item)
{
    if (item != nullptr)
        if (Ref<ExampleBaseItem> base = item->GetBaseItem())
            SwapSlot(base->slot, nullptr);
    return item;
}

bool ExampleEquipment::IsWorn(ExampleGameItem* item)
{
    // The null test on item matters because empty slots hold null too and would otherwise match.
    // The comparison is by identity: another item with the same id does not count as worn.
    for (int32_t i = 0; item != nullptr && wornItems && i < wornItems->GetLength(); ++i)
        if (wornItems->GetRef(i) == item)
            return true;
    return false;
}

bool ExampleEquipment::IsWornInSlot(int32_t slot)
{
    // Goes by the slot each item's base item names, not by its position in the array.
    for (int32_t i = 0; wornItems && i < wornItems->GetLength(); ++i)
        if (auto* worn = static_cast<ExampleGameItem*>(wornItems->GetRef(i)))
            if (Ref<ExampleBaseItem> base = worn->GetBaseItem(); base && base->slot == slot)
                return true;
    return false;
}

Ref<ExampleGameItem> ExampleEquipment::ItemInSlot(int32_t slot)
{
    // Checks against the array's real length rather than kSlotCount, because wornItems is a public
    // field that can be set from outside.
    if (slot < 1 || !wornItems || slot > wornItems->GetLength())
        return nullptr;
    return static_cast<ExampleGameItem*>(wornItems->GetRef(slot - 1));
}

VORNA_CLASS_BEGIN(ExampleEquipment, "", "ExampleEquipment", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/Equipment");
    VORNA_FIELD(wornItems).Public();
    VORNA_FIELD(m_AttachmentPoints).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(SwapSlot);
    VORNA_METHOD(PutOn);
    VORNA_METHOD(TakeOff);
    // Managed code sees this as an overload of TakeOff, as with IsWorn below; the C++ names differ
    // only to keep the two forms apart.
    VORNA_NAMED_METHOD("TakeOff", TakeOffSlot);
    VORNA_METHOD(IsWorn);
    VORNA_NAMED_METHOD("IsWorn", IsWornInSlot);
    VORNA_METHOD(ItemInSlot);
VORNA_CLASS_END
