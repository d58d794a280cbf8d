// ExampleEquipment: the eight items a character wears, one per equipment slot (1 to 8), each
// shown on the attachment points of its slot on the object and below it.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "UIToolkit/Examples/ExampleGameItem.h"

namespace System
{
class Array;
}

class ExampleEquipment : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ExampleEquipment, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kSlotCount = 8;

    // The previous item of the slot; an item of another slot (or any item for slot 0) comes
    // back unchanged. A slot beyond 8 raises IndexOutOfRangeException.
    Managed::Ref<ExampleGameItem> SwapSlot(int32_t slot, ExampleGameItem* item);
    Managed::Ref<ExampleGameItem> PutOn(ExampleGameItem* item);
    Managed::Ref<ExampleGameItem> TakeOff(ExampleGameItem* item);
    void TakeOffSlot(int32_t slot) { SwapSlot(slot, nullptr); }
    bool IsWorn(ExampleGameItem* item);
    bool IsWornInSlot(int32_t slot);
    Managed::Ref<ExampleGameItem> ItemInSlot(int32_t slot);

    Managed::Ref<System::Array> wornItems;

private:
    Managed::Ref<System::Array> m_AttachmentPoints;
};
