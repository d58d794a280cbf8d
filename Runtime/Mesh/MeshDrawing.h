// How meshes reach the device: one sub-mesh with the shader pass the caller applied, a mesh
// with a matrix (DrawMeshNow), and draws without a mesh. The pass is given as its vertex input
// bindings, whose channel mask says which channels it reads.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"

class Mesh;
class Matrix4x4f;
struct MeshBuffers;

// Whether strip sub-meshes (instead of quad sub-meshes) draw through their triangle-list copy:
// true on devices that draw quads themselves.
bool GetStripCopyFlag();

// Sub-mesh min(s, count - 1) from a prepared record; nothing for a mesh without sub-meshes or
// an empty range.
void DrawMeshBuffersSubset(const MeshBuffers& buffers, const Mesh& mesh, const VertexInputBindings& pass, uint32_t subMesh);
void DrawMeshSubset(const VertexInputBindings& pass, Mesh& mesh, uint32_t subMesh);
// Sub-mesh -1 draws every sub-mesh in order. The device's world matrix is restored afterwards.
void DrawMeshWithMatrix(const VertexInputBindings& pass, Mesh& mesh, const Matrix4x4f& matrix, int32_t subMesh,
                        uint32_t transformType);
void DrawMeshNow(const VertexInputBindings& pass, Mesh& mesh, const Matrix4x4f& matrix, int32_t subMesh);

// Text and GUI meshes. Every device here draws them as sub-mesh 0 (the dynamic-buffer path
// belongs to device types this system has none of).
void DrawMeshForText(const VertexInputBindings& pass, Mesh& mesh);

namespace Graphics
{
void DrawProcedural(int32_t topology, int32_t vertexCount, int32_t instanceCount);
void DrawProceduralIndirect(int32_t topology, uint32_t bufferID, uint32_t argumentOffset);
}
