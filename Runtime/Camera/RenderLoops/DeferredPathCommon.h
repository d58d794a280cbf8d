// What the two deferred paths share around their geometry and light passes: the textures they
// report back to the camera loop, their built-in texture numbers, the per-object stencil value
// and shadow-distance test, the shadow receivers' box, the frame's fade and ambient constants,
// and the light pass's quality and tier settings.
#pragma once

#include <cstdint>

#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Camera;
class GfxDevice;
class RenderTexture;
struct DeferredLightingState;
struct DeviceStencilState;
struct LayerStencilTable;
struct LightingInputs;
struct RenderNode;
struct RenderSortRecord;

struct DeferredPathOutputs
{
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    bool depthUsesOwnBuffer = false;
};

// The camera's built-in texture numbers the deferred paths fill.
enum DeferredBuiltinTexture : int32_t
{
    kBuiltinDepthNormals = 4,
    kBuiltinDeferredDepth = 5,
    kBuiltinBasePassDepth = 6,
    kBuiltinNormalsSpec = 7,
    kBuiltinLightBuffer = 8,
    kBuiltinGBuffer0 = 10,
};

enum : uint32_t
{
    kDeferredMaterialHideFlags = 61,
};

// Within unless the shadow distance lies before the whole box along the view direction: a box
// straddling the distance counts as within.
bool IsWithinShadowDistance(const RenderSortRecord& record, const RenderNode& node, const Vector3f& viewDirection,
                            float shadowDistance);
// Statically lightmapped, or lit by light probes with the lighting inputs' probe flags.
bool IsLightmappedOrProbeLit(const RenderNode& node, const LightingInputs& inputs);
// 0x80, 0x40 unless lightmapped or probe-lit, 0x20 beyond the shadow distance, the layer's bit.
uint32_t GetDeferredObjectStencil(const RenderNode& node, bool within, const LightingInputs& inputs, const LayerStencilTable& layers);
// The node's light-probe SH when probes light it, else the ambient SH.
void ComputeDeferredObjectSH(const RenderNode& node, const LightingInputs& inputs, SphericalHarmonicsL2& out);
// The geometry pass's state: Always, Replace, write mask 0xEF.
const DeviceStencilState* CreateDeferredGeometryStencil(GfxDevice& device);

void GrowReceiverBounds(MinMaxAABB& bounds, const RenderNode& node);
// Widened by 0.01 when some receiver grew it; an untouched box stays infinite.
void WidenReceiverBounds(MinMaxAABB& bounds);

// "vorna_ShadowFadeCenterAndType" and "vorna_Ambient"; returns the fade vector of the frame.
Vector4f SetupDeferredFrameConstants(const Camera& camera, GfxDevice& device);
// "vorna_LightmapFade".
void SetDeferredLightmapFade(GfxDevice& device, const Vector4f& fade);
// The quality level's shadows and projection, soft shadows and the tier's cascades.
void InitDeferredLightingSettings(DeferredLightingState& state);
