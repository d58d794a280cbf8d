// The audio content of a scene: a short synthesised tone stored in the scene's resource file and
// an audio clip in its shared assets that points at it.
#pragma once

#include <cstdint>
#include <vector>

class SceneContent;

// A 16-bit mono PCM WAV image of a sine tone.
std::vector<uint8_t> MakeToneWav(int sampleRate, float frequency, float amplitude, int frames);

bool AddToneClip(SceneContent& scene);

constexpr const char* kToneClipName = "Tone";
constexpr int kToneClipRate = 44100;
constexpr int kToneClipFrames = 11025; // a quarter of a second
