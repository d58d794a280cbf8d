// The statically linked native plug-ins: one record each, in registration order. Nothing in the
// engine registers one; the audio module asks each for its effect definitions.
#pragma once

#include <cstddef>

struct NativePluginRecord
{
    void* reserved0 = nullptr;
    void (*deviceEvent)(int renderer, int eventType) = nullptr;
    void (*renderEvent)(int eventId) = nullptr;
    // Hands out the plug-in's audio-effect definitions through the argument; answers their count.
    int (*audioEffectQuery)(void* definitionsOut) = nullptr;
    void* reserved4 = nullptr;
    void* reserved5 = nullptr;
};
static_assert(sizeof(NativePluginRecord) == 48, "native plug-in record layout");

void RegisterNativePlugin(const NativePluginRecord& record);
// Removes the first record with this audio-effect query (tests take back what they added).
void UnregisterNativePlugin(int (*audioEffectQuery)(void*));
size_t GetNativePluginCount();
// 0 when `index` is out of range or the record has no query.
int QueryNativePluginAudioEffects(size_t index, void* definitionsOut);
