// CPU decoding of ASTC LDR images into 8-bit R, G, B, A pixels through libastcenc.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes a width x height image of square footprint x footprint blocks (4, 5, 6, 8, 10 or 12;
// 16 bytes each, ceil(width / footprint) x ceil(height / footprint) of them in row order) into
// rows destinationRowLength pixels apart, clipped to the destination's row length and row count.
// False when the footprint is not one of those or the decoder reports an error.
bool DecodeASTCImage(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t footprint,
                     int32_t destinationRowLength, int32_t destinationRows);
