// Networked objects read and write the states of their Animation component through this
// provider: one record per state, in list order.
#pragma once

#include "Runtime/Misc/ModuleInterfaces.h"

class AnimationStateNetworkProvider : public IAnimationStateNetworkProvider
{
public:
    int32_t GetStateCount(Animation& animation) override;
    void SerializeStates(Animation& animation, AnimationStateNetworkRecord* records, int32_t count) override;
    void DeserializeStates(Animation& animation, const AnimationStateNetworkRecord* records, int32_t count) override;
};
