#include "UIToolkit/Examples/ExampleItemStat.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Internal/GrowList.h"

namespace
{
constexpr const char* kExampleStatNames[] = {"Strength", "Constitution", "Agility", "Intelligence", "Damage",
                                             "Crit",     "Armor",        "Haste",   "Block",        "Other"};
constexpr const char* kExampleStatDescriptions[] = {
    "Strength increases melee damage",       "Constitution increases health",      "Agility increases armor",
    "Intelligence increases mana",           "Damage adds to the amount of damage done in combat",
    "Crit increases the chance of landing a critical strike",
    "Armor protects from damage",            "Haste affects how quickly actions can be performed",
    "Block increases the chance to block an attack",
};

// The kind, with the first-listed kind far ahead of the second; losses and percentages after.
int32_t ExampleStatKey(const ExampleItemStat& stat, int32_t first, int32_t second)
{
    int32_t key = stat.kind;
    if (stat.kind == first)
        key -= 10000;
    else if (stat.kind == second)
        key -= 5000;
    if (stat.amount < 0)
        key += 1000;
    if (stat.mode == ExampleItemStat::Percent)
        key += 100;
    return key;
}

int32_t ExampleCompareKeys(int32_t a, int32_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
}

void ExampleItemStat::ConstructWith(int32_t statKind, int32_t statMode, int32_t statAmount)
{
    kind = statKind;
    mode = statMode;
    amount = statAmount;
}

Managed::Ref<System::String> ExampleItemStat::KindName(int32_t statKind)
{
    if (statKind >= Strength && statKind <= Other)
        return System::String::New(kExampleStatNames[statKind]);
    return System::String::New(std::to_string(statKind));
}

Managed::Ref<System::String> ExampleItemStat::KindDescription(int32_t statKind)
{
    if (statKind < Strength || statKind > Block)
        return nullptr;
    return System::String::New(kExampleStatDescriptions[statKind]);
}

int32_t ExampleItemStat::CompareArmor(ExampleItemStat* a, ExampleItemStat* b)
{
    return ExampleCompareKeys(ExampleStatKey(*a, Armor, Damage), ExampleStatKey(*b, Armor, Damage));
}

int32_t ExampleItemStat::CompareWeapon(ExampleItemStat* a, ExampleItemStat* b)
{
    return ExampleCompareKeys(ExampleStatKey(*a, Damage, Armor), ExampleStatKey(*b, Damage, Armor));
}

VORNA_CLASS_BEGIN(ExampleItemStat, "", "ExampleItemStat", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(kind).Public();
    VORNA_FIELD(mode).Public();
    VORNA_FIELD(amount).Public();
    VORNA_CONSTRUCTOR(ConstructWith);
    VORNA_METHOD(KindName);
    VORNA_METHOD(KindDescription);
    VORNA_METHOD(CompareArmor);
    VORNA_METHOD(CompareWeapon);
VORNA_CLASS_END
