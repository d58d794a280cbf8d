// What the GL context can do beyond the engine-wide capability record: the GLES-only tail
// the whole back end reads instead of asking GL again, and the detection that fills both.
// Every optional feature is decided here once per context from the level and extensions.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/ContextLevelGLES.h"

class ApiGLES;
struct DeviceCapabilities;

struct DeviceCapabilitiesGLES
{
    ContextLevel contextLevel;
    bool isClamped;
    int32_t maxVertexAttributes;
    int32_t maxSamples;
    int32_t hasVertexTextureUnits;
    int32_t maxUniformBufferBindings;
    int32_t maxTransformFeedbackBuffers;
    int32_t maxStorageBufferBindings;
    int32_t maxAtomicCounterBufferBindings;
    int32_t maxUniformBlockSize;
    int32_t maxVertexUniformComponents;
    int32_t glesMajorVersion;
    const char* shaderRendererTags[10];
    int32_t shaderRendererTagCount;
    GfxRenderTextureFormat defaultRenderTextureFormat;
    int32_t bufferUploadTarget;
    bool isPowerVR;
    bool isMali;
    bool isAdreno;
    bool isTegra;
    bool isIntel;
    bool isNVIDIA;
    bool isAMD;
    bool isVivante;
    bool invalidateOnFramebufferPrepare;
    bool clearOnFramebufferPrepare;
    bool hasSRGB;
    bool hasSRGBDecode;
    bool hasSRGBFormatsNV;
    bool hasPVRTCSRGB;
    bool acceptsES20Shaders;
    bool acceptsES30Shaders;
    bool acceptsES31Shaders;
    bool hasGeometryShaders;
    bool hasTessellationShaders;
    bool hasUniformBuffers;
    bool hasBufferStorage;
    bool hasDebugLabels;
    bool hasBlitFramebuffer;
    bool hasMultisampleResolveBlit;
    uint32_t drawFramebufferTarget;
    bool hasSRGBWriteControl;
    bool hasBlitScaled;
    bool hasInvalidateFramebuffer;
    bool hasDrawBuffers;
    bool setDrawBufferNoneForDepthOnly;
    bool hasDepth24;
    int32_t bgraSupport;
    bool hasTextureStorage;
    bool isNotDesktopLevel;
    bool hasTextureMultisample;
    bool isNotES20;
    bool hasCopyImage;
    bool enableSeamlessCubemaps;
    bool hasSamplerObjects;
    bool hasMapBufferRange;
    bool hasQueryBufferObject;
    bool hasCopyBuffer;
    bool hasIndirectParameters;
    bool hasClearBufferObject;
    bool hasVertexArrayObjects;
    bool hasDrawIndirect;
    bool hasBaseVertex;
    bool hasPackedDepthStencil;
    bool hasSyncObjects;
    bool enablePointSizeForPoints;
    bool bindBothFramebuffersForBlit;
    bool hasHighpFragmentFloat;
    bool hasShaderTextureLod;
    bool isVivanteFormatQuirk;
    bool hasTextureMaxLevelES2;
    bool isMaliBufferBinding;
    bool hasPolygonMode;
    bool hasES2CompatibilityFunctions;
    bool hasDisjointTimerQuery;
    bool useImplementationReadFormat;
    bool hasDepthNonlinearNV;
    bool hasCoverageSample;
    bool hasRenderToMipLevels;
    int32_t glMajorVersion;
    int32_t glMinorVersion;

    void Clear();
};

namespace GLES
{
// The process-wide tail (zeroed until a context was detected).
DeviceCapabilitiesGLES& GetCapsGLES();

// Fills the record and the tail for the context the API was loaded for, prints the driver's
// identification lines and extensions, and lowers the level to what the driver offers.
void InitCapsGLES(const ApiGLES& api, DeviceCapabilities& caps, ContextLevel& level);
// Proves each render-texture format by building a small framebuffer with it; needs the
// translation tables.
void InitRenderTextureFormatCapsGLES(ApiGLES& api, DeviceCapabilities& caps);
// True when a 16 x 16 texture of the render-texture format makes a complete framebuffer.
bool TestRenderTextureFormat(ApiGLES& api, int32_t renderTextureFormat);

// The rules other files ask for again.
bool HasRGTextures(const ApiGLES& api, ContextLevel level, bool clamped);
bool HasS3TC(const ApiGLES& api, bool clamped);
bool HasMultisampledRenderToTexture(const ApiGLES& api, bool clamped);
bool HasDrawBuffers(const ApiGLES& api, ContextLevel level);
bool HasTextureStorage(const ApiGLES& api, const DeviceCapabilitiesGLES& capsGLES, ContextLevel level, bool clamped);
bool HasDisjointTimerQuery(const ApiGLES& api, const DeviceCapabilitiesGLES& capsGLES, bool clamped);
}
