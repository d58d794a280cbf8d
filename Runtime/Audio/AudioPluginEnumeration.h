// The effects the registered native plug-ins offer, kept in the audio manager's list so that
// enumerating again hands out the same references.
#pragma once

#include "Runtime/Utilities/dynamic_array.h"

class AudioPluginEffectRef;

// The manager's list after bringing it in line with the plug-ins; null (count 0) when it is empty
// or audio is disabled.
AudioPluginEffectRef* EnumerateAudioPluginEffects(int* count);
// Appends the enumerated effects that are spatializers.
void EnumerateSpatializerEffects(dynamic_array<AudioPluginEffectRef>& effects);
