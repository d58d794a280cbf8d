// UIStorageSlot: an item slot showing one entry of an item storage by index.
#pragma once

#include <cstdint>

#include "UIToolkit/Examples/UIItemSlotBase.h"

class UIItemStorage;

class UIStorageSlot : public UIItemSlotBase
{
    VORNA_CLASS(UIStorageSlot, UIItemSlotBase)
public:
    // Nothing without a storage.
    Managed::Ref<ExampleGameItem> GetObservedItem() override;
    // Without a storage every item is refused.
    Managed::Ref<ExampleGameItem> SwapItem(ExampleGameItem* item) override;

    Managed::Ref<UIItemStorage> storageGrid;
    int32_t slot = 0;
};
