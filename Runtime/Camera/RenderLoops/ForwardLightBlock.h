// A forward draw's lights: from a node's importance-sorted light list, one main directional light
// for the base pass, the additional pixel lights drawn one pass each, up to four vertex lights
// (eight in the vertex-lit pass) and the rest folded into the node's SH together with the ambient
// or probe light. The last pixel light and the last vertex light fade, so a light crossing a
// boundary does not pop. Blocks are appended to a byte array the render loop owns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Utilities/dynamic_array.h"

class AABB;
class SharedLightData;
struct ActiveLight;
struct ActiveLights;
struct LightImportanceEntry;
struct LightingInputs;
struct NodeLightLists;
struct RenderNode;

// The header; the light pointers (pixel lights, then vertex lights) follow it in the array.
struct alignas(8) ForwardLightsBlock
{
    SphericalHarmonicsL2 sh;
    const ActiveLight* mainLight;
    int32_t addLightCount;
    // 0 to 8; at most 4 outside the vertex-lit pass.
    int32_t vertexLightCount;
    // 1: no fade.
    float lastAddLightFade;
    float lastVertexLightFade;
    float mainLightOcclusion;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
    const ActiveLight* const* GetAddLights() const { return GetLights(); }
    const ActiveLight* const* GetVertexLights() const { return GetLights() + addLightCount; }
    // The fade an additional pass draws pixel light i with: only the last one fades.
    float GetAddLightFade(int32_t i) const { return i == addLightCount - 1 ? lastAddLightFade : 1.0f; }
    // Bytes of the header and its lights.
    size_t GetSize() const { return sizeof(ForwardLightsBlock) + size_t(addLightCount + vertexLightCount) * sizeof(void*); }
};

enum ForwardLightsFlags : uint8_t
{
    // The node's lightmap index is below 0xFFFE.
    kForwardLightsLightmapped = 1u << 0,
    kForwardLightsVertexLitPass = 1u << 1,
    // No companion pass for additional lights: nothing besides the main light is drawn per pixel.
    kForwardLightsNoAddPass = 1u << 2,
    // Only the main directional light; the list is not walked.
    kForwardLightsMainLightOnly = 1u << 3,
};

struct ForwardLightsSettings
{
    uint8_t flags = 0;
    // The quality level's pixel light count (0 when the camera renders vertex-lit).
    int32_t pixelLightCount = 0;
    const LightingInputs* lightingInputs = nullptr;
    // RenderNodeUsesLightProbes's two inputs.
    bool probesAllowed = false;
    uint32_t probeSecondSource = 0;
};

// Appends one block for the node and answers its offset in out. nodeHasOffscreenLights is the
// node's off-screen bit of its light list (NodeLightLists::HasOffscreenLights).
size_t ComputeForwardLightsBlock(dynamic_array<uint8_t>& out, const LightImportanceEntry* entries, uint32_t count,
                                 const ActiveLights& lights, const RenderNode& node, bool nodeHasOffscreenLights,
                                 const ForwardLightsSettings& settings);

// The same from the node's entry in the camera's light lists (after their fence completed).
size_t ComputeForwardLightsBlock(dynamic_array<uint8_t>& out, const NodeLightLists& lists, uint32_t nodeIndex,
                                 const ActiveLights& lights, const RenderNode& node, const ForwardLightsSettings& settings);

// The block at an offset ComputeForwardLightsBlock answered (valid until out grows again).
inline const ForwardLightsBlock& GetForwardLightsBlock(const dynamic_array<uint8_t>& data, size_t offset)
{
    return *reinterpret_cast<const ForwardLightsBlock*>(data.data() + offset);
}

// Adds the light as seen from the box, scaled by weight, to the SH.
void AddLightToSH(float weight, const AABB& box, const SharedLightData& light, SphericalHarmonicsL2& sh);
