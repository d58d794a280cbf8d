// One combo of a run as scoring records it: six counters, its tricks' type ids and an open flag.
// Challenges and achievements compare combos by one rule (Matches).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
}

class ComboRecord : public System::Object
{
    VORNA_CLASS(ComboRecord, System::Object)
public:
    // Second and first counters equal, third + fifth / 2 equal, fourth + sixth / 2 equal (integer
    // halves toward zero), and the same trick type ids in the same order. Null never matches.
    static bool Matches(const ComboRecord* a, const ComboRecord* b);
    // Lists of equal length whose combos match pairwise (two empty lists match). Arrays of
    // ComboRecord; null counts as empty.
    static bool ListsMatch(System::Array* a, System::Array* b);

    int32_t first, second, third, fourth, fifth, sixth;
    // int32 trick type ids, in order (null: no tricks).
    Managed::Ref<System::Array> trickTypeIds;
    bool open;
};
