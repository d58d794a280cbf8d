// Blend-tree evaluation: the weighted leaves of a tree for the current parameter values, each
// with its time scale, mirror and cycle offset, and the weighted duration of the motion. Uses
// only its workspace; nothing is allocated.
#pragma once

#include "Runtime/Animation/Kinetra/ControllerMemory.h"

namespace Kinetra
{
struct AnimationSetClipEntry;

// The clip entries the leaves' clip indices name (an entry's clip may be missing).
struct BlendClipList
{
    const AnimationSetClipEntry* m_Entries = nullptr;
    uint32_t m_Count = 0;
};

// Fills the workspace's leaf list (ended by a clip index of −1) and its duration.
void EvaluateBlendTree(const BlendTreeConstant& tree, BlendTreeWorkspace& workspace, const BlendClipList& clips);
// The child weights of one inner node of kinds 0 to 3 for the blend value (x, y).
void ComputeBlendNodeChildWeights(const BlendNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x, float y);
void Blend1DWeights(const Blend1DData& data, float x, float* weights);
void BlendSimpleDirectional2DWeights(const Blend2DData& data, float x, float y, float* weights);
void BlendFreeformDirectional2DWeights(const Blend2DData& data, float x, float y, float* weights, float* angles);
void BlendFreeformCartesian2DWeights(const Blend2DData& data, float x, float y, float* weights);
}
