/*
 * Holds one table entry of node writers and per-job data functions per renderer type; registering
 * a type code again replaces its whole entry.
 */
#include "Runtime/Camera/Cameras/RendererScene/RendererTypeCallbacks.h"

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"

namespace
{
RendererTypeCallbacks s_RendererTypeCallbacks[kRendererTypeCount] = {};
}

void RegisterRendererTypeCallbacks(uint32_t typeCode, RendererNodeWriter mainThreadWriter, RendererNodeWriter jobWriter,
                                   RendererPerJobDataCreate create, RendererPerJobDataDestroy destroy)
{
    if (typeCode >= kRendererTypeCount)
        return;
    s_RendererTypeCallbacks[typeCode] = RendererTypeCallbacks{create, destroy, mainThreadWriter, jobWriter};
}

const RendererTypeCallbacks& GetRendererTypeCallbacks(uint32_t typeCode)
{
    // The modulo keeps any code inside the table: with 16 types, code 17 reads entry 1.
    return s_RendererTypeCallbacks[typeCode % kRendererTypeCount];
}
