/*
 * Sets up a new base item, turns slot numbers into display names and registers the class with the
 * managed runtime.
 */
#include "UIToolkit/Examples/ExampleBaseItem.h"

#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UIAtlas.h"

namespace
{
// Indexed by slot number, so the order is fixed: slot 3 is "Torso". A new slot needs a name here
// and a higher bound in SlotName.
constexpr const char* kExampleSlotNames[] = {"None", "Main Hand", "Off Hand", "Torso", "Head", "Arms", "Legs", "Feet", "Charm"};
}

// Gives each item a stats list of its own, so stats can be added without creating the list first.
void ExampleBaseItem::Construct()
{
    stats = Managed::New<ExampleItemStat::List>();
    iconSpriteName = System::String::New("");
}

Managed::Ref<System::String> ExampleBaseItem::SlotName(int32_t slot)
{
    // Both ends are tested because slot is a plain integer that indexes the table: 8 gives
    // "Charm", 9 gives "9" and -1 gives "-1".
    if (slot >= 0 && slot <= 8)
        return System::String::New(kExampleSlotNames[slot]);
    return System::String::New(std::to_string(slot));
}

VORNA_CLASS_BEGIN(ExampleBaseItem, "", "ExampleBaseItem", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(localID).Public();
    VORNA_FIELD(name).Public();
    VORNA_FIELD(description).Public();
    VORNA_FIELD(slot).Public();
    VORNA_FIELD(lowestLevel).Public();
    VORNA_FIELD(highestLevel).Public();
    VORNA_FIELD(stats).Public();
    VORNA_FIELD(attachedPrefab).Public();
    VORNA_FIELD(color).Public();
    VORNA_FIELD(iconSpriteAtlas).Public();
    VORNA_FIELD(iconSpriteName).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(SlotName);
VORNA_CLASS_END
