// The vertex streams a draw binds, gathered from a mesh's thread-shared data rather than the
// mesh itself, so render-node callbacks can build them from what their node retains: the
// mesh's streams, a deformed buffer standing in for stream 0, a second mesh's streams after
// them and last frame's deformed positions read through the normal channel.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class SharedMeshData;
class SharedMeshRenderingData;
struct MeshBuffers;

struct MeshStreamSources
{
    const SharedMeshData* meshData = nullptr;
    const SharedMeshRenderingData* renderingData = nullptr;
    const SharedMeshData* additionalMeshData = nullptr;
    const SharedMeshRenderingData* additionalRenderingData = nullptr;
    GfxBuffer* deformedBuffer = nullptr;
    GfxBuffer* previousDeformedBuffer = nullptr;
};

// False, with the record cleared, when there is no device, no vertex format or no vertex;
// otherwise true when the record has an index buffer or a stream. Appending keeps the record's
// index buffer, streams and declaration and only adds streams.
bool GetMeshVertexStreams(const MeshStreamSources& sources, uint32_t requiredChannels, MeshBuffers& buffers, bool append,
                          bool usePreviousBuffer);
