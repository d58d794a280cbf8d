/*
 * Builds the channel names from bone, muscle and finger names and maps name hashes back to
 * channels. InitChannelNames fills the names first, then hashes them into a table and sorts it by
 * key. GetChannelName and LookupIdTable read these two static arrays without locking, so they
 * depend on the initialization having run.
 */
#include "Runtime/Animation/Kinetra/ClipChannels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Animation/Kinetra/HumanNames.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace Kinetra
{
namespace
{
constexpr size_t kClipChannelNameSize = 128;
char s_ClipChannelNames[kClipChannelCount][kClipChannelNameSize];
ChannelIdEntry s_ChannelIdTable[kClipChannelCount];

// The position in this list is the channel number, so the order must stay as it is.
const char* const kClipTransformChannels[kClipChannelFirstGoal] = {
    "MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y", "MotionQ.z", "MotionQ.w",
    "RootT.x", "RootT.y", "RootT.z", "RootQ.x", "RootQ.y", "RootQ.z", "RootQ.w",
};
const char* const kClipGoalParts[7] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
const char* const kClipAxes[3] = {".x", ".y", ".z"};

// The channel is not range-checked here. Text beyond 127 characters is cut, and the key would then
// be that of the cut name.
void SetClipChannelName(int32_t channel, const char* first, const char* second = "", const char* third = "")
{
    std::snprintf(s_ClipChannelNames[channel], kClipChannelNameSize, "%s%s%s", first, second, third);
}

void InitClipChannelNames(void*)
{
    InitChannelNames();
}

void ClearClipChannelNames(void*)
{
    ClearChannelNames();
}

InitCleanupPairRegistrar s_ClipChannelNamesRegistrar(InitClipChannelNames, ClearClipChannelNames, 0);
}

void InitChannelNames()
{
    for (int32_t i = 0; i < kClipChannelFirstGoal; ++i)
        SetClipChannelName(i, kClipTransformChannels[i]);
    // Each goal takes seven channels, three for position and four for rotation: goal 1, part 3 is
    // channel 14 + 7 + 3 = 24. The name starts with the first bone of the goal's limb.
    for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
        for (int32_t part = 0; part < 7; ++part)
            SetClipChannelName(kClipChannelFirstGoal + 7 * goal + part, HumanBoneName(GoalLimbBones(goal)[0]), kClipGoalParts[part]);
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        SetClipChannelName(kClipChannelFirstMuscle + muscle, MuscleName(muscle));
    for (int32_t side = 0; side < 2; ++side)
    {
        const int32_t first = side == 0 ? kClipChannelFirstLeftFinger : kClipChannelFirstRightFinger;
        for (int32_t finger = 0; finger < kFingerCount; ++finger)
            for (int32_t dof = 0; dof < kFingerDoFCount; ++dof)
            {
                // SetClipChannelName joins three pieces only, so the dot after the finger is added
                // beforehand.
                char fingerPart[64];
                std::snprintf(fingerPart, sizeof(fingerPart), "%s.", FingerName(finger));
                SetClipChannelName(first + kFingerDoFCount * finger + dof, side == 0 ? "LeftHand." : "RightHand.", fingerPart,
                                   FingerDoFName(dof));
            }
    }
    // Three channels per bone: dof 2 on the y axis is 134 + 6 + 1 = 141.
    for (int32_t dof = 0; dof < kTranslationDoFCount; ++dof)
        for (int32_t axis = 0; axis < 3; ++axis)
            SetClipChannelName(kClipChannelFirstTranslationDoF + 3 * dof + axis, HumanBoneName(TranslationDoFBone(dof)), "TDOF",
                               kClipAxes[axis]);

    // Runs after every name is written, since a key hashes the finished text without its
    // terminator. Sorting moves the entries, so each one carries its channel.
    for (int32_t channel = 0; channel < kClipChannelCount; ++channel)
        s_ChannelIdTable[channel] = {uint32_t(channel),
                                     ComputeCRC32(s_ClipChannelNames[channel], std::strlen(s_ClipChannelNames[channel]))};
    std::sort(s_ChannelIdTable, s_ChannelIdTable + kClipChannelCount,
              [](const ChannelIdEntry& a, const ChannelIdEntry& b) { return a.key < b.key; });
}

// Leaves every name empty and every table entry with channel 0 and key 0.
void ClearChannelNames()
{
    std::memset(s_ClipChannelNames, 0, sizeof(s_ClipChannelNames));
    std::memset(s_ChannelIdTable, 0, sizeof(s_ChannelIdTable));
}

const char* GetChannelName(int32_t channel)
{
    return channel >= 0 && channel < kClipChannelCount ? s_ClipChannelNames[channel] : "";
}

// The check for an empty name matters while the table is zeroed: key 0 would otherwise match and
// return channel 0 instead of −1.
int32_t LookupIdTable(uint32_t key)
{
    for (const ChannelIdEntry& entry : s_ChannelIdTable)
        if (entry.key == key && s_ClipChannelNames[entry.channel][0] != '\0')
            return int32_t(entry.channel);
    return -1;
}

// Points at kClipChannelCount entries with no end marker.
const ChannelIdEntry* GetChannelIdTable()
{
    return s_ChannelIdTable;
}
}
