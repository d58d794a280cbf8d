// UIItemStorage: a fixed number of item places and the grid of slots that shows them, made at
// start from a slot template, row by row, with a background scaled to cover the grid.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Examples/ExampleGameItem.h"

class UIWidget;

class UIItemStorage : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIItemStorage, VornaEngine::GameBehaviour)
public:
    using ItemList = System::Collections::Generic::List<Managed::Ref<ExampleGameItem>>;

    // The list, first padded with empty places up to maxItemCount.
    ItemList& GetItems();
    // Nothing for a slot at or past the list's end.
    Managed::Ref<ExampleGameItem> GetItem(int32_t slot);
    // The previous entry; a slot at or past maxItemCount stores nothing and returns the item.
    Managed::Ref<ExampleGameItem> Replace(int32_t slot, ExampleGameItem* item);
    void Start();

    int32_t maxItemCount = 8;
    int32_t maxRows = 4;
    int32_t maxColumns = 4;
    Managed::Ref<VornaEngine::GameObject> slotTemplate;
    Managed::Ref<UIWidget> background;
    int32_t spacing = 128;
    int32_t padding = 10;
    Managed::Ref<ItemList> itemList;
};
