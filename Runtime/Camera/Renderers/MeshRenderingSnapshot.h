// What a mesh renderer's render node retains of its meshes: references to their thread-shared
// data, from which the node's draw callback builds its vertex streams and draw range without
// touching the live mesh. Placed in the node queue's linear memory and released by the node's
// clean-up.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Mesh;
class RenderNodeQueue;
class SharedGfxBuffer;
class SharedMeshData;
class SharedMeshRenderingData;
struct MeshBuffers;
struct RenderNode;
struct VertexInputBindings;

struct MeshRenderingSnapshot
{
    SharedMeshData* meshData;
    SharedMeshData* additionalMeshData;
    SharedMeshRenderingData* renderingData;
    SharedMeshRenderingData* additionalRenderingData;
    int32_t rendererInstanceID;
    // Deformed vertices standing in for stream 0, and last frame's (held, or null).
    SharedGfxBuffer* deformedBuffer;
    SharedGfxBuffer* previousDeformedBuffer;

    void Init(const Mesh& mesh, const Mesh* additionalStreams, int32_t instanceID, SharedGfxBuffer* deformed,
              SharedGfxBuffer* previousDeformed);
    void Release();

    // The streams of the retained data (see GetMeshVertexStreams).
    bool GetVertexStreams(uint32_t requiredChannels, MeshBuffers& buffers, bool append, bool usePreviousBuffer) const;
    // The streams and the range of sub-mesh min(subset, count - 1); false with no sub-mesh.
    bool GetVertexStreamsWithExtra(uint32_t requiredChannels, int32_t subset, MeshBuffers& buffers, DrawBuffersRange& range,
                                   bool append, bool usePreviousBuffer) const;
};

// The node's draw: the snapshot's streams for the pass and the sub-mesh's range, with the
// node's property sheet applied; the caller has set the node's world matrix.
void DrawMeshRendererNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t subMesh);
// The same with last frame's deformed vertices added as the previous-position stream.
void DrawMeshSnapshotNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t subMesh,
                          bool usePreviousBuffer);
// The node's clean-up: releases the snapshot's references.
void ReleaseMeshRendererNode(RenderNode* nodes, uint32_t nodeIndex);
