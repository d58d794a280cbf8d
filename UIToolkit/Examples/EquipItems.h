// EquipItems: at start, puts the listed items on the object's equipment (added when missing),
// each with a random quality and a random level of its base item's range, then goes away.
// EquipRandomItem: a click puts a random item of the first database on its target equipment.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "UIToolkit/Examples/ExampleEquipment.h"

namespace System
{
class Array;
}

class EquipItems : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(EquipItems, VornaEngine::GameBehaviour)
public:
    void Start();
    // A new item of the base item with a random quality (0 to 11) and level (its range, both ends).
    static Managed::Ref<ExampleGameItem> MakeRandomItem(int32_t id, ExampleBaseItem* item);

    Managed::Ref<System::Array> startItemIDs;
};

class EquipRandomItem : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(EquipRandomItem, VornaEngine::GameBehaviour)
public:
    void OnClick();

    Managed::Ref<ExampleEquipment> targetEquipment;
};
