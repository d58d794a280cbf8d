// ExampleGameItem: one item a character holds: a base item by id (its database in the high 16
// bits), a quality that scales the base item's stats and colours its name, and a level.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/Color.h"
#include "UIToolkit/Examples/ExampleBaseItem.h"

class ExampleGameItem : public System::Object
{
    VORNA_CLASS(ExampleGameItem, System::Object)
public:
    enum Quality : int32_t
    {
        Ruined = 0,
        Hexed = 1,
        Shoddy = 2,
        Plain = 3,
        Standard = 4,
        Fine = 5,
        Keen = 6,
        Superb = 7,
        Choice = 8,
        Rare = 9,
        Mythic = 10,
        Unique = 11,
    };

    void ConstructWithID(int32_t id);
    void ConstructWithBase(int32_t id, ExampleBaseItem* item);

    // Looked up once by id.
    Managed::Ref<ExampleBaseItem> GetBaseItem();
    // The quality's name and the base item's; null without a base item.
    Managed::Ref<System::String> GetName();
    // The quality's multiplier times lerp(l, l², 0.5) with l = level / 50.
    float GetStatFactor();
    VornaEngine::Color GetColor();
    static float QualityMultiplier(int32_t quality);
    static VornaEngine::Color QualityColor(int32_t quality);
    // The base item's stats scaled and rounded, equal kinds and modifiers merged, zeros left out.
    Managed::Ref<ExampleItemStat::List> ComputeStats();

    int32_t sourceItemID = 0;
    int32_t quality = Standard;
    int32_t level = 1;

private:
    Managed::Ref<ExampleBaseItem> m_BaseItem;
};
