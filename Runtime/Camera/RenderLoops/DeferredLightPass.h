// The light pass both deferred paths share: after the geometry pass every light the camera sees
// is drawn on its own, as a volume mesh or a screen quad, through the path's light material into
// the lighting target. Its constants, cookie and shadows are set first; the stencil test skips
// background pixels, pixels of layers the light leaves out and, for mixed lights, lightmapped
// pixels. A volume lying wholly between the camera's planes first marks the pixels it covers, so
// only those are shaded.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class GfxDevice;
class Material;
class Mesh;
class RenderLoopContext;
class RenderTexture;
class ShadowMapCache;
class ShadowMapJobHeader;
struct ActiveLight;
struct CachedShadowMap;
struct CameraCullingResult;
struct DeviceCapabilities;
struct DeviceStencilState;
struct LayerStencilTable;
struct ShaderPassContext;

struct DeferredLightEntry
{
    const ActiveLight* light = nullptr;
    // One reference, or null.
    ShadowMapJobHeader* shadowJob = nullptr;
    const CachedShadowMap* cachedShadow = nullptr;
};

struct DeferredLightList
{
    // The other lights in the camera's order.
    dynamic_array<DeferredLightEntry> entries{kMemTempAlloc};
    DeferredLightEntry main;
    bool hasMain = false;
};

// Each light's cached shadow map, else (shadows on in the quality level, the light shadowed) the
// scheduled set-up of its map for the receivers.
void BuildDeferredLightList(DeferredLightList& list, const CameraCullingResult& result, const ShadowMapCache* cache,
                            const MinMaxAABB& receiverBounds, int32_t qualityShadows);
void ReleaseDeferredLightList(DeferredLightList& list);

// 2 for an area light, 0 for a light without baked lighting, 1 for a mixed one, else 2.
int32_t GetDeferredLightBakeClass(const ActiveLight& light);
// "vorna_WorldToLight" as the light shaders of the deferred paths read it.
Matrix4x4f CalculateDeferredWorldToLight(const ActiveLight& light);
// A quad when the volume covers both planes, and always for directional and area lights.
bool IsDeferredLightQuad(const ActiveLight& light);
// Mark the volume first: it lies between the planes and is a realtime spot or point light.
bool UsesDeferredLightMark(const ActiveLight& light);
// The fine sphere above a screen height of a quarter, the coarse one up to it.
const char* ChooseDeferredPointVolume(const ActiveLight& light);

// A shadow map rendered for the light is kept for the forward objects drawn later (some of them
// receive shadows, and a directional light's map only when the tier cascades), else released.
bool KeepsDeferredShadowMap(int32_t lightType, bool cascadesForTier, bool forwardShadowReceivers);
// Shading pass p's "vorna_LightmapFade" and "_LightShadowData": a baked-only light's second pass
// takes the fade split the first one leaves out.
struct DeferredLightFades
{
    Vector4f lightmapFade;
    Vector4f shadowData;
};
DeferredLightFades GetDeferredLightPassFades(const Vector4f& fade, float shadowStrength, int32_t bakeClass, int32_t pass);

// The stencil, cull and depth state of one of a light's draws.
struct DeferredLightDrawState
{
    StencilStateDesc stencil;
    int32_t reference;
    GfxCullMode cull;
    uint8_t depthFunc;
};
// The mark: bit 4 inverted where one face of the volume fails the depth test; compared not-equal
// with the reference (not-equal mode | reference bits) when the mode has bits, else always.
DeferredLightDrawState MakeStencilMarkState(uint32_t notEqualMode, uint32_t referenceBits);
// A light's mark, outside the excluded layers.
DeferredLightDrawState MakeDeferredLightMarkState(uint32_t excludedBits);
// Applies the stencil-write material's pass with the mark's states and no colour written; null
// without that material. The caller draws the volume, then writes colour again.
const VertexInputBindings* PrepareStencilMarking(GfxDevice& device, ShaderPassContext& context, uint32_t notEqualMode,
                                                 uint32_t referenceBits);
// Every colour channel written, one and zero.
void SetAllColorWrites(GfxDevice& device);
// Shading pass p: drawn pixels (and for a mixed light unlightmapped ones) of lit layers with the
// pass's value, inside the mark when there is one (which it clears); back faces behind the scene
// when the camera is inside the volume.
DeferredLightDrawState MakeDeferredLightShadingState(const ActiveLight& light, uint32_t excludedBits, bool marked, int32_t pass);

// Everything one camera's light pass shares.
struct DeferredLightingState
{
    RenderLoopContext* context = nullptr;
    // The path's light material: pass 0 lights; the legacy one has an HDR pass 1.
    Material* material = nullptr;
    bool legacy = false;
    bool hdr = false;
    // T (null: the back buffer) and the target the lights add into (the legacy light buffer is
    // made by the first light).
    RenderTexture* cameraTarget = nullptr;
    RenderTexture* lightTarget = nullptr;
    // Deferred shading publishes its normals target before the lights.
    RenderTexture* normals = nullptr;
    int32_t qualityShadows = 0;
    int32_t shadowProjection = 0;
    bool softShadows = false;
    bool cascadesForTier = false;
    bool forwardShadowReceivers = false;
    // The shadow fade vector of the frame.
    Vector4f fade;
    const LayerStencilTable* layers = nullptr;
    const DeviceStencilState* stencilOff = nullptr;
    Matrix4x4f savedView;
    Matrix4x4f savedProjection;
};

enum : int32_t
{
    kDeferredVolumeMeshCount = 4,
};
// The volume meshes (the lights' spheres and pyramid, the probes' "Cube.fbx"), loaded from the
// built-in resources when not alive.
void LoadDeferredLightVolumeMeshes();
// Null when the built-in resources have none.
Mesh* GetDeferredLightVolumeMesh(const char* name);
// Uses the mesh as the volume of that built-in name until it is destroyed (a host without the
// built-in resources file supplies its own); false for a name that is no volume.
bool SetDeferredLightVolumeMesh(const char* name, const Mesh* mesh);

// One light: constants, cookie, shadows, then its mark and shading passes.
void RenderDeferredLight(DeferredLightingState& state, const DeferredLightEntry& entry, ShaderPassContext& context);
// The driver: every light of the list, the main light last, between the lighting events.
void RenderDeferredLights(DeferredLightingState& state, const DeferredLightList& list, ShaderPassContext& context);
// The volume meshes feed positions and normals to the fixed input slots (the generic ones on
// devices with generic vertex attributes), whatever the light shader's own bindings.
VertexInputBindings GetDeferredLightVolumeInputs(const DeviceCapabilities& caps);
// The light's coverage drawn with the pass already applied.
void DrawDeferredLightVolume(GfxDevice& device, const Camera& camera, const ActiveLight& light, bool asQuad,
                             const VertexInputBindings& pass);
