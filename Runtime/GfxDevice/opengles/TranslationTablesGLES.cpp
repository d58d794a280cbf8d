/*
 * Builds the translation tables for one context and answers lookups in them. Fill chooses GL
 * values by context level and capabilities, and writes the format records through FillFormats; the
 * maps from engine formats hold indices into those records. A format query goes in two steps:
 * TextureFormatIndex, RenderTextureFormatIndex or DepthFormatIndex gives an index, then Format
 * gives its record. A linear format and its sRGB form sit at neighbouring indices, which
 * SRGBFormatIndex relies on. Fill must run before the member lookups, as the arrays have no
 * initial values.
 */
#include "Runtime/GfxDevice/opengles/TranslationTablesGLES.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"

namespace tablesgles
{
enum : uint32_t
{
    kSRGB = 0x8C40,
    kSRGB8 = 0x8C41,
    kSRGBAlpha = 0x8C42,
    kSRGB8Alpha8 = 0x8C43,
    kBGRA = 0x80E1,
    kBGRA8 = 0x93A1,
    kR16 = 0x822A,
    kHalfFloatOES = 0x8D61,
    kDepth16NonlinearNV = 0x8E2C,
    kCoverage4NV = 0x8ED1,
    kETC1 = 0x8D64,
};

// Positions are engine texture formats and values are record indices, with 0 for no format.
// Several formats may share a record: 48 to 53 and 54 to 59 both lead to 62, 64, 66, 68, 70 and
// 72.
const uint32_t kTextureFormatIndex[kGLESTextureFormatCount] = {
    0,  13, 18, 1,  3,  9,  25, 15, 5,  14, 34, 36, 38, 17, 7,  19, 20, 21, 22, 23, 25, 0,
    0,  24, 0,  0,  0,  0,  0,  0,  40, 44, 42, 46, 50, 48, 49, 0,  0,  0,  0,  58, 59, 60,
    61, 52, 54, 56, 62, 64, 66, 68, 70, 72, 62, 64, 66, 68, 70, 72, 0,  0};
// Two kinds of absence are kept apart: 0 leads to the empty record, while 0xFFFFFFFF at position
// 21 becomes kGLESNoFormatIndex.
const uint32_t kRenderTextureFormatIndex[kGLESRenderTextureFormatCount] = {
    3, 0, 21, 0, 15, 17, 16, 0, 11, 0, 0, 25, 23, 20, 22, 19, 12, 29, 28, 27, 7, 0xFFFFFFFFu, 26};
// Indices whose sRGB form sits at the next index.
const int32_t kLinearWithSRGBTwin[] = {1,  3,  5,  7,  9,  34, 36, 38, 40, 42, 44,
                                       46, 50, 52, 54, 56, 62, 64, 66, 68, 70, 72};

struct InternalFormatIndex
{
    uint32_t internalFormat;
    int32_t index;
};
// Several GL names may lead to one record, as kSRGBAlpha and kSRGB8Alpha8 both give 4. The values
// are fixed and do not follow the context, so they must be kept in step with the numbering in
// FillFormats.
const InternalFormatIndex kInternalFormatIndex[] = {
    {GL_RGB8, 1}, {kSRGB8, 2}, {kSRGBAlpha, 4}, {kSRGB8Alpha8, 4}, {kBGRA8, 7}, {GL_RGB10_A2, 11},
    {0x803C /* GL_ALPHA8 */, 13}, {GL_ALPHA, 13}, {0x803E /* GL_ALPHA16 */, 14}, {GL_RGB565, 15},
    {GL_RGB5_A1, 16}, {GL_RGBA4, 17}, {kR16, 19}, {GL_R16F, 19}, {GL_RG16F, 20}, {GL_RGBA16F, 21},
    {GL_R32F, 22}, {GL_RG32F, 23}, {GL_RGB32F, 24}, {GL_RGBA32F, 25}, {GL_R11F_G11F_B10F, 26},
    {GL_DEPTH_COMPONENT16, 30}, {kDepth16NonlinearNV, 30}, {GL_DEPTH_COMPONENT24, 31}, {GL_DEPTH24_STENCIL8, 31},
    {0x83F0, 34}, {0x8C4C, 35}, {0x83F2, 36}, {0x8C4E, 37}, {0x83F3, 38}, {0x8C4F, 39},
    {0x8C01, 40}, {0x8A54, 41}, {0x8C00, 42}, {0x8A55, 43}, {0x8C03, 44}, {0x8A56, 45}, {0x8C02, 46}, {0x8A57, 47},
    {0x8C92, 48}, {0x87EE, 49}, {kETC1, 50}, {GL_COMPRESSED_RGB8_ETC2, 52},
    {GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 54}, {GL_COMPRESSED_RGBA8_ETC2_EAC, 56},
    {GL_COMPRESSED_R11_EAC, 58}, {GL_COMPRESSED_SIGNED_R11_EAC, 59}, {GL_COMPRESSED_RG11_EAC, 60},
    {GL_COMPRESSED_SIGNED_RG11_EAC, 61},
    {0x93B0, 62}, {0x93D0, 63}, {0x93B2, 64}, {0x93D2, 65}, {0x93B4, 66}, {0x93D4, 67},
    {0x93B7, 68}, {0x93D7, 69}, {0x93BB, 70}, {0x93DB, 71}, {0x93BD, 72}, {0x93DD, 73},
};

const FormatDescGLES kNoFormat = {0, 0, 0, 0, 0, 0};

// Same contract as the lookup behind the GLES functions: a negative or too large index gives
// kGLESUnsupported.
template <typename T, size_t N>
uint32_t Lookup(const T (&table)[N], int32_t index)
{
    return index >= 0 && (size_t)index < N ? (uint32_t)table[index] : kGLESUnsupported;
}

// Writes all 74 records, the compressed pairs in a loop and the others one by one. Order matters,
// since records 6, 8 and 31 read earlier ones. The fields are internal format, external format,
// type, flags, swizzle and block size.
void FillFormats(FormatDescGLES* f, ContextLevel level, const DeviceCapabilities& caps,
                 const DeviceCapabilitiesGLES& g)
{
    // S is the texture storage flag or nothing, and is ored into most records. J, K and E build on
    // it for compressed formats: K loses storage under the Vivante quirk, and E adds the 4x4 block
    // flag.
    const uint32_t S = g.hasTextureStorage ? kFormatGLESTextureStorage : 0u;
    const uint32_t J = kFormatGLESCompressed | S;
    const uint32_t K = g.isVivanteFormatQuirk ? kFormatGLESCompressed : J;
    const uint32_t E = kFormatGLESCompressed | kFormatGLESBlock4x4 | S;
    // Only an ES 2.0 context without texture storage gets the unsized names chosen below, because
    // texture storage accepts sized internal formats only.
    const bool sized = level != kGLES20 || g.hasTextureStorage;
    const bool srgb = g.hasSRGB;
    // The ES 2.0 half-float extension has its own type constant, different from the GL_HALF_FLOAT
    // of later versions.
    const uint32_t half = level == kGLES20 ? (uint32_t)kHalfFloatOES : (uint32_t)GL_HALF_FLOAT;
    const uint32_t stencil = caps.hasStencil ? (uint32_t)kFormatGLESStencil : 0u;
    const uint32_t rgb8 = sized ? GL_RGB8 : GL_RGB;
    const uint32_t rgba8 = sized ? GL_RGBA8 : GL_RGBA;
    const uint32_t srgb8 = sized ? kSRGB8 : kSRGB;
    const uint32_t srgb8a8 = sized ? kSRGB8Alpha8 : kSRGBAlpha;
    const uint32_t ub = GL_UNSIGNED_BYTE;

    f[0] = kNoFormat;
    f[1] = {GL_RGB8, GL_RGB, ub, S, 3, 3};
    // In the unsized case the external format is kSRGB as well, since ES 2.0 wants internal and
    // external format to be equal. Without sRGB support the record falls back to plain RGB, so
    // index 2 stays usable.
    f[2] = srgb ? FormatDescGLES{srgb8, sized ? (uint32_t)GL_RGB : kSRGB, ub, S, 3, 3}
                : FormatDescGLES{rgb8, GL_RGB, ub, S, 3, 3};
    f[3] = {GL_RGBA8, GL_RGBA, ub, S, 4, 4};
    f[4] = srgb ? FormatDescGLES{srgb8a8, sized ? (uint32_t)GL_RGBA : kSRGBAlpha, ub, S, 4, 4}
                : FormatDescGLES{rgba8, GL_RGBA, ub, S, 4, 4};
    // Blue-first pixels are uploaded as if they were RGB, and swizzle row 5 puts red and blue back
    // in place when sampling.
    f[5] = {GL_RGB8, GL_RGB, ub, S, 5, 3};
    f[6] = {f[2].internalFormat, f[2].externalFormat, ub, S, 5, 3};
    if (g.bgraSupport == 1)
    {
        // Desktop core keeps GL_RGBA8 and takes BGRA only as the external format. Elsewhere the
        // internal format is BGRA too, sized with texture storage and unsized without.
        const uint32_t internal = GLES::IsDesktopCoreLevel(level) ? (uint32_t)GL_RGBA8 : (S != 0 ? kBGRA8 : kBGRA);
        f[7] = {internal, kBGRA, ub, S, 6, 4};
    }
    else
    {
        f[7] = {rgba8, GL_RGBA, ub, S, 6, 4};
    }
    // Takes the sRGB choice from record 4 and the channel order from record 7, so both must be
    // written before this.
    f[8] = {f[4].internalFormat, f[7].externalFormat, ub, S, 6, 4};
    f[9] = {GL_RGBA8, GL_RGBA, ub, S, 8, 4};
    f[10] = {srgb8a8, GL_RGBA, ub, S, 8, 4};
    f[11] = {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, S, 4, 4};
    f[12] = {GL_R8, GL_RED, ub, S, 1, 1};
    // With bgraSupport at 2, alpha is stored in a red texture, and swizzle row 7 brings it back as
    // alpha.
    const bool alphaAsRed = g.bgraSupport == 2;
    // Alpha textures have a stricter storage rule than S: ES 2.0, or bgraSupport 0, withholds the
    // flag even where texture storage exists.
    const uint32_t alphaFlags =
        level != kGLES20 && g.hasTextureStorage && g.bgraSupport != 0 ? (uint32_t)kFormatGLESTextureStorage : 0u;
    f[13] = {alphaAsRed ? (uint32_t)GL_R8 : (uint32_t)GL_ALPHA, alphaAsRed ? (uint32_t)GL_RED : (uint32_t)GL_ALPHA, ub,
             alphaFlags, 7, 1};
    f[14] = {kR16, GL_RED, GL_UNSIGNED_SHORT, S, 7, 2};
    f[15] = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, S, 3, 2};
    f[16] = {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, S, 4, 2};
    f[17] = {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 4, 2};
    f[18] = {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 6, 2};
    f[19] = {GL_R16F, GL_RED, half, S | kFormatGLESHalf, 1, 2};
    f[20] = {GL_RG16F, GL_RG, half, S | kFormatGLESHalf, 2, 4};
    f[21] = {GL_RGBA16F, GL_RGBA, half, S | kFormatGLESHalf, 4, 8};
    f[22] = {GL_R32F, GL_RED, GL_FLOAT, S | kFormatGLESFloat, 1, 4};
    f[23] = {GL_RG32F, GL_RG, GL_FLOAT, S | kFormatGLESFloat, 2, 8};
    f[24] = {GL_RGB32F, GL_RGB, GL_FLOAT, S | kFormatGLESFloat, 3, 12};
    f[25] = {GL_RGBA32F, GL_RGBA, GL_FLOAT, S | kFormatGLESFloat, 4, 16};
    f[26] = {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, S, 3, 4};
    f[27] = {GL_R32I, GL_RED_INTEGER, GL_INT, S | kFormatGLESInteger, 1, 4};
    f[28] = {GL_RG32I, GL_RG_INTEGER, GL_INT, S | kFormatGLESInteger, 2, 8};
    f[29] = {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, S | kFormatGLESInteger, 4, 16};
    f[30] = {g.hasDepthNonlinearNV ? (uint32_t)kDepth16NonlinearNV : (uint32_t)GL_DEPTH_COMPONENT16,
             GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, S | kFormatGLESDepth, 4, 2};
    // The best available form wins: packed depth and stencil, then 24-bit depth, then the internal
    // format of record 30, which may be the nonlinear one.
    if (g.hasPackedDepthStencil)
        f[31] = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, S | kFormatGLESDepth | stencil, 4, 3};
    else if (g.hasDepth24)
        f[31] = {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, ub, S | kFormatGLESDepth | stencil, 4, 3};
    else
        f[31] = {f[30].internalFormat, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, S | kFormatGLESDepth | stencil, 4, 3};
    f[32] = {GL_STENCIL_INDEX8, 0, 0, S | stencil, 4, 1};
    f[33] = {kCoverage4NV, 0, 0, S, 4, 0};

    // Compressed pairs: linear, then the sRGB form where the device has it.
    struct Pair
    {
        int32_t index;
        uint32_t linear;
        uint32_t srgbForm;
        bool hasSRGBForm;
        uint32_t flags;
        uint32_t swizzle;
        uint32_t bytes;
    };
    // The DXT pairs at 34, 36 and 38 have an sRGB form only with the NV formats; otherwise both
    // halves hold the linear value.
    const bool dxtSRGB = g.hasSRGBFormatsNV;
    const Pair pairs[] = {
        {34, 0x83F0, 0x8C4C, dxtSRGB, K, 3, 8},
        {36, 0x83F2, 0x8C4E, dxtSRGB, K, 4, 16},
        {38, 0x83F3, 0x8C4F, dxtSRGB, K, 4, 16},
        {40, 0x8C01, 0x8A54, g.hasPVRTCSRGB, J, 3, 32},
        {42, 0x8C00, 0x8A55, g.hasPVRTCSRGB, J, 3, 32},
        {44, 0x8C03, 0x8A56, g.hasPVRTCSRGB, J, 4, 32},
        {46, 0x8C02, 0x8A57, g.hasPVRTCSRGB, J, 4, 32},
        {50, level == kGLES20 ? (uint32_t)kETC1 : (uint32_t)GL_COMPRESSED_RGB8_ETC2,
         level == kGLES20 ? (uint32_t)kETC1 : (uint32_t)GL_COMPRESSED_SRGB8_ETC2, true, E, 3, 16},
        {52, GL_COMPRESSED_RGB8_ETC2, GL_COMPRESSED_SRGB8_ETC2, true, E, 3, 8},
        {54, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2, true, E, 4, 8},
        {56, GL_COMPRESSED_RGBA8_ETC2_EAC, GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC, true, E, 4, 16},
        {62, 0x93B0, 0x93D0, true, J, 4, 16},
        {64, 0x93B2, 0x93D2, true, J, 4, 16},
        {66, 0x93B4, 0x93D4, true, J, 4, 16},
        {68, 0x93B7, 0x93D7, true, J, 4, 16},
        {70, 0x93BB, 0x93DB, true, J, 4, 16},
        {72, 0x93BD, 0x93DD, true, J, 4, 16},
    };
    // Each pair fills two neighbouring records. Without hasPVRTCSRGB, 40 and 41 both hold 0x8C01,
    // so an sRGB request still finds a usable format instead of an empty record.
    for (const Pair& pair : pairs)
    {
        // External format and type stay 0, because compressed uploads take neither.
        f[pair.index] = {pair.linear, 0, 0, pair.flags, pair.swizzle, pair.bytes};
        f[pair.index + 1] = {pair.hasSRGBForm ? pair.srgbForm : pair.linear, 0, 0, pair.flags, pair.swizzle,
                             pair.bytes};
    }
    f[48] = {0x8C92, 0, 0, J, 3, 8};
    f[49] = {0x87EE, 0, 0, J, 4, 16};
    f[58] = {GL_COMPRESSED_R11_EAC, 0, 0, E, 1, 8};
    f[59] = {GL_COMPRESSED_SIGNED_R11_EAC, 0, 0, E, 1, 8};
    f[60] = {GL_COMPRESSED_RG11_EAC, 0, 0, E, 2, 16};
    f[61] = {GL_COMPRESSED_SIGNED_RG11_EAC, 0, 0, E, 2, 16};
}
}

