// The 155 well-known channels of a muscle clip (motion and body root transforms, the four IK
// goals, the 52 muscles, both hands' 20 finger values, the seven translation degrees of
// freedom), their names, and the table from a name's CRC-32 to its channel, built once at
// the module's start-up.
#pragma once

#include <cstdint>

namespace Kinetra
{
enum : int32_t
{
    kClipChannelCount = 155,
    kClipChannelFirstGoal = 14,
    kClipChannelFirstMuscle = 42,
    kClipChannelFirstLeftFinger = 94,
    kClipChannelFirstRightFinger = 114,
    kClipChannelFirstTranslationDoF = 134,
};

struct ChannelIdEntry
{
    uint32_t channel;
    uint32_t key;
};

// Fills the names and the table sorted by key; before it runs every name is empty.
void InitChannelNames();
void ClearChannelNames();
// Empty outside 0 to 154.
const char* GetChannelName(int32_t channel);
// The channel whose name has the CRC-32 key, −1 for none (a scan in table order).
int32_t LookupIdTable(uint32_t key);
const ChannelIdEntry* GetChannelIdTable();
}
