// VornaEngine.LayoutDriverTracker: what the UI framework's layout components tell about the rect
// transform properties they drive (the driving component, the rect transform and a mask of the
// driven properties), and their reset. Only tools keep such a record; in the player every
// operation does nothing.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
class Object;
class RectTransform;

struct LayoutDriverTracker
{
    // Masks of driven properties.
    static constexpr int32_t kSizeX = 4096;
    static constexpr int32_t kSizeY = 8192;
    static constexpr int32_t kAnchors = 3840;
    static constexpr int32_t kAnchorsPositionAndSize = 16134;
    static constexpr int32_t kAnchorsPositionAndSizeX = 5378;
    static constexpr int32_t kAnchorsPositionAndSizeY = 10756;

    void Add(Object*, RectTransform*, int32_t) {}
    void Clear() {}
    void PauseTracking() {}
    void ResumeTracking() {}

    // Managed value types are not empty.
    int32_t m_Unused = 0;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::LayoutDriverTracker)
