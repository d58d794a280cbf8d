/*
 * Decides whether two combos, or two lists of them, count as the same. ListsMatch checks the
 * lengths and then applies Matches pair by pair, stopping at the first difference. The open flag
 * takes no part in the comparison.
 */
#include "Game/Progress/ComboRecord.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"

namespace comborecord
{
int32_t TrickCount(const ComboRecord& combo)
{
    return combo.trickTypeIds ? combo.trickTypeIds->GetLength() : 0;
}

int32_t CountOf(System::Array* list)
{
    return list != nullptr ? list->GetLength() : 0;
}
}

bool ComboRecord::Matches(const ComboRecord* a, const ComboRecord* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    // Two of the fifth counter weigh as one of the third: third 3 with fifth 5 gives 3 + 2 = 5,
    // which equals third 5 with fifth 0 or 1. The sixth counts toward the fourth likewise.
    if (a->second != b->second || a->first != b->first || a->third + a->fifth / 2 != b->third + b->fifth / 2 ||
        a->fourth + a->sixth / 2 != b->fourth + b->sixth / 2)
        return false;
    const int32_t tricks = comborecord::TrickCount(*a);
    if (tricks != comborecord::TrickCount(*b))
        return false;
    // Equal counts above zero mean both arrays exist, so neither needs a null check here.
    for (int32_t i = 0; i < tricks; ++i)
    {
        if (a->trickTypeIds->At<int32_t>(i) != b->trickTypeIds->At<int32_t>(i))
            return false;
    }
    return true;
}

bool ComboRecord::ListsMatch(System::Array* a, System::Array* b)
{
    const int32_t count = comborecord::CountOf(a);
    if (count != comborecord::CountOf(b))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        // A null entry fails the whole list, even when both lists have null at that place.
        if (!Matches(static_cast<ComboRecord*>(a->GetRef(i)), static_cast<ComboRecord*>(b->GetRef(i))))
            return false;
    }
    return true;
}

VORNA_CLASS_BEGIN(ComboRecord, "", "ComboRecord", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(first).Public();
    VORNA_FIELD(second).Public();
    VORNA_FIELD(third).Public();
    VORNA_FIELD(fourth).Public();
    VORNA_FIELD(fifth).Public();
    VORNA_FIELD(sixth).Public();
    VORNA_FIELD(trickTypeIds).Public();
    VORNA_FIELD(open).Public();
VORNA_CLASS_END
