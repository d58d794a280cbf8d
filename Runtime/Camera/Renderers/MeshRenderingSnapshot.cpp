/*
 * Holds references to a mesh's shared data for the life of a render node and draws from them. Init
 * takes the references when the node is written, the draw callbacks turn them into vertex streams
 * and one draw range, and the node's clean-up gives them back through Release. Between those calls
 * the live mesh is not consulted, so the draw depends on what was retained. Plain and skinned
 * renderers share this path; the skinned ones add deformed buffers that replace the mesh's own
 * first stream.
 */
#include "Runtime/Camera/Renderers/MeshRenderingSnapshot.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshVertexStreams.h"
#include "Runtime/Mesh/SharedGfxBuffer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace meshrenderingsnapshot
{
// Null is normal here: a plain mesh renderer passes no deformed buffers, and a skinned one may
// have no previous buffer yet.
void RetainBuffer(SharedGfxBuffer* buffer)
{
    if (buffer != nullptr)
        buffer->AddRef();
}

void ReleaseShared(ThreadSharedObject* object, MemoryLabel label)
{
    if (object != nullptr)
        object->Release(label);
}

GfxBuffer* DeviceBufferOf(const SharedGfxBuffer* buffer)
{
    return buffer != nullptr ? buffer->GetBuffer() : nullptr;
}
} // namespace meshrenderingsnapshot

// Assigns every field without reading the old values, because the snapshot sits in raw page memory
// that no constructor has run on. Calling it again without Release in between would lose the
// references held.
void MeshRenderingSnapshot::Init(const Mesh& mesh, const Mesh* additionalStreams, int32_t instanceID, SharedGfxBuffer* deformed,
                                 SharedGfxBuffer* previousDeformed)
{
    meshData = mesh.RetainSharedMeshData();
    renderingData = mesh.RetainSharedMeshRenderingData();
    additionalMeshData = additionalStreams != nullptr ? additionalStreams->RetainSharedMeshData() : nullptr;
    additionalRenderingData = additionalStreams != nullptr ? additionalStreams->RetainSharedMeshRenderingData() : nullptr;
    rendererInstanceID = instanceID;
    deformedBuffer = deformed;
    previousDeformedBuffer = previousDeformed;
    meshrenderingsnapshot::RetainBuffer(deformed);
    meshrenderingsnapshot::RetainBuffer(previousDeformed);
}

// Resetting the fields afterwards makes a second call harmless, since the null pointers are
// skipped. The memory itself belongs to the node pages and is not freed here.
void MeshRenderingSnapshot::Release()
{
    meshrenderingsnapshot::ReleaseShared(meshData, kMemVertexData);
    meshrenderingsnapshot::ReleaseShared(additionalMeshData, kMemVertexData);
    meshrenderingsnapshot::ReleaseShared(renderingData, kMemVertexData);
    meshrenderingsnapshot::ReleaseShared(additionalRenderingData, kMemVertexData);
    meshrenderingsnapshot::ReleaseShared(deformedBuffer, kMemGeometry);
    meshrenderingsnapshot::ReleaseShared(previousDeformedBuffer, kMemGeometry);
    *this = MeshRenderingSnapshot{};
}

// Gathers the retained pointers in the form the shared stream builder takes; the buffer wrappers
// are replaced by their device buffers, or null.
bool MeshRenderingSnapshot::GetVertexStreams(uint32_t requiredChannels, MeshBuffers& buffers, bool append, bool usePreviousBuffer) const
{
    MeshStreamSources sources;
    sources.meshData = meshData;
    sources.renderingData = renderingData;
    sources.additionalMeshData = additionalMeshData;
    sources.additionalRenderingData = additionalRenderingData;
    sources.deformedBuffer = meshrenderingsnapshot::DeviceBufferOf(deformedBuffer);
    sources.previousDeformedBuffer = meshrenderingsnapshot::DeviceBufferOf(previousDeformedBuffer);
    return GetMeshVertexStreams(sources, requiredChannels, buffers, append, usePreviousBuffer);
}

bool MeshRenderingSnapshot::GetVertexStreamsWithExtra(uint32_t requiredChannels, int32_t subset, MeshBuffers& buffers,
                                                      DrawBuffersRange& range, bool append, bool usePreviousBuffer) const
{
    if (!GetVertexStreams(requiredChannels, buffers, append, usePreviousBuffer))
        return false;
    // A mesh with vertices but no sub-mesh record has no range to draw.
    const uint32_t count = uint32_t(meshData->m_SubMeshes.size());
    if (count == 0)
        return false;
    // Negative values are raised to 0 before the unsigned cast, or -1 would turn into the last
    // sub-mesh. With 3 sub-meshes, -1 gives 0, 1 stays 1 and 5 gives 2.
    const uint32_t subMesh = std::min(uint32_t(std::max(subset, 0)), count - 1);
    range = BuildSubMeshDrawRange(meshData->m_SubMeshes[subMesh], GetStripCopyFlag());
    return true;
}

void DrawMeshRendererNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t subMesh)
{
    DrawMeshSnapshotNode(queue, nodeIndex, pass, subMesh, false);
}

void DrawMeshSnapshotNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t subMesh,
                          bool usePreviousBuffer)
{
    const RenderNode& node = queue.GetNode(nodeIndex);
    const auto* snapshot = static_cast<const MeshRenderingSnapshot*>(node.rendererData);
    GfxDevice* device = CurrentGfxDevice();
    // A node whose snapshot could not be allocated has null renderer data, so there is nothing to
    // draw.
    if (snapshot == nullptr || device == nullptr)
        return;
    MeshBuffers buffers;
    DrawBuffersRange range = {};
    if (!snapshot->GetVertexStreamsWithExtra(pass.channelMask, subMesh, buffers, range, false, usePreviousBuffer) || buffers.indexBuffer == nullptr ||
        range.vertexCount == 0)
        return;
    // Applied after the early returns, so a skipped draw leaves the device's properties untouched.
    if (node.customProperties != nullptr)
        device->ApplyPropertySheetShared(*node.customProperties);
    device->DrawFromBuffers(buffers.indexBuffer, buffers.streams, int32_t(buffers.streamCount), &range, 1, buffers.vertexDecl, pass);
}

// Gives back references only if the node has a snapshot.
void ReleaseMeshRendererNode(RenderNode* nodes, uint32_t nodeIndex)
{
    if (auto* snapshot = static_cast<MeshRenderingSnapshot*>(nodes[nodeIndex].rendererData))
        snapshot->Release();
}
