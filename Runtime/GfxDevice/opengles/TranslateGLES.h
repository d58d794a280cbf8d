// The constant tables that turn the engine's portable enumerations into GL values (index =
// engine value). kGLESUnsupported marks an engine value GL has no equivalent for, and is
// also what an index outside a table gives.
#pragma once

#include <cstdint>

namespace GLES
{
uint32_t TranslateCompareFunction(int32_t function);     // 0..8 (0 = disabled: always)
uint32_t TranslateStencilOperation(int32_t operation);   // 0..7
uint32_t TranslateBlendFactor(int32_t factor);           // 0..10
uint32_t TranslateBlendEquation(int32_t operation);      // 0..35 (5..20 logical operations: unsupported)
uint32_t TranslatePrimitiveType(int32_t topology);       // 0..5 (quads unsupported)
uint32_t TranslateColorBuffer(int32_t buffer);           // 0..10
uint32_t TranslateMinFilter(int32_t filter, bool mipmaps);  // 0..2
uint32_t TranslateMagFilter(int32_t filter);             // 0..2
uint32_t TranslateWrapMode(int32_t mode);                // 0..1
uint32_t TranslateBlitMask(int32_t mask);                // 0..3
uint32_t TranslateCapability(int32_t capability);        // 0..26
uint32_t TranslateMemoryBarrier(int32_t barrier);        // 0..12
uint32_t TranslateBufferTarget(int32_t target);          // 0..13
uint32_t TranslateObjectLabelKind(int32_t kind);         // 0..10
uint32_t TranslateSRGBDecode(int32_t decode);            // 0..1
// The vertex attribute key of the state cache: kind (0 float, 1 normalised, 2 integer),
// component count 0..4 and component format 0..4 bits ored together; kGLESNoAttributeKey
// (no valid combination has every bit set) for a value outside the tables.
enum : uint8_t
{
    kGLESNoAttributeKey = 0xFF,
};
uint8_t VertexAttributeKey(int32_t kind, int32_t count, int32_t format);
// The R, G, B, A sources of a swizzle row 0..8; false for another row.
bool GetTextureSwizzle(int32_t row, uint32_t swizzle[4]);
}
