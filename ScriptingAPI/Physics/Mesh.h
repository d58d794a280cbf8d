// VornaEngine.Mesh: the geometry asset as scripts see it. Channel arrays go in and out whole
// (a null or empty array removes a channel); indices per sub-mesh; bounds in local space. Every
// member reaches the engine's mesh through its internal calls.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Bounds.h"

namespace VornaEngine
{
class Mesh : public Object
{
    VORNA_CLASS(Mesh, Object)
public:
    // The vertex channels: position, normal, colour, four texture-coordinate sets, tangent.
    enum Channel : int32_t
    {
        kChannelVertices = 0,
        kChannelNormals = 1,
        kChannelColors = 2,
        kChannelUV = 3,
        kChannelUV2 = 4,
        kChannelTangents = 7,
    };
    // Index topologies of SetIndices.
    enum Topology : int32_t
    {
        kTopologyTriangles = 0,
        kTopologyTriangleStrip = 1,
    };

    // The managed constructor: makes the engine mesh behind this one.
    void Construct();
    // A new mesh, constructed.
    static Managed::Ref<Mesh> Create();
    static void Internal_Create(Mesh* mesh);

    int32_t GetVertexCount();
    int32_t GetSubMeshCount();
    // A negative count is logged and ignored.
    void SetSubMeshCount(int32_t count);

    // Vector3 arrays.
    Managed::Ref<System::Array> GetVertices() { return GetChannel(kChannelVertices, 3); }
    void SetVertices(System::Array* vertices) { SetChannel(kChannelVertices, 0, 3, vertices); }
    Managed::Ref<System::Array> GetNormals() { return GetChannel(kChannelNormals, 3); }
    void SetNormals(System::Array* normals) { SetChannel(kChannelNormals, 0, 3, normals); }
    // Vector4 arrays.
    Managed::Ref<System::Array> GetTangents() { return GetChannel(kChannelTangents, 4); }
    void SetTangents(System::Array* tangents) { SetChannel(kChannelTangents, 0, 4, tangents); }
    // Vector2 arrays of the first and second coordinate sets.
    Managed::Ref<System::Array> GetUV() { return GetChannel(kChannelUV, 2); }
    void SetUV(System::Array* uvs) { SetChannel(kChannelUV, 0, 2, uvs); }
    Managed::Ref<System::Array> GetUV2() { return GetChannel(kChannelUV2, 2); }
    void SetUV2(System::Array* uvs) { SetChannel(kChannelUV2, 0, 2, uvs); }
    // Color (floats) and Color32 (bytes) arrays.
    Managed::Ref<System::Array> GetColors() { return GetAllocArrayFromChannelImpl(this, kChannelColors, 0, 4); }
    void SetColors(System::Array* colors) { SetChannel(kChannelColors, 0, 4, colors); }
    Managed::Ref<System::Array> GetColors32() { return GetAllocArrayFromChannelImpl(this, kChannelColors, 1, 4); }
    void SetColors32(System::Array* colors) { SetChannel(kChannelColors, 1, 4, colors); }
    bool HasChannel(int32_t channel);

    // Int32 arrays: the triangles of every sub-mesh or of one, and a sub-mesh's indices.
    Managed::Ref<System::Array> GetTriangles() { return GetTrianglesImpl(this, -1); }
    void SetTriangles(System::Array* triangles) { SetTrianglesImpl(this, -1, triangles, Length(triangles), true); }
    Managed::Ref<System::Array> GetTrianglesOf(int32_t subMesh) { return GetTrianglesImpl(this, subMesh); }
    void SetTrianglesOf(System::Array* triangles, int32_t subMesh);
    Managed::Ref<System::Array> GetIndices(int32_t subMesh) { return GetIndicesImpl(this, subMesh); }
    void SetIndices(System::Array* indices, int32_t topology, int32_t subMesh);

    Bounds GetBounds();
    void RecalculateBounds();
    // A hint that the mesh is rewritten often.
    void MarkDynamic();
    void RecalculateNormals();
    void Optimize();
    void Clear();

    static void SetArrayForChannelImpl(Mesh* mesh, int32_t channel, int32_t format, int32_t dimension, System::Array* values, int32_t count);
    static Managed::Ref<System::Array> GetAllocArrayFromChannelImpl(Mesh* mesh, int32_t channel, int32_t format, int32_t dimension);
    static Managed::Ref<System::Array> GetTrianglesImpl(Mesh* mesh, int32_t subMesh);
    static Managed::Ref<System::Array> GetIndicesImpl(Mesh* mesh, int32_t subMesh);
    static void SetTrianglesImpl(Mesh* mesh, int32_t subMesh, System::Array* triangles, int32_t count, bool calculateBounds);
    static void SetIndicesImpl(Mesh* mesh, int32_t subMesh, int32_t topology, System::Array* indices, int32_t count, bool calculateBounds);

private:
    static int32_t Length(const System::Array* array) { return array != nullptr ? array->GetLength() : 0; }
    Managed::Ref<System::Array> GetChannel(int32_t channel, int32_t dimension) { return GetAllocArrayFromChannelImpl(this, channel, 0, dimension); }
    void SetChannel(int32_t channel, int32_t format, int32_t dimension, System::Array* values)
    {
        SetArrayForChannelImpl(this, channel, format, dimension, values, Length(values));
    }
};
}
