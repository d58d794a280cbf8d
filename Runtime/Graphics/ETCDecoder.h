// CPU decoding of ETC1, ETC2, EAC-alpha and EAC R/RG blocks into 8-bit R, G, B, A pixels, row 0 first as
// stored. The source holds ceil(width / 4) x ceil(height / 4) blocks in row order; blocks are
// clipped to the destination's row length and row count.
#pragma once

#include <cstdint>

// ETC_RGB4 and ETC2_RGB: 8-byte blocks, alpha 255.
void DecodeETCRGBImage(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationRowLength,
                       int32_t destinationRows);
// ETC2_RGBA1: 8-byte blocks with punch-through alpha (transparent pixels are 0, 0, 0, 0).
void DecodeETC2PunchthroughImage(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height,
                                 int32_t destinationRowLength, int32_t destinationRows);
// ETC2_RGBA8: 16-byte blocks, EAC alpha in the first 8 bytes and ETC2 colour in the second.
void DecodeETC2RGBAImage(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationRowLength,
                         int32_t destinationRows);
// EAC_R / EAC_RG (8- and 16-byte blocks, 1 or 2 channels: red, then green; blue 0). Unsigned
// values as 0-255 with alpha 255; signed ones as two's-complement bytes of -127..127 with alpha
// 127, for an image read as signed-normalised.
void DecodeEACImage(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationRowLength,
                    int32_t destinationRows, int32_t channels, bool signedValues);