void TranslationTablesGLES::Fill(ContextLevel level, const DeviceCapabilities& caps,
                                 const DeviceCapabilitiesGLES& capsGLES)
{
    // Without framebuffer blits there is a single binding point, so both entries are
    // GL_FRAMEBUFFER and binding for reading also replaces the draw binding.
    const bool separateTargets = capsGLES.hasBlitFramebuffer;
    framebufferTargets[0] = separateTargets ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    framebufferTargets[1] = separateTargets ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER;
    textureTargets[0] = GL_TEXTURE_2D;
    textureTargets[1] = caps.supports3DTextures ? (uint32_t)GL_TEXTURE_3D : kGLESUnsupported;
    textureTargets[2] = GL_TEXTURE_CUBE_MAP;
    textureTargets[3] = caps.supports2DArrayTextures ? (uint32_t)GL_TEXTURE_2D_ARRAY : kGLESUnsupported;
    tablesgles::FillFormats(formats, level, caps, capsGLES);
    for (int32_t i = 0; i < kGLESTextureFormatCount; ++i)
        textureFormatIndex[i] = tablesgles::kTextureFormatIndex[i];
    for (int32_t i = 0; i < kGLESRenderTextureFormatCount; ++i)
        renderTextureFormatIndex[i] = tablesgles::kRenderTextureFormatIndex[i];
    // Depth format 0 is no depth, 1 the 16-bit record and 2 the record with the fallbacks at 31.
    depthFormatIndex[0] = 0;
    depthFormatIndex[1] = 30;
    depthFormatIndex[2] = 31;
    vertexComponentTypes[0] = GL_FLOAT;
    vertexComponentTypes[1] = level == kGLES20 ? (uint32_t)tablesgles::kHalfFloatOES : (uint32_t)GL_HALF_FLOAT;
    vertexComponentTypes[2] = GL_UNSIGNED_BYTE;
    vertexComponentTypes[3] = GL_BYTE;
    vertexComponentTypes[4] = GL_UNSIGNED_INT;
    // The counts here and below equal the lengths of the source tables and of the destination
    // arrays; all three must change together.
    for (int32_t i = 0; i < 14; ++i)
        bufferTargets[i] = GLES::TranslateBufferTarget(i);
    for (int32_t i = 0; i < 11; ++i)
        objectLabelKinds[i] = GLES::TranslateObjectLabelKind(i);
}

