// The light pre-pass path: a base pass writes the normals and specular data of every object with
// a PREPASSBASE pass into one texture (and the stencil bits of the light pass), the lights add up
// in a light buffer read from it and the depth buffer, and a final pass draws those objects again
// with their PREPASSFINAL pass reading the buffer. Objects without the passes are left over for
// the forward loop. Everything draws on the calling thread.
#pragma once

#include "Runtime/Camera/RenderLoops/DeferredPathCommon.h"
#include "Runtime/Camera/RenderLoops/RenderSortRecord.h"
#include "Runtime/Utilities/dynamic_array.h"

class RenderLoopContext;
struct CameraCullingResult;

// Sorts the records in place; leftovers get the records the path does not draw.
void RenderLegacyDeferredLighting(RenderLoopContext& context, dynamic_array<RenderSortRecord>& records,
                                  dynamic_array<RenderSortRecord>& leftovers, const CameraCullingResult& result,
                                  DeferredPathOutputs& outputs);
