// The device back ends of the program. Each back end is a module of its own that registers here
// from a static initialiser, and the start-up makes its devices only through this table, so no
// code above the device includes a back end's header. A program links a back end to have it
// (every program that links the device links the build's back ends; cmake/VornaLayers.cmake).
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

struct GfxDeviceBackend
{
    const char* name;
    // Whether the back end draws for the renderer.
    bool (*supports)(GfxDeviceRenderer renderer);
    // A new device of the renderer (label GfxDevice), or null when its API cannot start.
    GfxDevice* (*create)(GfxDeviceRenderer renderer);
};

// Adds the back end; false (nothing added) when the table is full or the entry lacks a function.
// Called from static initialisers, before the engine's log exists.
bool RegisterGfxDeviceBackend(const GfxDeviceBackend& backend);
// The first registered back end that supports the renderer, or null.
const GfxDeviceBackend* FindGfxDeviceBackend(GfxDeviceRenderer renderer);
