// The four challenges every level record holds, made from the level's place in the game:
// 1 finish the level; 2 perform the level's trick three times; 3 perform one required combo (two
// from level 6 on, the second with a flip); 4 on odd levels chain a number of tricks in one combo
// (two plus half the area), on even levels reach the first score tier without the level's trick
// (areas 1–3) or with category-1 tricks alone (areas 4–6). The level's trick walks through the
// first trick of the seven spin-free trick families the stick starts, one step per level.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

class ComboRecord;
class LevelRecord;

// A combo of the trick types, in order, with that many flips.
Managed::Ref<ComboRecord> MakeContentCombo(const int32_t* trickTypes, int32_t trickCount, int32_t flips);
// The trick type of family k (any k, taken modulo the family count).
int32_t ContentFamilyTrick(int32_t family);
// Fills the record's four challenge slots for level `level` of area `area`.
void AddLevelChallenges(LevelRecord& record, int32_t area, int32_t level);
// The training's four challenges, one per lesson, each within what its course's kickers give:
// finish; a superman (the stick pulled back in the air) three times; a can-can (the stick pushed
// up and forward) twice; two tricks in one jump.
inline constexpr int32_t kTrainingTrickRepeats[] = {3, 2};
inline constexpr const char* kTrainingTricks[] = {"superman", "can_can"};
inline constexpr float kTrainingChainLength = 2.0f;
void AddTrainingChallenges(LevelRecord& record);
