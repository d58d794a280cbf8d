/*
 * Works out from the mute and solo flags of the whole group tree which groups are muted, and
 * passes each result to SetGroupMuted.
 */
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

namespace
{
// True when the group or one of its ancestors has the flag; a broken parent index ends the walk.
bool SelfOrAncestorHas(const AudioMixerConstant& constant, uint32_t group, uint8_t AudioMixerGroupConstant::*flag)
{
    const AudioMixerGroupConstant* groups = constant.groups.Get();
    // The step limit ends the walk even if parent indices form a circle.
    for (uint32_t steps = 0; group < constant.groupCount && steps <= constant.groupCount; ++steps)
    {
        if (groups[group].*flag)
            return true;
        if (groups[group].parentIndex < 0)
            return false;
        group = uint32_t(groups[group].parentIndex);
    }
    return false;
}
} // namespace

void ApplyAudioMixerMuteAndSolo(const AudioMixerConstant& constant, AudioMixerMemory& memory)
{
    bool anySolo = false;
    for (uint32_t g = 0; g < constant.groupCount; ++g)
        anySolo = anySolo || constant.groups.Get()[g].solo;
    for (uint32_t g = 0; g < constant.groupCount; ++g)
    {
        // One solo anywhere makes the mute flags irrelevant. If only group 1 is soloed, it and its
        // descendants are heard, while its sibling and its parent count as muted.
        const bool muted = anySolo ? !SelfOrAncestorHas(constant, g, &AudioMixerGroupConstant::solo)
                                   : SelfOrAncestorHas(constant, g, &AudioMixerGroupConstant::mute);
        SetGroupMuted(constant, memory, g, muted);
    }
}
