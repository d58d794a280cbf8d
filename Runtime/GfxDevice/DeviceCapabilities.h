// What the current graphics device can do: conservative defaults, overwritten by the device
// back-end when it is created and completed by InitializeDerived; and the check the player
// makes before it starts graphics.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/EngineString.h"

enum : int32_t
{
    kCapsTextureFormatCount = 62,
    kCapsRenderTextureFormatCount = 23,
    // 23 linear colour formats, 23 sRGB colour formats, 3 depth formats.
    kCapsMSAASampleMaskCount = 49,
    kCapsDefaultTextureFormatsSupported = 22,
    kCapsRenderTextureFormatDepth = 1,
    kCapsRenderTextureFormatDefault = 7,
    kCapsRenderTextureFormatDefaultHDR = 9,
};

struct DeviceCapabilities
{
    DeviceCapabilities();

    GfxDeviceRenderer renderer = GfxDeviceRenderer::Null;
    // The GPU's name (shown in GPU requirement messages), vendor and version texts.
    core::string rendererString;
    core::string vendorString;
    core::string versionString;
    // What the scripting API reports as the device version; the driver's version or "n/a".
    core::string fixedVersionString;
    core::string driverVersionString;
    int32_t shaderLevel = 20;
    // Shader hardware tier 0..2; GfxDevice::SetCapsValue may overwrite it.
    int32_t hardwareTier = 2;
    // Vertex channels the device supplies when a mesh lacks them (bit n = channel n).
    int32_t defaultVertexChannelMask = 4;
    float videoMemoryMB = 16.0f;
    // Physical memory in MB; 0 when it cannot be determined.
    int32_t physicalMemoryMB = 0;
    // OpenGL coordinate conventions (render textures keep their texel height's sign).
    bool usesOpenGLConventions = false;
    int32_t maxAnisotropyLevel = 1;
    int32_t maxTextureUnits = 8;
    int32_t maxTextureImageUnits = 1;
    int32_t maxCombinedTextureUnits = 1;
    int32_t maxTextureSize = 256;
    int32_t maxCubeMapSize = 64;
    int32_t maxRenderTextureSize = 128;
    int32_t maxTextureArraySlices = 1;
    int32_t maxColorRenderTargets = 1;
    bool blendSrcDstColorFactors = true;
    // One flag per texture format id; formats 0-21 by default.
    bool textureFormatSupported[kCapsTextureFormatCount] = {};
    // Only the default and default-HDR render-texture formats by default.
    bool renderTextureFormatSupported[kCapsRenderTextureFormatCount] = {};
    bool renderTextureFormatRandomWrite[kCapsRenderTextureFormatCount] = {};
    // Allowed sample counts per format (bit n = n samples).
    uint32_t msaaSampleMasks[kCapsMSAASampleMaskCount] = {};
    bool halfFloatTexturesFilterable = true;
    bool floatTexturesFilterable = true;
    bool depthTexturesFilterable = true;
    bool supports3DTextures = false;
    bool supports2DArrayTextures = false;
    // Non-power-of-two textures and render textures: 0 none, 1 restricted, 2 full.
    int32_t npotSupport = 0;
    int32_t npotRenderTextureSupport = 0;
    bool restrictedNpotExcludesCompressed = false;
    bool clearHonoursViewport = true;
    bool supportsRenderTextures = true;
    bool supportsCubemapRenderTextures = true;
    // Render textures read back top row first (else bottom row first, as on OpenGL ES).
    bool renderTextureOriginTop = false;
    bool hasStencil = true;
    bool supportsShadows = true;
    bool nativeShadowMapFormat = true;
    // Shadow quirks of some drivers; none of the devices here has one.
    bool pointShadowsNeedRGBA = false;
    bool shadowFilteringAlwaysAllowed = false;
    bool shadowFilteringForbidden = false;
    bool doubleShadowBias = false;
    bool noSoftShadows = false;
    bool noShadowPCF5x5 = false;
    bool allowsDeferredLighting = true;
    bool forwardRenderingFlag = true;
    bool immediateVertexLayoutFlag = true;
    bool supportsSparseTextures = false;
    // Derived by InitializeDerived.
    bool supportsDeferredLighting = false;
    bool supportsDeferredShading = false;

