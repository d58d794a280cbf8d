// CPU decoding of PVRTC version 1 (2 and 4 bits per pixel) into 8-bit R, G, B, A pixels.
#pragma once

#include <cstdint>

// Bytes of PVRTC data an image of the size reads: one 64-bit word per 8x4 (2 bits per pixel) or
// 4x4 block of a grid at least two words wide and high, its sides rounded up to powers of two
// (the Morton order of other sides reaches that far; PVRTC images have power-of-two sides).
uint32_t GetPVRTCDataSize(int32_t width, int32_t height, bool twoBitsPerPixel);

// Decodes width x height pixels, row 0 first as stored, into rows destinationRowLength pixels
// apart, clipped to the destination's row length and row count.
void DecodePVRTCImage(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, bool twoBitsPerPixel,
                      int32_t destinationRowLength, int32_t destinationRows);
