/*
 * Keeps a lazily created list of item entries and, at start, lays out copies of a slot template in
 * a grid. Copies that carry a UIStorageSlot receive a reference to this storage and a running
 * index, through which they later read and exchange entries. Both accesses go through GetItems, so
 * the list exists and is padded before it is indexed.
 */
#include "UIToolkit/Examples/UIItemStorage.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "UIToolkit/Examples/UIStorageSlot.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Object;
using VornaEngine::Vector3;

UIItemStorage::ItemList& UIItemStorage::GetItems()
{
    if (!itemList)
        itemList = Managed::New<ItemList>();
    // Padding only adds entries, so lowering maxItemCount later keeps the items already stored
    // past it.
    while (itemList->GetCount() < maxItemCount)
        itemList->Add(nullptr);
    return *itemList;
}

Managed::Ref<ExampleGameItem> UIItemStorage::GetItem(int32_t slot)
{
    ItemList& list = GetItems();
    return slot < list.GetCount() ? list[slot] : nullptr;
}

Managed::Ref<ExampleGameItem> UIItemStorage::Replace(int32_t slot, ExampleGameItem* item)
{
    ItemList& list = GetItems();
    // Tested against maxItemCount, not the list's length, which can be larger. Any slot below it
    // has an entry, because GetItems has just padded the list.
    if (slot >= maxItemCount)
        return item;
    Managed::Ref<ExampleGameItem> previous = list[slot];
    list[slot] = item;
    return previous;
}

void UIItemStorage::Start()
{
    if (!Object::OperatorBool(slotTemplate.Get()))
        return;
    VornaEngine::Bounds bounds = VornaEngine::Bounds::Construct(Vector3{}, Vector3{});
    int32_t count = 0;
    // Both loops test count, so the item limit can end the grid inside a row. With the defaults, 8
    // items in 4 columns fill rows 0 and 1, and row 2 is never begun.
    for (int32_t y = 0; y < maxRows && count < maxItemCount; ++y)
        for (int32_t x = 0; x < maxColumns && count < maxItemCount; ++x)
        {
            Managed::Ref<VornaEngine::GameObject> copy = XeloTools::AddChildCopy(GetGameObject().Get(), slotTemplate.Get());
            // The copy sits at its cell's centre, with y going down. With padding 10 and spacing
            // 128, x = 1, y = 0 gives (202, -74).
            copy->GetTransform()->SetLocalPosition(
                Vector3{float(padding) + (float(x) + 0.5f) * float(spacing), float(-padding) - (float(y) + 0.5f) * float(spacing), 0.0f});
            Managed::Ref<UIStorageSlot> storageSlot = copy->GetComponent<UIStorageSlot>();
            if (Object::OperatorBool(storageSlot.Get()))
            {
                storageSlot->storageGrid = this;
                storageSlot->slot = count;
            }
            // The box starts as a point at the origin and grows to each cell's far corner plus
            // padding on both sides. The last default cell, x = 3, y = 1, gives (532, -276), hence
            // a 532 by 276 background.
            bounds.EncapsulatePoint(Vector3{float(2 * padding + (x + 1) * spacing), float(-2 * padding - (y + 1) * spacing), 0.0f});
            ++count;
        }
    if (Object::OperatorBool(background.Get()))
        background->GetTransform()->SetLocalScale(bounds.GetSize());
}

VORNA_CLASS_BEGIN(UIItemStorage, "", "UIItemStorage", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/UI Item Storage");
    VORNA_FIELD(maxItemCount).Public();
    VORNA_FIELD(maxRows).Public();
    VORNA_FIELD(maxColumns).Public();
    VORNA_NAMED_FIELD("template", slotTemplate).Public();
    VORNA_FIELD(background).Public();
    VORNA_FIELD(spacing).Public();
    VORNA_FIELD(padding).Public();
    VORNA_FIELD(itemList).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_items", GetItems);
    VORNA_METHOD(GetItem);
    VORNA_METHOD(Replace);
    VORNA_METHOD(Start);
VORNA_CLASS_END
