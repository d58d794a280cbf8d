// The draw state of one drawn object, built from its sort record and node and compared draw to
// draw by the loops that batch: a change of material, shader, pass, state bits or lightmaps
// starts a new batch.
#pragma once

#include <cstdint>

class Shader;
class SharedMaterialData;
struct RenderNode;
struct RenderSortRecord;

namespace Lumisyn
{
class Pass;
}

struct ObjectDrawKey
{
    enum : uint32_t
    {
        kSubShaderMask = 0x7FFFu,
        kWindingFlip = 1u << 15,
        kFades = 1u << 16,
        kFadeNegative = 1u << 17,
    };

    // Bits 0-14 the sub-shader (0x7FFF for none), 15 the node's odd negative scale, 16 a fade
    // value that is not zero, 17 with 16 a negative one.
    static uint32_t MakeStateBits(int32_t subShaderIndex, const RenderNode& node, float lodFade);
    // The record's slot material and shader; no pass yet.
    void Init(const RenderSortRecord& record, const RenderNode& node);
    // Bits 16-17 as a signed two-bit number: 0, 1 or -1, the keyword setter's fade mode.
    int32_t GetFadeMode() const;
    bool FlipsWinding() const { return (stateBits & kWindingFlip) != 0; }
    bool operator==(const ObjectDrawKey& other) const = default;

    const SharedMaterialData* materialData = nullptr;
    const Shader* shader = nullptr;
    Lumisyn::Pass* pass = nullptr;
    uint32_t stateBits = 0;
    // Static index in the low half, realtime index in the high half.
    uint32_t lightmapIndices = 0;
};
