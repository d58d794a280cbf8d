// Movies the video tests write for themselves with FFmpeg's own encoders: MPEG-4 frames of flat
// colours and an AAC tone, in an MP4 file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MovieFixture
{
    int32_t width = 64;
    int32_t height = 32;
    int32_t framesPerSecond = 4;
    // One frame per colour (RGB); none: a movie without video.
    std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x808080};
    // A sine of this frequency and amplitude on both channels for the video's length (seconds
    // when there is no video); 0 Hz: no audio track.
    double toneHertz = 440.0;
    double toneAmplitude = 0.5;
    double audioSeconds = 2.0;
    int32_t sampleRate = 48000;
};

// Writes the movie; false (with FFmpeg's reason on stderr) when it cannot.
bool WriteMovieFixture(const std::string& path, const MovieFixture& movie);
// The fixture's frame colours as BGRA bytes.
std::vector<uint8_t> MovieColourBGRA(uint32_t rgb);
