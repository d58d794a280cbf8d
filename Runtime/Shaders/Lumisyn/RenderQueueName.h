// Render-queue names of a QUEUE tag: "Transparent+1" is 3001, "Geometry-10" 1990.
#pragma once

#include <cstdint>

namespace Lumisyn
{
enum : int32_t
{
    kRenderQueueBackground = 1000,
    kRenderQueueGeometry = 2000,
    kRenderQueueAlphaTest = 2450,
    kRenderQueueTransparent = 3000,
    kRenderQueueOverlay = 4000,
};
}

// Case-insensitive; a name may be followed by a signed decimal offset (leading blanks allowed,
// the rest ignored). False, leaving the value, when no name matches with its offset.
bool ParseRenderQueueName(const char* text, int32_t* value);
