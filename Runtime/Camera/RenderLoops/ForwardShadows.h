// The forward loop's realtime shadows: while the items are built, each shadowed light gathers the
// box of the receivers it reaches; before drawing, each light's map is taken from the camera's
// shadow-map cache or rendered (a cascaded directional light's map is collected into a
// screen-space texture); while drawing, each receiver's lights bind their shadow constants and
// keywords. The first shadowed main light met is drawn in the base pass.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/Culling/SceneCulling.h"
#include "Runtime/Camera/RenderLoops/ShadowReach.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Utilities/dynamic_array.h"

class GfxDevice;
class RenderTexture;
class ShadowMapJobHeader;
class SharedLightData;
struct ActiveLight;
struct CachedShadowMap;
struct CameraCullingResult;
struct ForwardLightDefaultTextures;
struct ForwardLightsBlock;
struct RenderNode;
struct ShaderPassContext;
struct ShadowCullData;
class RenderLoopContext;
namespace Lumisyn { class SubShader; }

struct ForwardShadowedLight
{
    const ActiveLight* light = nullptr;
    RenderTexture* texture = nullptr;
    Matrix4x4f worldToShadow;
    MinMaxAABB receiverBounds;
    const CachedShadowMap* cached = nullptr;
    // One reference; null when the map is cached.
    ShadowMapJobHeader* shadowMapJob = nullptr;
    // Where a directional light's casters can shadow, known when its map was drawn this render.
    ShadowReach reach;
};

struct ForwardShadows
{
    ~ForwardShadows();

    // Whether this list draws shadows at all, and the shadow range its receivers must lie in.
    void Begin(const RenderLoopContext& context, const CameraCullingResult& result, bool opaque);
    bool IsReceiver(const RenderNode& node) const;
    // Registers a record's node with the shadowed lights of its block.
    void CollectReceivers(const RenderNode& node, const ForwardLightsBlock& block, const Lumisyn::SubShader& subShader);
    // Each light's cached map, or the set-up of its map for the receivers.
    void Prepare(const RenderLoopContext& context, const CameraCullingResult& result);
    // Renders or fetches the maps; answers whether any light draws shadows.
    bool Render(RenderLoopContext& context, ShaderPassContext& global, const ForwardLightDefaultTextures& defaults,
                uint32_t setupFlags);
    // The record of a light, or null.
    const ForwardShadowedLight* Find(const ActiveLight* light) const;
    // Per draw: binds the light's shadow or clears the keywords an earlier light set (also for no
    // light).
    void SetupReceiver(GfxDevice& device, ShaderPassContext& context, const ActiveLight* light, bool receives,
                       bool& keywordsSet) const;

    bool considered = false;
    bool localShadowsAllowed = false;
    bool softShadows = false;
    int32_t shadowProjection = 0;
    float shadowDistance = 0.0f;
    Vector3f cameraPosition;
    Vector3f cameraForward;
    float cameraFarClip = 0.0f;
    ShadowRangeData range;
    const ActiveLight* mainShadowLight = nullptr;
    ForwardShadowedLight mainShadow;
    dynamic_array<ForwardShadowedLight> shadowedLights{kMemTempJobAlloc};
    // Shadow distance and fade distance.
    float shadowFadeParameters[2] = {};

private:
    void AddReceiver(const ActiveLight& light, const AABB& bounds);
    bool PrepareLight(ForwardShadowedLight& record, const RenderLoopContext& context, const CameraCullingResult& result);
    void RenderLight(ForwardShadowedLight& record, RenderLoopContext& context, ShaderPassContext& global,
                     const ForwardLightDefaultTextures& defaults, uint32_t setupFlags, bool cascadesForTier);
};

// "vorna_WorldToShadow0", "_ShadowMapTexture", a point light's position and range, the shadow data
// and the four filter offsets of half a texel.
void SetShadowConstants(GfxDevice& device, ShaderPassContext& context, const SharedLightData& light, const RenderTexture& map,
                        const Matrix4x4f& worldToShadow, float cameraFarClip, const float fadeParameters[2]);
