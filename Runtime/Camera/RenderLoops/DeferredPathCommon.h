// What the two deferred paths share around their geometry and light passes: the textures they
// report back to the camera loop, their built-in texture numbers, the per-object stencil value
// and shadow-distance test, the shadow receivers' box, the frame's fade and ambient constants,
// and the light pass's quality and tier settings.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/ObjectDrawKey.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class BatchRenderer;
class Camera;
class SharedLightmapSettingsData;
class Material;
struct ShaderPassContext;
class GfxDevice;
class RenderTexture;
struct DeferredLightingState;
struct CameraCullingResult;
struct DeviceStencilState;
struct LayerStencilTable;
struct LightingInputs;
struct PerObjectLightingTrackers;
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
// The node's per-object values through the trackers, with its light-probe SH when probes light
// it, else the ambient SH.
void ApplyDeferredObjectLighting(PerObjectLightingTrackers& trackers, const RenderNode& node, const LightingInputs& inputs);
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

// What decides whether a deferred draw continues the batch of the previous one.
struct DeferredDrawState
{
    ObjectDrawKey key;
    int32_t passIndex = -1;
    uint32_t reference = 0;
    uint32_t mesh = 0;
    bool operator==(const DeferredDrawState& other) const = default;
};

enum DeferredPathKind : int32_t
{
    kDeferredPathLegacy = 0,
    kDeferredPathShading = 1,
    kDeferredPathReflections = 2,
};
// The graphics settings' material of the path (its shader with the two passes both paths need, the
// one pass the reflections need), kept until the engine cleans its objects up; null when the
// shader is off or unusable.
Material* GetDeferredPathMaterial(DeferredPathKind kind);
// The record's own sub-shader, else its shader's one of the path group; -1 when none.
int32_t GetDeferredPathSubShader(const RenderSortRecord& record, int32_t pathGroup);
// A named, point-filtered temporary target, created; null when it could not be made.
RenderTexture* AcquireDeferredTarget(const char* name, int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat,
                                     uint32_t flags = 0, int32_t readWrite = 1, int32_t samples = 1);
// The main light is a directional light with shadows.
bool MainLightCastsDirectionalShadows(const CameraCullingResult& result);
// The main light is baked as mixed.
bool MainLightIsMixed(const CameraCullingResult& result);

// How the passes of one light mode are drawn: with the lightmaps applied or not, with the stencil
// state (reference from the draw state) or none.
struct DeferredPassDraw
{
    int32_t lightMode;
    bool applyLightmaps;
    const SharedLightmapSettingsData* lightmaps;
    const DeviceStencilState* stencil;
};
// The draw state of the record (its reference still to set), before its passes.
DeferredDrawState MakeDeferredDrawState(const RenderSortRecord& record, const RenderNode& node, int32_t subShaderIndex);
// Adds the record's passes of the light mode of its sub-shader to the batch, flushing and applying
// a pass whenever the draw state changes from the last one (or the object fades on its own).
void DrawDeferredRecordPasses(BatchRenderer& batch, GfxDevice& device, ShaderPassContext& context, const RenderSortRecord& record,
                              const RenderNode& node, int32_t subShaderIndex, const DeferredPassDraw& draw,
                              DeferredDrawState& current, DeferredDrawState& last);
