// Ogg Vorbis encoding of the builder's synthesised sounds, through libvorbis.
#pragma once

#include <cstdint>
#include <vector>

// One Ogg Vorbis stream of the mono samples (in [-1, 1]) at the rate, variable bit rate at the
// quality (-0.1 to 1); empty after a logged error (no samples, or a rate the encoder refuses).
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int32_t rate, float quality);
