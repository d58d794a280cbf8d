// Assembles a controller constant from plain descriptions: parameters with their defaults,
// layers, state machines with states, transitions, conditions, sub-state-machine entry and
// exit nodes, and blend trees of every kind (the 2D kinds' magnitudes, pair vectors and pair
// scales are derived from the child positions). Everything is placed in the allocator given,
// which the caller frees whole (a chained allocator). What tests and content tools build
// controllers with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"

namespace Kinetra
{
// The CRC-32 of a name: the IDs of parameters, states and paths.
uint32_t ControllerNameHash(const char* name);

struct BlendNodeDescription
{
    // A leaf when clipIndex is set.
    uint32_t clipIndex = kNoClip;
    float durationFactor = 1.0f;
    float cycleOffset = 0.0f;
    bool mirror = false;
    uint32_t type = kBlend1D;
    uint32_t parameterX = kNoParameter;
    uint32_t parameterY = kNoParameter;
    std::vector<uint32_t> children;
    // Kind 0: one per child, ascending.
    std::vector<float> thresholds;
    // Kinds 1 to 3: one per child.
    std::vector<float2> positions;
    // Kind 4: one per child.
    std::vector<uint32_t> directParameters;
    bool normalizeBlendValues = false;
};

struct BlendTreeDescription
{
    std::vector<BlendNodeDescription> nodes;
};

// A tree of one leaf.
BlendTreeDescription SingleClipTree(uint32_t clipIndex, float durationFactor = 1.0f);

struct TransitionDescription
{
    uint32_t destination = kNoState;
    float duration = 0.0f;
    float offset = 0.0f;
    float exitTime = 0.0f;
    bool hasExitTime = false;
    bool fixedDuration = false;
    uint32_t interruptionSource = kInterruptionNone;
    bool orderedInterruption = false;
    bool canTransitionToSelf = false;
    std::vector<ConditionConstant> conditions;
};

struct StateDescription
{
    // Hashed for the name, path and full path IDs ("Base.Walk": name "Walk").
    std::string name;
    std::string fullPath;
    uint32_t tagID = 0;
    float speed = 1.0f;
    float cycleOffset = 0.0f;
    uint32_t speedParameter = 0;
    uint32_t mirrorParameter = 0;
    uint32_t cycleOffsetParameter = 0;
    bool ikOnFeet = false;
    bool writeDefaultValues = true;
    bool loop = false;
    bool mirror = false;
    // Per motion set the index into trees, −1 for none.
    std::vector<int32_t> blendTreeIndices;
    std::vector<BlendTreeDescription> trees;
    std::vector<TransitionDescription> transitions;
};

struct EntryExitTransitionDescription
{
    uint32_t destination = kNoState;
    std::vector<ConditionConstant> conditions;
};

struct EntryExitNodeDescription
{
    uint32_t fullPathID = 0;
    bool isEntry = true;
    std::vector<EntryExitTransitionDescription> transitions;
};

struct StateMachineDescription
{
    std::vector<StateDescription> states;
    std::vector<TransitionDescription> anyStateTransitions;
    std::vector<EntryExitNodeDescription> entryExitNodes;
    uint32_t defaultState = 0;
    uint32_t motionSetCount = 1;
};

struct LayerDescription
{
    uint32_t stateMachine = kNoStateMachine;
    uint32_t motionSetIndex = 0;
    HumanPoseMask bodyMask = FullHumanPoseMask();
    std::vector<SkeletonMaskElement> skeletonMask;
    uint32_t nameID = 0;
    uint32_t blendingMode = kLayerOverride;
    float defaultWeight = 1.0f;
    bool ikPass = false;
    bool syncedLayerAffectsTiming = false;
};

struct ParameterDescription
{
    std::string name;
    // 1 float, 3 int, 4 bool, 9 trigger.
    uint32_t type = kValueTypeFloat;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

struct ControllerDescription
{
    std::vector<ParameterDescription> parameters;
    std::vector<LayerDescription> layers;
    std::vector<StateMachineDescription> stateMachines;
};

// Null when the allocator gives no memory.
ControllerConstant* BuildControllerConstant(const ControllerDescription& description, memory::Allocator& allocator);
}
