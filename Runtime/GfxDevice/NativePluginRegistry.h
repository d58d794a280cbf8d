// The registry through which native plug-ins linked into the program look up engine
// interfaces by a 128-bit identifier, and the graphics interface the engine registers there:
// which renderer runs, and callbacks for the device's initialisation (0) and shutdown (1).
#pragma once

#include <cstdint>

struct NativePluginInterfaceId
{
    uint64_t first;
    uint64_t second;
};

// Handed to plug-ins; its two entries keep this order.
struct NativePluginRegistry
{
    // The interface registered for the identifier, or null.
    void* (*getInterface)(NativePluginInterfaceId id);
    // The first registration of an identifier stays; later ones are ignored.
    void (*registerInterface)(NativePluginInterfaceId id, void* pluginInterface);
};

NativePluginRegistry* GetNativePluginRegistry();

using NativePluginDeviceEventCallback = void (*)(int32_t eventType);

// Its three entries keep this order.
struct NativePluginGraphicsInterface
{
    // The renderer of the last device-initialisation event; 4 (none) before one.
    int32_t (*getRenderer)();
    void (*registerDeviceEventCallback)(NativePluginDeviceEventCallback callback);
    // Removes the first matching callback; the others keep their order.
    void (*unregisterDeviceEventCallback)(NativePluginDeviceEventCallback callback);
};

constexpr NativePluginInterfaceId kNativePluginGraphicsInterfaceId = {0x7CBA0A9CA4DDB544ull, 0x8C5AD4926EB17B11ull};
