/*
 * Turns requests for a mesh, a sub-mesh or bare vertices into draws on the current device, and
 * draws nothing when there is none. DrawMeshWithMatrix sets the world matrix and calls
 * DrawMeshSubset, which has the mesh prepare its buffers and passes them to DrawMeshBuffersSubset,
 * where the sub-mesh becomes a draw range. Text enters at DrawMeshSubset and leaves the world
 * matrix alone. The procedural calls bypass the mesh, go to the device's compute interface and
 * update the draw statistics themselves.
 */
#include "Runtime/Mesh/MeshDrawing.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Utilities/Logging.h"

bool GetStripCopyFlag()
{
    GfxDevice* device = CurrentGfxDevice();
    return device != nullptr && device->GetCapabilities().hasNativeQuads;
}

void DrawMeshBuffersSubset(const MeshBuffers& buffers, const Mesh& mesh, const VertexInputBindings& pass, uint32_t subMesh)
{
    const uint32_t count = mesh.GetSubMeshCount();
    GfxDevice* device = CurrentGfxDevice();
    // A mesh without sub-meshes has no range to draw.
    if (count == 0 || device == nullptr)
        return;
    // The zero test above must come first, since count - 1 would wrap around. Sub-mesh 7 of a mesh
    // with 3 draws sub-mesh 2.
    const SubMeshDrawRange range = mesh.GetSubMeshDrawRange(std::min(subMesh, count - 1), GetStripCopyFlag());
    // A sub-mesh without indices has a vertex count of 0, set by RecalculateSubMeshVertexRange.
    if (range.vertexCount == 0)
        return;
    device->DrawFromBuffers(buffers.indexBuffer, buffers.streams, int32_t(buffers.streamCount), &range, 1,
                            buffers.vertexDecl, pass);
}

void DrawMeshSubset(const VertexInputBindings& pass, Mesh& mesh, uint32_t subMesh)
{
    MeshBuffers buffers;
    if (mesh.PrepareForRendering(buffers, pass.channelMask) && buffers.indexBuffer != nullptr)
        DrawMeshBuffersSubset(buffers, mesh, pass, subMesh);
}

void DrawMeshWithMatrix(const VertexInputBindings& pass, Mesh& mesh, const Matrix4x4f& matrix, int32_t subMesh,
                        uint32_t transformType)
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    // Kept by value, because the next call changes the device's matrix.
    const Matrix4x4f saved = device->GetWorldMatrix();
    device->SetWorldMatrixWithTransformType(matrix, transformType);
    // Any negative number selects the whole mesh, not just -1.
    if (subMesh < 0)
    {
        for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
            DrawMeshSubset(pass, mesh, s);
    }
    else
        DrawMeshSubset(pass, mesh, uint32_t(subMesh));
    device->SetWorldMatrix(saved);
}

void DrawMeshNow(const VertexInputBindings& pass, Mesh& mesh, const Matrix4x4f& matrix, int32_t subMesh)
{
    DrawMeshWithMatrix(pass, mesh, matrix, subMesh, 1);
}

void DrawMeshForText(const VertexInputBindings& pass, Mesh& mesh)
{
    DrawMeshSubset(pass, mesh, 0);
}

namespace Graphics
{
void DrawProcedural(int32_t topology, int32_t vertexCount, int32_t instanceCount)
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    // A single instance needs no instancing support, so it passes on every device.
    if (instanceCount > 1 && !device->GetCapabilities().supportsInstancing)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    if (GfxDeviceCompute* compute = device->GetCompute())
        compute->DrawProceduralGeometry(GfxPrimitiveType(topology), vertexCount, instanceCount);
    GfxDeviceStatsCounters& stats = device->GetStats().Counters();
    // Both counters below grow by this product whatever the topology: 3 instances of 100 vertices
    // add 300 to each.
    const int32_t elements = instanceCount * vertexCount;
    ++stats.drawCalls;
    ++stats.batches;
    stats.drawPrimitives += elements;
    stats.drawVertices += elements;
}

void DrawProceduralIndirect(int32_t topology, uint32_t bufferID, uint32_t argumentOffset)
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    const DeviceCapabilities& caps = device->GetCapabilities();
    if (!caps.supportsInstancing || !caps.supportsComputeShaders)
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (bufferID == 0)
    {
        ErrorString("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    if (GfxDeviceCompute* compute = device->GetCompute())
        compute->DrawProceduralIndirectGeometry(GfxPrimitiveType(topology), bufferID, argumentOffset);
    GfxDeviceStatsCounters& stats = device->GetStats().Counters();
    // An indirect draw takes its vertex and instance counts from the argument buffer, which is not
    // read here, so each counter grows by one.
    ++stats.drawCalls;
    ++stats.batches;
    ++stats.drawPrimitives;
    ++stats.drawVertices;
}
}
