// UIEquipmentSlot: an item slot showing the item an equipment holds in one of its slots, and
// equipping what is dropped on it when the item fits that slot.
#pragma once

#include <cstdint>

#include "UIToolkit/Examples/ExampleEquipment.h"
#include "UIToolkit/Examples/UIItemSlotBase.h"

class UIEquipmentSlot : public UIItemSlotBase
{
    VORNA_CLASS(UIEquipmentSlot, UIItemSlotBase)
public:
    // Nothing without an equipment.
    Managed::Ref<ExampleGameItem> GetObservedItem() override;
    // Without an equipment every item is refused.
    Managed::Ref<ExampleGameItem> SwapItem(ExampleGameItem* item) override;

    Managed::Ref<ExampleEquipment> targetEquipment;
    int32_t slot = 0;
};
