// VornaEngine.Mesh: the geometry asset as scripts see it. Channel arrays go in and out whole (a
// null or empty array removes a channel), lists pass their backing array with their count;
// indices per sub-mesh; bounds in local space. Before a channel or index access the mesh asks the
// engine whether scripts may read it and whether the sub-mesh exists: a refused read logs one
// error and answers an empty array, a refused write logs one error and changes nothing.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Bounds.h"

namespace System::Collections::Generic
{
template<class T>
class List;
}

namespace VornaEngine
{
struct Color32;
struct Vector2;
struct Vector3;
struct Vector4;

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
        kChannelUV3 = 5,
        kChannelUV4 = 6,
        kChannelTangents = 7,
    };
    // Element formats of a channel array: float components, or packed 8-bit colours.
    enum ChannelFormat : int32_t
    {
        kFormatFloat = 0,
        kFormatColor32 = 2,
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

    void Clear(bool keepVertexLayout = true);
    bool GetCanAccess();
    int32_t GetVertexCount();
    int32_t GetSubMeshCount();
    // A negative count is logged and ignored.
    void SetSubMeshCount(int32_t count);

    // Vector3 arrays.
    Managed::Ref<System::Array> GetVertices() { return ReadChannelDefault(kChannelVertices); }
    void SetVertices(System::Array* vertices) { WriteChannelDefault(kChannelVertices, vertices); }
    void SetVerticesList(System::Collections::Generic::List<Vector3>* vertices);
    Managed::Ref<System::Array> GetNormals() { return ReadChannelDefault(kChannelNormals); }
    void SetNormals(System::Array* normals) { WriteChannelDefault(kChannelNormals, normals); }
    void SetNormalsList(System::Collections::Generic::List<Vector3>* normals);
    // Vector4 arrays.
    Managed::Ref<System::Array> GetTangents() { return ReadChannelDefault(kChannelTangents); }
    void SetTangents(System::Array* tangents) { WriteChannelDefault(kChannelTangents, tangents); }
    void SetTangentsList(System::Collections::Generic::List<Vector4>* tangents);
    // Vector2 arrays of the first and second coordinate sets; lists of any set (0 to 3).
    Managed::Ref<System::Array> GetUV() { return ReadChannelDefault(kChannelUV); }
    void SetUV(System::Array* uvs) { WriteChannelDefault(kChannelUV, uvs); }
    Managed::Ref<System::Array> GetUV2() { return ReadChannelDefault(kChannelUV2); }
    void SetUV2(System::Array* uvs) { WriteChannelDefault(kChannelUV2, uvs); }
    // An index outside 0..3 logs an error and writes nothing.
    void SetUVList(int32_t index, System::Collections::Generic::List<Vector2>* uvs);
    // Color (floats) and Color32 (bytes) arrays.
    Managed::Ref<System::Array> GetColors() { return ReadChannelDefault(kChannelColors); }
    void SetColors(System::Array* colors) { WriteChannelDefault(kChannelColors, colors); }
    Managed::Ref<System::Array> GetColors32() { return ReadChannel(kChannelColors, kFormatColor32, 1); }
    void SetColors32(System::Array* colors) { WriteChannel(kChannelColors, kFormatColor32, 1, colors); }
    void SetColors32List(System::Collections::Generic::List<Color32>* colors);
    bool HasChannel(int32_t channel);

    // Int32 arrays: the triangles of every sub-mesh or of one, and a sub-mesh's indices. Only
    // 0 <= subMesh < subMeshCount passes the sub-mesh check; GetTriangles() reads them all.
    Managed::Ref<System::Array> GetTriangles();
    void SetTriangles(System::Array* triangles);
    Managed::Ref<System::Array> GetTrianglesOf(int32_t subMesh);
    void SetTrianglesOf(System::Array* triangles, int32_t subMesh, bool calculateBounds = true);
    void SetTrianglesList(System::Collections::Generic::List<int32_t>* triangles, int32_t subMesh, bool calculateBounds = true);
    Managed::Ref<System::Array> GetIndices(int32_t subMesh);
    void SetIndices(System::Array* indices, int32_t topology, int32_t subMesh, bool calculateBounds = true);

    Bounds GetBounds();
    void RecalculateBounds();
    // A hint that the mesh is rewritten often.
    void MarkDynamic();
    void RecalculateNormals();
    void Optimize();
    // `instances` is an array of CombineInstance.
    void CombineMeshes(System::Array* instances, bool mergeSubMeshes = true, bool useMatrices = true);

    // 3 for positions and normals, 4 for colours and tangents, 2 for coordinate sets; any other
    // channel raises ArgumentException.
    static int32_t DefaultDimensionForChannel(int32_t channel);
    // Coordinate set 0..3 to its channel; any other index raises ArgumentException.
    static int32_t UVIndexToChannel(int32_t index);

    static void SetArrayForChannelImpl(Mesh* mesh, int32_t channel, int32_t format, int32_t dimension, System::Array* values, int32_t count);
    static Managed::Ref<System::Array> GetAllocArrayFromChannelImpl(Mesh* mesh, int32_t channel, int32_t format, int32_t dimension);
    static Managed::Ref<System::Array> GetTrianglesImpl(Mesh* mesh, int32_t subMesh);
    static Managed::Ref<System::Array> GetIndicesImpl(Mesh* mesh, int32_t subMesh);
    static void SetTrianglesImpl(Mesh* mesh, int32_t subMesh, System::Array* triangles, int32_t count, bool calculateBounds);
    static void SetIndicesImpl(Mesh* mesh, int32_t subMesh, int32_t topology, System::Array* indices, int32_t count, bool calculateBounds);
    static Managed::Ref<System::Array> ExtractArrayFromList(System::Object* list);

private:
    static int32_t SafeArrayLength(const System::Array* array) { return array != nullptr ? array->GetLength() : 0; }

    void PrintErrorCantAccessMesh(int32_t channel);
    void PrintErrorCantAccessMeshForIndices();
    void PrintErrorBadSubmeshIndexTriangles();
    void PrintErrorBadSubmeshIndexIndices();

    Managed::Ref<System::Array> ReadChannel(int32_t channel, int32_t format, int32_t dimension);
    Managed::Ref<System::Array> ReadChannelDefault(int32_t channel) { return ReadChannel(channel, kFormatFloat, DefaultDimensionForChannel(channel)); }
    void SetSizedArrayForChannel(int32_t channel, int32_t format, int32_t dimension, System::Array* values, int32_t count);
    void WriteChannel(int32_t channel, int32_t format, int32_t dimension, System::Array* values)
    {
        SetSizedArrayForChannel(channel, format, dimension, values, SafeArrayLength(values));
    }
    void WriteChannelDefault(int32_t channel, System::Array* values) { WriteChannel(channel, kFormatFloat, DefaultDimensionForChannel(channel), values); }
    // The list's backing array with the list's count.
    template<class T>
    void WriteChannelList(int32_t channel, int32_t format, int32_t dimension, System::Collections::Generic::List<T>* list);
    bool CheckCanAccessSubMesh(int32_t subMesh, bool aboutTriangles);
};
}
