/*
 * Packs the sub-shader index, winding and fade sign of a draw into one word beside its material,
 * shader and lightmap pair, so the loops can compare two draws member by member.
 */
#include "Runtime/Camera/RenderLoops/ObjectDrawKey.h"

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/RenderLoops/RenderSortRecord.h"
#include "Runtime/Transform/TransformHierarchy.h"

uint32_t ObjectDrawKey::MakeStateBits(int32_t subShaderIndex, const RenderNode& node, float lodFade)
{
    // A record made without a replacement shader carries -1, stored as 0x7FFF; the mask keeps an
    // index out of the flag bits.
    const uint32_t subShader = subShaderIndex < 0 ? kSubShaderMask : uint32_t(subShaderIndex) & kSubShaderMask;
    // A fade of -0 counts as none, so the mode stays within 0, 1 and -1.
    const bool fades = lodFade != 0.0f;
    return subShader | ((node.transformType & kOddNegativeScaleTransform) != 0 ? kWindingFlip : 0u) | (fades ? kFades : 0u) |
           (fades && lodFade < 0.0f ? kFadeNegative : 0u);
}

void ObjectDrawKey::Init(const RenderSortRecord& record, const RenderNode& node)
{
    materialData = node.materials[record.materialIndex].sharedData;
    shader = record.shader;
    pass = nullptr;
    stateBits = MakeStateBits(record.subShaderIndex, node, node.lodFade);
    // Baked index 3 and realtime index 1 give 0x00010003.
    lightmapIndices = uint32_t(node.lightmapIndex) | uint32_t(node.realtimeLightmapIndex) << 16;
}

int32_t ObjectDrawKey::GetFadeMode() const
{
    if ((stateBits & kFades) == 0)
        return 0;
    return (stateBits & kFadeNegative) != 0 ? -1 : 1;
}
