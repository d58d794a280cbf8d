// Ogg Vorbis encoding of the builder's synthesised sounds, through libvorbis.
#pragma once

#include <cstdint>
#include <vector>

// One Ogg Vorbis stream of the samples (in [-1, 1], channels interleaved) at the rate, variable
// bit rate at the quality (-0.1 to 1), its pages under the serial number; empty after a logged
// error (no samples, or a rate or channel count the encoder refuses).
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int32_t rate, float quality, int32_t channels = 1,
                                     int32_t serial = 1);
