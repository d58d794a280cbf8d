// ExampleBaseItem: an item kind of an example item database: its id within the database, name,
// description, equipment slot (0 none, 1 to 8), level range, stats, the prefab shown on the
// character, its colour and its icon.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "UIToolkit/Examples/ExampleItemStat.h"

class UIAtlas;

class ExampleBaseItem : public System::Object
{
    VORNA_CLASS(ExampleBaseItem, System::Object)
public:
    using List = System::Collections::Generic::List<Managed::Ref<ExampleBaseItem>>;

    void Construct();
    // The equipment slot's name; the number itself beyond the eight slots.
    static Managed::Ref<System::String> SlotName(int32_t slot);

    int32_t localID = 0;
    Managed::Ref<System::String> name;
    Managed::Ref<System::String> description;
    int32_t slot = 0;
    int32_t lowestLevel = 1;
    int32_t highestLevel = 50;
    Managed::Ref<ExampleItemStat::List> stats;
    Managed::Ref<VornaEngine::GameObject> attachedPrefab;
    VornaEngine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Managed::Ref<UIAtlas> iconSpriteAtlas;
    Managed::Ref<System::String> iconSpriteName;
};
