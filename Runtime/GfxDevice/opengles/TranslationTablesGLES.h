// The translations that depend on the context: framebuffer and texture targets, the 74 GL
// format records and the maps from the engine's texture, render-texture and depth formats
// into them, vertex component types, buffer targets and object-label kinds. Filled once per
// context initialisation from the detected capabilities.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/opengles/ContextLevelGLES.h"

struct DeviceCapabilities;
struct DeviceCapabilitiesGLES;

// One GL format: what storage, upload and read-back need to know.
struct FormatDescGLES
{
    uint32_t internalFormat;
    uint32_t externalFormat;
    uint32_t type;
    uint32_t flags;
    uint32_t swizzle;
    uint32_t blockSize;
};

enum : uint32_t
{
    kFormatGLESCompressed = 0x1,
    kFormatGLESBlock4x4 = 0x2,
    kFormatGLESTextureStorage = 0x4,
    kFormatGLESDepth = 0x8,
    kFormatGLESStencil = 0x10,
    kFormatGLESFloat = 0x20,
    kFormatGLESHalf = 0x40,
    kFormatGLESInteger = 0x80,
};

enum : int32_t
{
    kGLESFormatCount = 74,
    kGLESTextureFormatCount = 62,
    kGLESRenderTextureFormatCount = 23,
    kGLESNoFormatIndex = -1,
};

struct TranslationTablesGLES
{
    uint32_t framebufferTargets[2];
    uint32_t textureTargets[4];
    FormatDescGLES formats[kGLESFormatCount];
    uint32_t textureFormatIndex[kGLESTextureFormatCount];
    uint32_t renderTextureFormatIndex[kGLESRenderTextureFormatCount];
    uint32_t depthFormatIndex[3];
    uint32_t vertexComponentTypes[5];
    uint32_t bufferTargets[14];
    uint32_t objectLabelKinds[11];

    void Fill(ContextLevel level, const DeviceCapabilities& caps, const DeviceCapabilitiesGLES& capsGLES);

    // kGLESUnsupported for a value outside the tables.
    uint32_t FramebufferTarget(int32_t index) const;
    uint32_t TextureTarget(int32_t dimension) const;
    // The record of a GL format index; the empty record 0 for an index outside the table.
    const FormatDescGLES& Format(int32_t index) const;
    // GL format indices; with srgb the sRGB twin when the format has one. 0 = not available.
    int32_t TextureFormatIndex(int32_t textureFormat, bool srgb) const;
    int32_t RenderTextureFormatIndex(int32_t renderTextureFormat, bool srgb) const;
    int32_t DepthFormatIndex(int32_t depthFormat) const;
    uint32_t VertexComponentType(int32_t format) const;
    uint32_t BufferTarget(int32_t index) const;
    uint32_t ObjectLabelKind(int32_t kind) const;
};
static_assert(sizeof(TranslationTablesGLES) == 568 * 4, "the translation tables are 568 words");

namespace GLES
{
// The GL format index with its sRGB twin taken when asked (indices without one stay).
int32_t SRGBFormatIndex(int32_t index);
// A GL internal format handed in by native code to its format index (3 for anything unknown).
int32_t FormatIndexFromInternalFormat(uint32_t internalFormat);
}
