/*
 * Compares combos by content and registers the record class with the managed runtime. ListsMatch
 * pairs two lists by index and hands each pair to Matches, which compares flips and spins before
 * it walks the two trick lists by type. Both measure lists through CountOf, so lengths are known
 * to agree before an element is read.
 */
#include "Game/Scoring/ComboRecord.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"

namespace comborecord
{
template<class ListType>
int32_t CountOf(ListType* list)
{
    return list != nullptr ? list->GetCount() : 0;
}

int32_t TypeAt(ComboRecord::TrickList& tricks, int32_t index)
{
    TrickInfo* trick = tricks[index].Get();
    if (trick == nullptr)
        Managed::Raise<System::NullReferenceException>();
    return trick->Type;
}
}

void ComboRecord::Construct()
{
    tricks = Managed::New<TrickList>();
}

bool ComboRecord::Matches(const ComboRecord* a, const ComboRecord* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    // Two half turns weigh as one full turn: 1 full and 2 half equal 2 full, while 3 half turns
    // give 1, the same as 2.
    if (a->flipsA != b->flipsA || a->flipsB != b->flipsB || a->turnsPlus + a->halfTurnsPlus / 2 != b->turnsPlus + b->halfTurnsPlus / 2 ||
        a->turnsMinus + a->halfTurnsMinus / 2 != b->turnsMinus + b->halfTurnsMinus / 2)
        return false;
    const int32_t count = comborecord::CountOf(a->tricks.Get());
    if (count != comborecord::CountOf(b->tricks.Get()))
        return false;
    // A null list has count 0, so the dereferences below are reached only when both lists exist.
    for (int32_t i = 0; i < count; ++i)
    {
        if (comborecord::TypeAt(*a->tricks, i) != comborecord::TypeAt(*b->tricks, i))
            return false;
    }
    return true;
}

bool ComboRecord::ListsMatch(List* a, List* b)
{
    const int32_t count = comborecord::CountOf(a);
    if (count != comborecord::CountOf(b))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        // Two null entries at the same index still fail, because Matches rejects null on either
        // side.
        if (!Matches((*a)[i].Get(), (*b)[i].Get()))
            return false;
    }
    return true;
}

VORNA_CLASS_BEGIN(ComboRecord, "", "ComboRecord", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(flipsB).Public();
    VORNA_FIELD(flipsA).Public();
    VORNA_FIELD(turnsPlus).Public();
    VORNA_FIELD(turnsMinus).Public();
    VORNA_FIELD(halfTurnsPlus).Public();
    VORNA_FIELD(halfTurnsMinus).Public();
    VORNA_FIELD(tricks).Public();
    VORNA_FIELD(open).Public();
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
