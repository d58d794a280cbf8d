/*
 * Copies the enabled flag, weight and time of an Animation component's states to and from flat
 * records, pairing record i with state i, so writer and reader must list their states in the same
 * order.
 */
#include "Runtime/Animation/AnimationStateNetworkProvider.h"

#include "Runtime/Animation/Animation.h"

int32_t AnimationStateNetworkProvider::GetStateCount(Animation& animation)
{
    return animation.GetStateCount();
}

void AnimationStateNetworkProvider::SerializeStates(Animation& animation, AnimationStateNetworkRecord* records, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        AnimationState* state = animation.GetStateAtIndex(i);
        // A null state ends the copy; this record and the later ones keep what they held.
        if (state == nullptr)
            return;
        records[i].enabled = state->IsEnabled() ? 1 : 0;
        records[i].weight = state->GetWeight();
        records[i].time = static_cast<float>(state->GetTime());
    }
}

void AnimationStateNetworkProvider::DeserializeStates(Animation& animation, const AnimationStateNetworkRecord* records, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        AnimationState* state = animation.GetStateAtIndex(i);
        if (state == nullptr)
            return;
        state->SetEnabled(records[i].enabled != 0);
        state->SetWeight(records[i].weight);
        state->SetTime(records[i].time);
    }
}
