// ExampleItemStat: one stat of an example item (a kind, added or percent, an amount), with the
// kinds' names and descriptions and the two orders item lists are shown in.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

class ExampleItemStat : public System::Object
{
    VORNA_CLASS(ExampleItemStat, System::Object)
public:
    enum Kind : int32_t
    {
        Might = 0,
        Vigor = 1,
        Nimbleness = 2,
        Wits = 3,
        Power = 4,
        Precision = 5,
        Guard = 6,
        Speed = 7,
        Parry = 8,
        Misc = 9,
    };
    enum Modifier : int32_t
    {
        Added = 0,
        Percent = 1,
    };
    using List = System::Collections::Generic::List<Managed::Ref<ExampleItemStat>>;

    void ConstructWith(int32_t statKind, int32_t statMode, int32_t statAmount);

    static Managed::Ref<System::String> KindName(int32_t statKind);
    // Null beyond the nine described kinds.
    static Managed::Ref<System::String> KindDescription(int32_t statKind);
    // Guard first, then power; losses after gains and percentages after added amounts.
    static int32_t CompareGuardFirst(ExampleItemStat* a, ExampleItemStat* b);
    // Power first, then guard.
    static int32_t ComparePowerFirst(ExampleItemStat* a, ExampleItemStat* b);

    int32_t kind = Might;
    int32_t mode = Added;
    int32_t amount = 0;
};