uint32_t TranslationTablesGLES::FramebufferTarget(int32_t index) const
{
    return tablesgles::Lookup(framebufferTargets, index);
}

uint32_t TranslationTablesGLES::TextureTarget(int32_t dimension) const
{
    // The table starts at kTexDim2D, so a smaller dimension becomes negative and Lookup refuses
    // it.
    return tablesgles::Lookup(textureTargets, dimension - kTexDim2D);
}

// The reference points into this object, so a later Fill changes what it shows. An index of
// kGLESNoFormatIndex also ends at record 0.
const FormatDescGLES& TranslationTablesGLES::Format(int32_t index) const
{
    return index >= 0 && index < kGLESFormatCount ? formats[index] : formats[0];
}

int32_t TranslationTablesGLES::TextureFormatIndex(int32_t textureFormat, bool srgb) const
{
    const uint32_t index = tablesgles::Lookup(textureFormatIndex, textureFormat);
    if (index == kGLESUnsupported)
        return 0;
    // Engine format 3 gives record 1, or 2 with srgb. A format without a twin, such as record 13,
    // comes back unchanged.
    return srgb ? GLES::SRGBFormatIndex((int32_t)index) : (int32_t)index;
}

int32_t TranslationTablesGLES::RenderTextureFormatIndex(int32_t renderTextureFormat, bool srgb) const
{
    const uint32_t index = tablesgles::Lookup(renderTextureFormatIndex, renderTextureFormat);
    // Both markers must be caught before the cast and the sRGB step. Unlike the texture and depth
    // lookups, failure gives kGLESNoFormatIndex and not 0, so callers must expect both values.
    if (index == kGLESUnsupported || index == 0xFFFFFFFFu)
        return kGLESNoFormatIndex;
    return srgb ? GLES::SRGBFormatIndex((int32_t)index) : (int32_t)index;
}

