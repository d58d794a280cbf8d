// The statically linked native plug-ins: one record each, in registration order. Nothing in the
// engine registers one and nothing is ever loaded at run time; the audio module asks each for
// its effect definitions, and the graphics device's events and render events reach each.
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

// With a device, every plug-in's render-event function (those without one are skipped), each
// call between the real device's BeforePluginEvent and AfterPluginEvent; nothing without one.
void SendNativePluginRenderEvent(int eventId);
// Every plug-in's device-event function, in registration order.
void SendNativePluginDeviceEvent(int renderer, int eventType);
