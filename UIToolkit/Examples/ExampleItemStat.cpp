#include "UIToolkit/Examples/ExampleItemStat.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Internal/GrowList.h"

namespace
{
constexpr const char* kExampleStatNames[] = {"Might", "Vigor", "Nimbleness", "Wits", "Power", "Precision", "Guard", "Speed", "Parry", "Misc"};
constexpr const char* kExampleStatDescriptions[] = {
    "How hard the wearer hits",     "How much punishment the wearer takes", "How easily the wearer dodges",
    "How quickly the wearer learns", "Added to every hit",                   "The odds of a telling hit",
    "Taken off every hit received",  "How soon the wearer acts again",       "The odds of turning a hit aside",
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
    if (statKind >= Might && statKind <= Misc)
        return System::String::New(kExampleStatNames[statKind]);
    return System::String::New(std::to_string(statKind));
}

Managed::Ref<System::String> ExampleItemStat::KindDescription(int32_t statKind)
{
    if (statKind < Might || statKind > Parry)
        return nullptr;
    return System::String::New(kExampleStatDescriptions[statKind]);
}

int32_t ExampleItemStat::CompareGuardFirst(ExampleItemStat* a, ExampleItemStat* b)
{
    return ExampleCompareKeys(ExampleStatKey(*a, Guard, Power), ExampleStatKey(*b, Guard, Power));
}

int32_t ExampleItemStat::ComparePowerFirst(ExampleItemStat* a, ExampleItemStat* b)
{
    return ExampleCompareKeys(ExampleStatKey(*a, Power, Guard), ExampleStatKey(*b, Power, Guard));
}

VORNA_CLASS_BEGIN(ExampleItemStat, "", "ExampleItemStat", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(kind).Public();
    VORNA_FIELD(mode).Public();
    VORNA_FIELD(amount).Public();
    VORNA_CONSTRUCTOR(ConstructWith);
    VORNA_METHOD(KindName);
    VORNA_METHOD(KindDescription);
    VORNA_METHOD(CompareGuardFirst);
    VORNA_METHOD(ComparePowerFirst);
VORNA_CLASS_END