int32_t TranslationTablesGLES::DepthFormatIndex(int32_t depthFormat) const
{
    const uint32_t index = tablesgles::Lookup(depthFormatIndex, depthFormat);
    return index == kGLESUnsupported ? 0 : (int32_t)index;
}

uint32_t TranslationTablesGLES::VertexComponentType(int32_t format) const
{
    return tablesgles::Lookup(vertexComponentTypes, format);
}

uint32_t TranslationTablesGLES::BufferTarget(int32_t index) const
{
    return tablesgles::Lookup(bufferTargets, index);
}

uint32_t TranslationTablesGLES::ObjectLabelKind(int32_t kind) const
{
    return tablesgles::Lookup(objectLabelKinds, kind);
}

// Applying this twice does no harm: 3 becomes 4, and 4 is not in the list, so it stays 4.
int32_t GLES::SRGBFormatIndex(int32_t index)
{
    for (int32_t linear : tablesgles::kLinearWithSRGBTwin)
        if (linear == index)
            return index + 1;
    return index;
}

int32_t GLES::FormatIndexFromInternalFormat(uint32_t internalFormat)
{
    for (const tablesgles::InternalFormatIndex& entry : tablesgles::kInternalFormatIndex)
        if (entry.internalFormat == internalFormat)
            return entry.index;
    // GL_RGBA8 has no entry of its own and gets its record 3 through this fallback, so removing
    // the fallback would break the commonest format.
    return 3;
}
