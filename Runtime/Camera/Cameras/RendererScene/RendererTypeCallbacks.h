// The per-type node writers the render node queue uses: one entry per renderer type code, filled
// by the renderer classes' initialisers, empty at start-up.
#pragma once

#include <cstdint>

struct RenderNodeQueueChunk;

using RendererNodeWriter = void (*)(RenderNodeQueueChunk& chunk);
using RendererPerJobDataCreate = void* (*)();
using RendererPerJobDataDestroy = void (*)(void* data);

struct RendererTypeCallbacks
{
    RendererPerJobDataCreate createPerJobData;
    RendererPerJobDataDestroy destroyPerJobData;
    RendererNodeWriter mainThreadWriter;
    RendererNodeWriter jobWriter;
};

// Codes outside 0..15 are ignored; a type registers both writers or neither.
void RegisterRendererTypeCallbacks(uint32_t typeCode, RendererNodeWriter mainThreadWriter, RendererNodeWriter jobWriter,
                                   RendererPerJobDataCreate create, RendererPerJobDataDestroy destroy);
const RendererTypeCallbacks& GetRendererTypeCallbacks(uint32_t typeCode);
