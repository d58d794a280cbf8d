// The part of a combo made of tricks of one group: its flips, its spin steps by direction (full
// and half turns) and its listed tricks. Challenges and achievements compare combos by one rule
// (Matches).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Game/Scoring/TrickInfo.h"

class ComboRecord : public System::Object
{
    VORNA_CLASS(ComboRecord, System::Object)
public:
    using TrickList = System::Collections::Generic::List<Managed::Ref<TrickInfo>>;
    using List = System::Collections::Generic::List<Managed::Ref<ComboRecord>>;

    // Zero counts, not open, an empty trick list.
    void Construct();

    // Flips equal (both kinds), turnsPlus + halfTurnsPlus / 2 and turnsMinus + halfTurnsMinus / 2
    // equal (integer halves toward zero), and the same trick types in the same order. Null never
    // matches; a null trick list counts as empty.
    static bool Matches(const ComboRecord* a, const ComboRecord* b);
    // Lists of equal length whose combos match pairwise (two empty lists match); null counts as empty.
    static bool ListsMatch(List* a, List* b);

    int32_t flipsB;
    int32_t flipsA;
    int32_t turnsPlus;
    int32_t turnsMinus;
    int32_t halfTurnsPlus;
    int32_t halfTurnsMinus;
    Managed::Ref<TrickList> tricks;
    // Set once any trick was counted into the record.
    bool open;
};
