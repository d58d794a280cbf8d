// The records the state-machine player hands to event handlers and scripts by value: the
// information of one state of a layer and the clip information (clip and weight) of one
// playing clip. All zero when none is available.
#pragma once

#include <cstdint>

struct AnimatorStateInfo
{
    int32_t nameHash = 0;
    int32_t pathHash = 0;
    int32_t fullPathHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 0.0f;
    float speedMultiplier = 0.0f;
    int32_t tagHash = 0;
    int32_t loop = 0;
};

struct AnimatorClipInfo
{
    // The clip's instance ID while the clip resolves, else 0.
    int32_t clipInstanceID = 0;
    float weight = 0.0f;
};