    // Set by the device back-ends; false until then.
    bool supportsMSAA = false;
    bool msaaSurfacesSampleable = false;
    bool supportsSeparateAlphaBlend = false;
    bool supportsBlendSubtract = false;
    bool supportsBlendMinMax = false;
    bool supportsBlendLogicOps = false;
    bool supportsAdvancedBlendOps = false;
    bool supportsRenderTextureMips = false;
    bool supports3DRenderTextures = false;
    bool supportsDepthTextures = false;
    bool depthBufferSampleable = false;
    // The depth buffer a camera drew into can be read as a texture (the deferred paths publish it).
    bool hasSampleableDepthBuffer = false;
    bool noDepthSamplingForRenderTextures = false;
    bool noMipsOnCubeRenderTextures = false;
    bool noMipsOn3DRenderTextures = false;
    // Platform texts a compiled sub-program may name to be accepted on the OpenGL renderers.
    const char* const* shaderPlatformNames = nullptr;
    int32_t shaderPlatformNameCount = 0;

    // --- Device facts the engine reads beyond the generic record ---
    // The GL major and minor version the driver offers.
    int32_t apiMajorVersion = 0;
    int32_t apiMinorVersion = 0;
    // GL context level: 1 ES 2.0, 2 ES 3.0, 3 and 4 ES 3.1, higher desktop levels.
    int32_t glContextLevel = 0;
    // Depth cube textures can be rendered and sampled (deferred lighting needs them).
    bool hasDepthCubeTextures = false;
    // sRGB textures are read and render targets written with conversion.
    bool hasSRGBReadWrite = false;
    // Clip-space depth runs -1..1 (GL); otherwise the device projection maps it to 0..1.
    bool usesOpenGLClipSpace = false;
    // The quad topology draws directly; otherwise quads become triangle lists.
    bool hasNativeQuads = false;
    // Immediate mode writes into the dynamic VBO instead of a vertex buffer of its own.
    bool immediateUsesDynamicVBO = false;
    // Programs read generic vertex attributes (slots 12 and up) instead of fixed inputs.
    bool usesGenericVertexAttributes = false;
    int32_t maxAntiAliasing = 1;
    // --- Further device facts the GL back ends fill ---
    bool hasAnisotropicFiltering = false;
    bool hasTextureLODBias = false;
    bool hasTextureMaxLevel = false;
    // Shaders may pick a texture level themselves (ES 2 only with GL_EXT_shader_texture_lod).
    bool hasShaderTextureLOD = false;
    // Multisampling with the deferred camera path.
    bool msaaWithDeferredPath = false;
    bool supportsMultisampleRenderbuffers = false;
    bool supportsMultisampledRenderToTexture = false;
    // Multisampled depth surfaces resolve into single-sampled ones (no back end does yet).
    bool supportsMultisampledDepthResolve = false;
    bool supportsAdvancedBlendCoherent = false;
    bool hasS3TC = false;
    bool hasTimerQuery = false;
    bool isES = false;
    bool isES20 = false;
    bool supportsComputeShaders = false;
    bool supportsInstancing = false;
    bool supportsStencilWithDepthTextures = false;
    bool supportsDepthStencilTextures = false;
    bool supportsTransformFeedback = false;
    bool supportsHalfVertexFormat = false;
    // Signed normalised byte vertex components (mesh vertex format 3).
    bool supportsSNorm8VertexFormat = false;
    // Bit mask of the texture-copy kinds the device can do.
    uint32_t copyTextureSupport = 0;
    // Camera clears always include colour.
    bool prefersFullClears = false;
    bool cameraPlatformDefault = false;
    bool acceptsES20Shaders = false;
    bool acceptsES30Shaders = false;
    bool acceptsES31Shaders = false;
    // --- Camera decisions ---
    // Projections are shifted by half a texel (no GL or Metal device asks for it).
    bool usesHalfTexelOffset = false;
    // HDR targets with the deferred-shading path.
    bool supportsHDRWithDeferredShading = false;
    // The device prefers cameras not to multisample.
    bool avoidsMultisampling = false;
    // Dynamic textures are edited in their CPU image and sent whole, not by region updates.
    bool usesCPUTextureUpdates = false;
    // The device skins meshes itself (CreateGPUSkinPoseBuffer, SetGpuSkinPoses, QueueGpuSkinning).
    bool supportsGPUSkinning = false;

    // False for ids outside the table.
    bool IsTextureFormatSupported(int32_t format) const
    {
        return format >= 0 && format < kCapsTextureFormatCount && textureFormatSupported[format];
    }
    // Called once right after the back-end filled the record: derived values, then the engine's
    // capabilities-initialised callbacks.
    void InitializeDerived();
};

// The current device's capabilities; the default record without a device.
const DeviceCapabilities& GetDeviceCapabilities();

// Empty when the GPU meets the renderer's API level, else the reason it does not.
core::string CheckGPURequirements(const DeviceCapabilities& caps);

// Empties the five strings (device release).
void DestroyDeviceCapabilityStrings(DeviceCapabilities& caps);
