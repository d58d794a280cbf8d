/*
 * Holds the constant data of the tricks and turns it into the runtime table from which the
 * controller takes its records. BuildTrickTable must run first, since LocalizeTrickNames writes
 * into the records it creates. A trick is chosen in two steps: SectorTrickType turns an angle and
 * a button family into a type number, and GetTrick turns that number into the shared record.
 * UpgradeTrick then replaces a chain's base with a later member according to RepeatLevel.
 * Compile-time checks tie the rows to the list of names, so a mismatch between them stops the
 * build.
 */
#include "Game/Rider/TrickController.h"

#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Scoring/TrickInfo.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace tricktable
{
// One trick's numbers: type, points, repeatable, marked, main/exit/end speeds, timed kind, exit
// hold factor, category, sound; in the order of the names in GameNames::Tricks.
struct TrickRow
{
    // Also the slot in trickTable, so it must be unique and below kTypeCount; a duplicate would
    // overwrite the earlier record.
    int32_t type;
    int32_t points;
    bool repeatable;
    bool marked;
    // The three speeds are 0 in the rows of chain upgrades. FinishRoutine divides by the main
    // speed, so it needs a record where this is not 0.
    float mainSpeed;
    float exitSpeed;
    float endSpeed;
    int32_t timedKind;
    // PoseHoldRoutine multiplies its duration by this to get how long the pose is held.
    float exitHoldFactor;
    int32_t category;
    int32_t soundIndex;
};
// The first 40 rows are eight groups of five: a base, then its upgrades in the order of kChains,
// with points that never rise along the group. Type 1 is followed by 10, 69, 46 and 22, worth
// 2000, 1500, 1000, 700 and 500. Types 35, 60, 61 and 62 have no row, so their slots stay null.
constexpr TrickRow kRows[] = {
    {1, 2000, true, true, 1.1f, 1.1f, 1.1f, 0, 0.3f, 1, 3},
    {10, 1500, true, true, 0.0f, 0.0f, 0.0f, 0, 0.3f, 1, 3},
    {69, 1000, true, true, 0.0f, 0.0f, 0.0f, 0, 0.3f, 1, 3},
    {46, 700, true, true, 0.0f, 0.0f, 0.0f, 0, 0.3f, 1, 3},
    {22, 500, true, true, 0.0f, 0.0f, 0.0f, 0, 0.3f, 1, 3},
    {64, 2100, true, true, 0.9f, 0.7f, 0.7f, 0, 0.75f, 1, 3},
    {17, 1600, true, true, 0.0f, 0.0f, 0.0f, 0, 0.75f, 1, 3},
    {76, 1100, true, true, 0.0f, 0.0f, 0.0f, 0, 0.75f, 1, 3},
    {53, 800, true, true, 0.0f, 0.0f, 0.0f, 0, 0.75f, 1, 3},
    {29, 600, true, true, 0.0f, 0.0f, 0.0f, 0, 0.75f, 1, 3},
    {9, 2400, true, true, 0.9f, 0.9f, 0.8f, 0, 0.85f, 2, 2},
    {14, 1800, true, true, 0.0f, 0.0f, 0.0f, 0, 0.85f, 2, 2},
    {73, 1500, true, true, 0.0f, 0.0f, 0.0f, 0, 0.85f, 2, 2},
    {50, 1400, true, true, 0.0f, 0.0f, 0.0f, 0, 0.85f, 2, 2},
    {26, 1000, true, true, 0.0f, 0.0f, 0.0f, 0, 0.85f, 2, 2},
    {2, 2600, true, true, 0.8f, 0.8f, 0.7f, 0, 0.8f, 2, 1},
    {11, 2200, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 2, 1},
    {70, 1800, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 2, 1},
    {47, 1600, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 2, 1},
    {23, 1400, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 2, 1},
    {59, 2800, true, true, 0.85f, 0.75f, 0.85f, 0, 0.8f, 3, 1},
    {16, 1800, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {75, 1800, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {52, 800, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {28, 600, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {4, 2800, true, true, 1.4f, 0.75f, 1.2f, 0, 0.8f, 3, 1},
    {13, 2300, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {72, 1800, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {49, 1800, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {25, 1500, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {3, 2800, true, true, 1.2f, 0.75f, 1.0f, 0, 0.8f, 3, 1},
    {12, 2300, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {71, 1800, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {48, 1800, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {24, 1500, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {55, 2800, true, true, 1.0f, 0.9f, 0.8f, 0, 0.8f, 3, 1},
    {15, 2300, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {74, 1800, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {51, 1800, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {27, 1500, true, true, 0.0f, 0.0f, 0.0f, 0, 0.8f, 3, 1},
    {38, 1900, false, false, 1.6f, 1.6f, 0.2f, 0, 0.8f, 1, 1},
    {63, 2000, false, false, 1.3f, 1.6f, 0.3f, 0, 0.8f, 1, 1},
    {58, 2200, false, false, 2.0f, 1.1f, 0.15f, 0, 0.8f, 2, 2},
    {67, 1800, false, false, 1.6f, 1.5f, 0.1f, 0, 0.8f, 2, 3},
    {77, 2100, false, false, 1.3f, 1.5f, 1.0f, 0, 0.8f, 1, 1},
    {40, 1900, false, false, 1.5f, 1.5f, 0.3f, 0, 0.7f, 1, 1},
    {56, 2400, false, false, 1.9f, 1.9f, 0.2f, 0, 0.8f, 2, 1},
    {41, 2500, false, false, 1.3f, 1.4f, 0.4f, 0, 0.8f, 2, 2},
    {6, 2400, false, false, 1.0f, 0.9f, 0.3f, 0, 0.8f, 2, 1},
    {78, 2300, false, false, 1.3f, 0.85f, 0.2f, 0, 0.8f, 2, 3},
    {31, 2400, false, false, 0.9f, 0.8f, 0.2f, 0, 0.8f, 2, 1},
    {33, 2300, false, false, 1.5f, 1.5f, 0.2f, 0, 0.8f, 2, 2},
    {7, 2600, false, false, 1.1f, 1.1f, 0.4f, 0, 0.8f, 3, 1},
    {8, 2600, false, false, 1.3f, 0.9f, 0.5f, 0, 0.9f, 3, 3},
    {5, 2600, false, false, 1.6f, 1.3f, 0.35f, 0, 0.8f, 3, 2},
    {32, 2600, false, false, 1.2f, 1.5f, 0.2f, 0, 0.8f, 3, 1},
    {45, 2600, false, false, 1.3f, 0.7f, 0.0f, 0, 0.8f, 3, 3},
    {37, 2000, false, false, 1.2f, 1.1f, 0.0f, 0, 0.8f, 3, 2},
    {66, 2400, false, false, 1.8f, 1.0f, 0.3f, 0, 0.8f, 3, 3},
    {34, 2200, false, false, 1.6f, 1.6f, 0.5f, 0, 0.8f, 3, 2},
    {21, 2400, false, false, 1.5f, 1.2f, 0.4f, 0, 0.9f, 3, 2},
    {57, 2400, false, false, 1.1f, 1.1f, 0.0f, 0, 0.8f, 3, 1},
    {65, 0, false, true, 1.7f, 1.7f, 0.0f, 0, 1.0f, 0, 0},
    {43, 0, false, true, 1.7f, 1.7f, 0.0f, 0, 1.0f, 0, 0},
    {39, 0, false, true, 1.7f, 1.7f, 0.0f, 0, 1.0f, 0, 0},
    {42, 0, false, true, 1.7f, 1.7f, 0.0f, 0, 1.0f, 0, 0},
    {0, 2500, false, true, 1.7f, 1.7f, 0.0f, 0, 1.0f, 0, 0},
    {19, 4000, false, true, 1.7f, 1.7f, 0.0f, 0, 1.0f, 0, 0},
    {30, 1500, false, true, 1.7f, 1.7f, 0.0f, 2, 1.0f, 0, 0},
    {36, 1500, false, true, 1.7f, 1.7f, 0.0f, 2, 1.0f, 0, 0},
    {20, 3000, false, true, 1.7f, 1.7f, 0.0f, 1, 1.0f, 0, 0},
    {68, 3000, false, true, 1.7f, 1.7f, 0.0f, 1, 1.0f, 0, 0},
    {44, 2000, false, true, 1.7f, 1.7f, 0.0f, 1, 1.0f, 0, 0},
    {18, 3500, false, true, 1.7f, 1.7f, 0.0f, 1, 1.0f, 0, 0},
    {54, 4000, false, true, 1.7f, 1.7f, 0.0f, 1, 1.0f, 0, 0},
};
// BuildTrickTable reads both lists with one index, so they must be equally long.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == sizeof(GameNames::Tricks::kTrickNames) / sizeof(GameNames::Tricks::kTrickNames[0]));

// Equal length isn't enough: two swapped rows would give tricks each other's clips. This compares
// the types pair by pair at compile time, so a new trick needs its row and its name at the same
// position.
constexpr bool RowsMatchNames()
{
    for (size_t i = 0; i < sizeof(kRows) / sizeof(kRows[0]); ++i)
        if (kRows[i].type != GameNames::Tricks::kTrickNames[i].type)
            return false;
    return true;
}
static_assert(RowsMatchNames());

// The chains of the repeatable bases: the upgrades for repeat levels 2, 3, 4 and 5 and above.
struct TrickChain
{
    int32_t base;
    // Indexed by repeat level minus 2, with levels above 5 treated as 5.
    int32_t upgrades[4];
};
// Only bases are listed as keys, so an upgrade's own type finds no chain.
constexpr TrickChain kChains[] = {
    {1, {10, 69, 46, 22}}, {2, {11, 70, 47, 23}}, {3, {12, 71, 48, 24}}, {4, {13, 72, 49, 25}},
    {9, {14, 73, 50, 26}}, {55, {15, 74, 51, 27}}, {59, {16, 75, 52, 28}}, {64, {17, 76, 53, 29}},
};

// The sector table: the lower and upper bound of a sector with whether each bound belongs to it,
// and the types for no button, button A and button B.
struct TrickSector
{
    float low;
    bool lowIncluded;
    float high;
    bool highIncluded;
    int32_t types[3];
};
constexpr TrickSector kSectors[] = {
    {22.5f, false, 67.5f, false, {38, 56, 4}},
    {67.5f, true, 112.5f, false, {63, 41, 7}},
    {112.5f, true, 157.5f, false, {58, 6, 8}},
    {-157.5f, true, -112.5f, false, {67, 78, 5}},
    {-112.5f, false, -67.5f, true, {77, 31, 32}},
    {-67.5f, false, -22.5f, true, {40, 33, 45}},
    {-22.5f, false, 22.5f, false, {64, 9, 59}},
};
// Kept apart because this sector spans the wrap at 180 and can't be written as one range with low
// below high.
constexpr int32_t kBackSector[3] = {1, 2, 3};
}

void TrickController::BuildTrickTable()
{
    // A repeated call replaces the array with new records: their names must be localized again,
    // and references taken earlier, such as CurrentTrick, still point to the old ones.
    trickTable = System::Array::NewOf<TrickInfo>(kTypeCount);
    const size_t count = sizeof(tricktable::kRows) / sizeof(tricktable::kRows[0]);
    for (size_t i = 0; i < count; ++i)
    {
        const tricktable::TrickRow& row = tricktable::kRows[i];
        Managed::Ref<TrickInfo> trick = Managed::New<TrickInfo>();
        trick->ConstructFull(row.type, System::String::New("").Get(), System::String::New(GameNames::Tricks::kTrickNames[i].clipBase).Get(),
                             row.marked, row.repeatable, row.points, row.mainSpeed, row.exitSpeed, row.endSpeed, row.timedKind,
                             row.exitHoldFactor, row.category, row.soundIndex);
        // Stored by type, not by row number: the second row, type 10, goes to slot 10.
        trickTable->SetRef(row.type, trick.Get());
    }
}

void TrickController::LocalizeTrickNames()
{
    // Require insists on a record for every listed name, hence the need for a built table. Running
    // it again just overwrites the names, so it can follow a change of language.
    for (const GameNames::Tricks::TrickName& name : GameNames::Tricks::kTrickNames)
        gamerequire::Require(GetTrick(name.type)).DisplayName = TermLocalizer::GetTranslation(System::String::New(name.term).Get());
}

TrickInfo* TrickController::GetTrick(int32_t type)
{
    // The range test also takes the -1 that SectorTrickType returns, so its result can be passed
    // straight in. Callers must still expect null, for an unbuilt table or an empty slot too.
    if (!trickTable || type < 0 || type >= kTypeCount)
        return nullptr;
    return static_cast<TrickInfo*>(trickTable->GetRef(type));
}

int32_t TrickController::SectorTrickType(float angle, int32_t family)
{
    // Handles both ends of the angle range before the loop, so 180 and -180 give the same trick.
    // family indexes the type arrays unchecked and must be 0, 1 or 2.
    if (angle >= 157.5f || angle < -157.5f)
        return tricktable::kBackSector[family];
    for (const tricktable::TrickSector& sector : tricktable::kSectors)
    {
        const bool aboveLow = sector.lowIncluded ? angle >= sector.low : angle > sector.low;
        const bool belowHigh = sector.highIncluded ? angle <= sector.high : angle < sector.high;
        // An angle of 100 with button A matches the sector from 67.5 to 112.5 and gives 41.
        if (aboveLow && belowHigh)
            return sector.types[family];
    }
    return -1;
}

// Expects the base of a chain, not an earlier upgrade: type 9 at level 3 gives 73, and at level 7
// it gives 26, but passing 73 itself finds nothing. Below level 2, or without a chain, the result
// is a newly made record rather than null, so a null test can't detect that case.
Managed::Ref<TrickInfo> TrickController::UpgradeTrick(TrickInfo* current)
{
    const int32_t type = gamerequire::Require(current).Type;
    if (RepeatLevel >= 2)
        for (const tricktable::TrickChain& chain : tricktable::kChains)
            if (chain.base == type)
                return GetTrick(chain.upgrades[(RepeatLevel >= 5 ? 5 : RepeatLevel) - 2]);
    // The default record: no trick.
    return Managed::New<TrickInfo>();
}
