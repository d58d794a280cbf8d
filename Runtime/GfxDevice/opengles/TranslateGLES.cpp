/*
 * Turns small engine numbers into GL constants by array lookup, so the position of an entry in a
 * table is the engine value it answers for. The one-line functions hand their table to
 * TranslateLookup, which checks the range and gives kTranslateUnsupported outside it; some tables
 * also hold that marker at positions GL cannot express. VertexAttributeKey merges three lookups
 * into one byte, and GetTextureSwizzle copies out a row of four values. The tables are constant
 * and no GL call is made, so the functions can be called in any order and without a current
 * context.
 */
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"

#include "Runtime/GfxDevice/opengles/ApiGLES.h"

namespace
{
const uint32_t kTranslateUnsupported = kGLESUnsupported;

// Entries 0 and 8 are both GL_ALWAYS, so the mapping cannot be reversed: the GL value alone does
// not tell a disabled test from one that passes everything.
const uint32_t kTranslateCompare[] = {GL_ALWAYS, GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const uint32_t kTranslateStencilOp[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                        GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
// The order does not put a factor next to its complement: GL_SRC_COLOR is 3 while
// GL_ONE_MINUS_SRC_COLOR is 6. Entries must therefore not be regrouped for neatness.
const uint32_t kTranslateBlendFactor[] = {GL_ZERO,
                                          GL_ONE,
                                          GL_DST_COLOR,
                                          GL_SRC_COLOR,
                                          GL_ONE_MINUS_DST_COLOR,
                                          GL_SRC_ALPHA,
                                          GL_ONE_MINUS_SRC_COLOR,
                                          GL_DST_ALPHA,
                                          GL_ONE_MINUS_DST_ALPHA,
                                          GL_SRC_ALPHA_SATURATE,
                                          GL_ONE_MINUS_SRC_ALPHA};
// The sixteen markers hold places 5 to 20, which keeps GL_MULTIPLY at 21 and GL_HSL_LUMINOSITY at
// 35; dropping one would shift each later mode onto its neighbour. A translated value from 21 on
// still needs a context with advanced blend equations.
const uint32_t kTranslateBlendEquation[] = {
    GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX,
    // Logical operations have no blend equation.
    kTranslateUnsupported, kTranslateUnsupported, kTranslateUnsupported, kTranslateUnsupported, kTranslateUnsupported,
    kTranslateUnsupported, kTranslateUnsupported, kTranslateUnsupported, kTranslateUnsupported, kTranslateUnsupported,
    kTranslateUnsupported, kTranslateUnsupported, kTranslateUnsupported, kTranslateUnsupported, kTranslateUnsupported,
    kTranslateUnsupported, GL_MULTIPLY, GL_SCREEN, GL_OVERLAY, GL_DARKEN, GL_LIGHTEN, GL_COLORDODGE, GL_COLORBURN,
    GL_HARDLIGHT, GL_SOFTLIGHT, GL_DIFFERENCE, GL_EXCLUSION, GL_HSL_HUE, GL_HSL_SATURATION, GL_HSL_COLOR,
    GL_HSL_LUMINOSITY};
// The marker at 2 keeps GL_LINES at 3; without it, lines would be drawn as line strips.
const uint32_t kTranslatePrimitive[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, kTranslateUnsupported,
                                        GL_LINES,     GL_LINE_STRIP,     GL_POINTS};
// Colour attachment n sits at n + 3, so 5 gives GL_COLOR_ATTACHMENT2 and 10 gives the last one,
// GL_COLOR_ATTACHMENT7.
const uint32_t kTranslateColorBuffer[] = {GL_NONE,
                                          kTranslateUnsupported,
                                          GL_BACK,
                                          GL_COLOR_ATTACHMENT0,
                                          GL_COLOR_ATTACHMENT1,
                                          GL_COLOR_ATTACHMENT2,
                                          GL_COLOR_ATTACHMENT3,
                                          GL_COLOR_ATTACHMENT4,
                                          GL_COLOR_ATTACHMENT5,
                                          GL_COLOR_ATTACHMENT6,
                                          GL_COLOR_ATTACHMENT7};
// Filter 2 blends between mip levels, which means nothing for a texture without them, so it is
// unsupported here and the caller has to choose 0 or 1.
const uint32_t kTranslateMinFilter[] = {GL_NEAREST, GL_LINEAR, kTranslateUnsupported};
const uint32_t kTranslateMinFilterMips[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                            GL_LINEAR_MIPMAP_LINEAR};
// Magnification never reads mip levels, so filter 2 falls back to GL_LINEAR instead of being
// unsupported as in the table without mips.
const uint32_t kTranslateMagFilter[] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
const uint32_t kTranslateWrap[] = {GL_REPEAT, GL_CLAMP_TO_EDGE};
// The index is an enumeration, not a set of bits: 3 gives colour and depth together, and no entry
// joins stencil with another buffer.
const uint32_t kTranslateBlitMask[] = {GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT,
                                       GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT};
// Desktop-only capabilities by their GL values.
const uint32_t kTranslateCapability[] = {GL_BLEND,
                                         0x0BF2 /* GL_COLOR_LOGIC_OP */,
                                         GL_CULL_FACE,
                                         GL_DEBUG_OUTPUT,
                                         GL_DEBUG_OUTPUT_SYNCHRONOUS,
                                         0x864F /* GL_DEPTH_CLAMP */,
                                         GL_DEPTH_TEST,
                                         GL_DITHER,
                                         0x8DB9 /* GL_FRAMEBUFFER_SRGB */,
                                         0x0B20 /* GL_LINE_SMOOTH */,
                                         0x809D /* GL_MULTISAMPLE */,
                                         GL_POLYGON_OFFSET_FILL,
                                         0x2A02 /* GL_POLYGON_OFFSET_LINE */,
                                         0x2A01 /* GL_POLYGON_OFFSET_POINT */,
                                         0x0B41 /* GL_POLYGON_SMOOTH */,
                                         0x8F9D /* GL_PRIMITIVE_RESTART */,
                                         GL_PRIMITIVE_RESTART_FIXED_INDEX,
                                         GL_RASTERIZER_DISCARD,
                                         GL_SAMPLE_ALPHA_TO_COVERAGE,
                                         0x809F /* GL_SAMPLE_ALPHA_TO_ONE */,
                                         GL_SAMPLE_COVERAGE,
                                         GL_SAMPLE_SHADING,
                                         GL_SAMPLE_MASK,
                                         GL_SCISSOR_TEST,
                                         GL_STENCIL_TEST,
                                         0x884F /* GL_TEXTURE_CUBE_MAP_SEAMLESS */,
                                         0x8642 /* GL_PROGRAM_POINT_SIZE */};
// The bits cannot be computed as 1 << index, because 0x10 is left out: index 3 gives 0x8 but index
// 4 gives 0x20.
const uint32_t kTranslateMemoryBarrier[] = {0x1,   0x2,   0x4,   0x8,   0x20,   0x40,  0x80,
                                            0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000};
// TranslationTablesGLES::Fill copies this table with a fixed count of 14, so a new entry also
// needs that loop and its destination array to grow.
const uint32_t kTranslateBufferTarget[] = {GL_ELEMENT_ARRAY_BUFFER,
                                           GL_ARRAY_BUFFER,
                                           GL_COPY_WRITE_BUFFER,
                                           GL_COPY_READ_BUFFER,
                                           GL_PIXEL_PACK_BUFFER,
                                           GL_PIXEL_UNPACK_BUFFER,
                                           GL_DISPATCH_INDIRECT_BUFFER,
                                           GL_DRAW_INDIRECT_BUFFER,
                                           0x80EE /* GL_PARAMETER_BUFFER */,
                                           0x9192 /* GL_QUERY_BUFFER */,
                                           GL_UNIFORM_BUFFER,
                                           GL_TRANSFORM_FEEDBACK_BUFFER,
                                           GL_SHADER_STORAGE_BUFFER,
                                           GL_ATOMIC_COUNTER_BUFFER};
const uint32_t kTranslateObjectLabel[] = {0x9151, 0x8B48, 0x8B40, 0x9154, 0x9153, 0x8A4F,
                                          0x8E22, 0x82E6, 0x1702, 0x8D41, 0x8D40};
const uint32_t kTranslateSRGBDecode[] = {0x8A49, 0x8A4A};
// The kind takes the two lowest bits of the attribute key; the value 3 is left free for the
// component count table.
const uint8_t kTranslateAttributeKind[] = {0, 1, 2};
// Counts 1 to 4 become (count - 1) << 2. Count 0 gives 3 instead, which fills both kind bits, so
// an attribute with no components has the same key whatever its kind.
const uint8_t kTranslateAttributeCount[] = {3, 0, 4, 8, 12};
// Formats use bits 4 to 6, clear of kind and count. Formats 2 and 3 are 0x30 and 0x20, so the bits
// do not rise with the index.
const uint8_t kTranslateAttributeFormat[] = {0, 0x10, 0x30, 0x20, 0x40};
// Each row lists where the sampled red, green, blue and alpha come from. Row 5 swaps red and blue
// and forces alpha to one; row 7 gives black with the stored red channel as alpha.
const uint32_t kTranslateSwizzle[][4] = {
    {GL_ZERO, GL_ZERO, GL_ZERO, GL_ONE},  {GL_RED, GL_ZERO, GL_ZERO, GL_ONE},   {GL_RED, GL_GREEN, GL_ZERO, GL_ONE},
    {GL_RED, GL_GREEN, GL_BLUE, GL_ONE},  {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, {GL_BLUE, GL_GREEN, GL_RED, GL_ONE},
    {GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA}, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED},  {GL_ALPHA, GL_RED, GL_GREEN, GL_BLUE}};

// The table length is deduced from the array, so adding entries widens the accepted range by
// itself. Passing a pointer instead of an array does not compile.
template <typename T, size_t N>
uint32_t TranslateLookup(const T (&table)[N], int32_t index)
{
    // The sign is tested before the cast, since a negative index would otherwise turn into a huge
    // size_t. Narrow tables are widened here so that the marker fits the result.
    return index >= 0 && (size_t)index < N ? (uint32_t)table[index] : kTranslateUnsupported;
}
}

uint32_t GLES::TranslateCompareFunction(int32_t function) { return TranslateLookup(kTranslateCompare, function); }
uint32_t GLES::TranslateStencilOperation(int32_t operation) { return TranslateLookup(kTranslateStencilOp, operation); }
uint32_t GLES::TranslateBlendFactor(int32_t factor) { return TranslateLookup(kTranslateBlendFactor, factor); }
uint32_t GLES::TranslateBlendEquation(int32_t operation) { return TranslateLookup(kTranslateBlendEquation, operation); }
uint32_t GLES::TranslatePrimitiveType(int32_t topology) { return TranslateLookup(kTranslatePrimitive, topology); }
uint32_t GLES::TranslateColorBuffer(int32_t buffer) { return TranslateLookup(kTranslateColorBuffer, buffer); }
uint32_t GLES::TranslateMinFilter(int32_t filter, bool mipmaps)
{
    // Filter 2 shows the difference: GL_LINEAR_MIPMAP_LINEAR with mipmaps, kTranslateUnsupported
    // without.
    return mipmaps ? TranslateLookup(kTranslateMinFilterMips, filter) : TranslateLookup(kTranslateMinFilter, filter);
}
uint32_t GLES::TranslateMagFilter(int32_t filter) { return TranslateLookup(kTranslateMagFilter, filter); }
uint32_t GLES::TranslateWrapMode(int32_t mode) { return TranslateLookup(kTranslateWrap, mode); }
uint32_t GLES::TranslateBlitMask(int32_t mask) { return TranslateLookup(kTranslateBlitMask, mask); }
uint32_t GLES::TranslateCapability(int32_t capability) { return TranslateLookup(kTranslateCapability, capability); }
uint32_t GLES::TranslateMemoryBarrier(int32_t barrier) { return TranslateLookup(kTranslateMemoryBarrier, barrier); }
uint32_t GLES::TranslateBufferTarget(int32_t target) { return TranslateLookup(kTranslateBufferTarget, target); }
uint32_t GLES::TranslateObjectLabelKind(int32_t kind) { return TranslateLookup(kTranslateObjectLabel, kind); }
uint32_t GLES::TranslateSRGBDecode(int32_t decode) { return TranslateLookup(kTranslateSRGBDecode, decode); }

uint8_t GLES::VertexAttributeKey(int32_t kind, int32_t count, int32_t format)
{
    // The parts stay 32 bits wide until they are checked, because cutting the marker down to a
    // byte could make it look like ordinary key bits.
    const uint32_t k = TranslateLookup(kTranslateAttributeKind, kind);
    const uint32_t c = TranslateLookup(kTranslateAttributeCount, count);
    const uint32_t f = TranslateLookup(kTranslateAttributeFormat, format);
    if (k == kTranslateUnsupported || c == kTranslateUnsupported || f == kTranslateUnsupported)
        return kGLESNoAttributeKey;
    // The fields do not overlap for counts 1 to 4: kind 1, count 4, format 2 gives 1 | 12 | 0x30 =
    // 0x3D. The largest possible key is 0x4E, so no valid key equals kGLESNoAttributeKey.
    return (uint8_t)(k | c | f);
}

bool GLES::GetTextureSwizzle(int32_t row, uint32_t swizzle[4])
{
    // A refused row leaves the caller's array untouched, so its contents may be used only after a
    // true result.
    if (row < 0 || row >= (int32_t)(sizeof(kTranslateSwizzle) / sizeof(kTranslateSwizzle[0])))
        return false;
    for (int32_t i = 0; i < 4; ++i)
        swizzle[i] = kTranslateSwizzle[row][i];
    return true;
}
