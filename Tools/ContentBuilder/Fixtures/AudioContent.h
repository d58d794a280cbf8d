// The audio content of a scene: a short synthesised tone stored in the scene's resource file, an
// audio clip in its shared assets that points at it, the scene's listener and a 2D source that
// loops the tone from the start through a filter script that halves it.
#pragma once

#include "Tools/ContentBuilder/Builder/ToneWav.h"

class SceneContent;

// The clip, the listener ("Ears") and the tone source ("Tone Source" with its ToneFilter script).
bool AddToneClip(SceneContent& scene);

constexpr const char* kToneClipName = "Tone";
constexpr int kToneClipRate = 44100;
constexpr int kToneClipFrames = 11025; // a quarter of a second
