/*
 * Turns a base item, a quality and a level into a concrete item with its name, colour and stats.
 * The base item is found through the database on first use and kept. Quality indexes the tables
 * below and gives a multiplier, which GetStatFactor combines with a level curve; ComputeStats
 * applies that factor to the base stats. Out-of-range qualities are accepted everywhere and get
 * fallback values.
 */
#include "UIToolkit/Examples/ExampleGameItem.h"

#include <algorithm>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/Examples/ExampleItemDatabase.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloMath.h"

namespace
{
// This table and the multipliers are both indexed by quality, from Ruined to Unique, so a new
// quality needs an entry at the same position in each.
constexpr const char* kExampleQualityNames[] = {"Ruined", "Hexed", "Shoddy", "Plain", "Standard", "Fine",
                                                "Keen",   "Superb", "Choice", "Rare",  "Mythic",   "Unique"};
// Ruined at 0 cancels every stat, and Hexed at -1 turns bonuses into penalties.
constexpr float kExampleQualityMultipliers[] = {0.0f, -1.0f, 0.25f, 0.9f, 1.0f, 1.1f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f};
// Starts at Fine rather than at the first quality: QualityColor subtracts Fine before indexing.
constexpr uint32_t kExampleQualityHexColors[] = {0xE0FFBEFFu, 0x93D749FFu, 0x4EFF00FFu, 0x00BAFFFFu,
                                                 0x7376FDFFu, 0x9600FFFFu, 0xFF9000FFu};

// Guards the table lookups, because quality is a public integer that may hold anything.
bool ExampleIsQuality(int32_t quality)
{
    return quality >= ExampleGameItem::Ruined && quality <= ExampleGameItem::Unique;
}
}

void ExampleGameItem::ConstructWithID(int32_t id)
{
    sourceItemID = id;
}

void ExampleGameItem::ConstructWithBase(int32_t id, ExampleBaseItem* item)
{
    sourceItemID = id;
    m_BaseItem = item;
}

Managed::Ref<ExampleBaseItem> ExampleGameItem::GetBaseItem()
{
    // A failed lookup leaves the field null, so the next call tries again and can succeed once the
    // id is known.
    if (!m_BaseItem)
        m_BaseItem = ExampleItemDatabase::ItemByID(sourceItemID);
    return m_BaseItem;
}

Managed::Ref<System::String> ExampleGameItem::GetName()
{
    Managed::Ref<ExampleBaseItem> item = GetBaseItem();
    if (!item)
        return nullptr;
    // A quality outside the table shows as its number: 12 gives "12" followed by the base name.
    const core::string qualityName = ExampleIsQuality(quality) ? kExampleQualityNames[quality] : std::to_string(quality);
    return System::String::New(qualityName + " " + System::String::ToUTF8(item->name.Get()));
}

float ExampleGameItem::QualityMultiplier(int32_t value)
{
    return ExampleIsQuality(value) ? kExampleQualityMultipliers[value] : 0.0f;
}

VornaEngine::Color ExampleGameItem::QualityColor(int32_t value)
{
    switch (value)
    {
    case Ruined: return VornaEngine::Color{0.4f, 0.2f, 0.2f, 1.0f};
    case Hexed: return VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    case Shoddy: return VornaEngine::Color{0.4f, 0.4f, 0.4f, 1.0f};
    case Plain: return VornaEngine::Color{0.7f, 0.7f, 0.7f, 1.0f};
    default: break;
    }
    // Standard has no case and lies below Fine, so it ends in the white at the bottom, as do
    // values out of range.
    if (value >= Fine && value <= Unique)
        return XeloMath::ColorFromHex(kExampleQualityHexColors[value - Fine]);
    return VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

float ExampleGameItem::GetStatFactor()
{
    // Averages the level fraction with its square, so low levels gain slowly. Level 25 gives 0.5
    // and 0.25, averaging 0.375; level 50 gives exactly 1. Only the 0.5 weight is clamped, not the
    // result: level 100 gives 2 and 4, averaging 3.
    const float l = float(level) / 50.0f;
    return QualityMultiplier(quality) * VornaEngine::Mathf::LerpClamped(l, l * l, 0.5f);
}

VornaEngine::Color ExampleGameItem::GetColor()
{
    return QualityColor(quality);
}

// The result is a new list and never null; without a base item or stats it is empty.
Managed::Ref<ExampleItemStat::List> ExampleGameItem::ComputeStats()
{
    Managed::Ref<ExampleItemStat::List> result = Managed::New<ExampleItemStat::List>();
    Managed::Ref<ExampleBaseItem> item = GetBaseItem();
    if (!item || !item->stats)
        return result;
    const float factor = GetStatFactor();
    for (Managed::Ref<ExampleItemStat>& stat : *item->stats)
    {
        // Rounded per stat, before equal ones are added up: two stats scaled to 4.4 each give 4 +
        // 4 = 8, not 9. At level 25 and Fine quality the factor is 0.4125, so an amount of 20
        // becomes 8.25 and then 8.
        const int32_t amount = VornaEngine::Mathf::RoundToInteger(factor * float(stat->amount));
        // Stats scaled down to nothing are left out, so a Ruined item has an empty list.
        if (amount == 0)
            continue;
        auto same = std::find_if(result->begin(), result->end(), [&](const Managed::Ref<ExampleItemStat>& kept) {
            return kept->kind == stat->kind && kept->mode == stat->mode;
        });
        if (same != result->end())
        {
            (*same)->amount += amount;
            continue;
        }
        // Scaled amounts go into new objects, because the base item's stats are shared by every
        // item made from it.
        Managed::Ref<ExampleItemStat> scaled = Managed::New<ExampleItemStat>();
        scaled->ConstructWith(stat->kind, stat->mode, amount);
        result->Add(scaled);
    }
    // std::sort needs a consistent strict order, so CompareGuardFirst must return 0 for an entry
    // compared with itself.
    std::sort(result->begin(), result->end(), [](const Managed::Ref<ExampleItemStat>& a, const Managed::Ref<ExampleItemStat>& b) {
        return ExampleItemStat::CompareGuardFirst(a.Get(), b.Get()) < 0;
    });
    return result;
}

VORNA_CLASS_BEGIN(ExampleGameItem, "", "ExampleGameItem", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(sourceItemID).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(quality).Public();
    VORNA_FIELD(level).Public();
    // Only the id is saved; a loaded item finds its base item again through GetBaseItem.
    VORNA_FIELD(m_BaseItem).Flags(Managed::kFieldNotSerialized);
    VORNA_CONSTRUCTOR(ConstructWithID);
    VORNA_CONSTRUCTOR(ConstructWithBase);
    VORNA_NAMED_METHOD("get_baseItem", GetBaseItem);
    VORNA_NAMED_METHOD("get_name", GetName);
    VORNA_NAMED_METHOD("get_statMultiplier", GetStatFactor);
    VORNA_NAMED_METHOD("get_color", GetColor);
    VORNA_METHOD(QualityMultiplier);
    VORNA_METHOD(QualityColor);
    VORNA_METHOD(ComputeStats);
VORNA_CLASS_END
