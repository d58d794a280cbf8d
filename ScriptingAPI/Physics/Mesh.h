// VornaEngine.Mesh: vertex channels and triangle lists a script builds. Channel setters take the
// whole managed array (its length, not a count) and hand it to the engine once; a null array
// passes as an empty one. A mesh without script access logs one error per call and changes
// nothing. (Mesh colliders take it too, hence its place here.)
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class Mesh : public Object
{
    VORNA_CLASS(Mesh, Object)
public:
    // The engine's channel numbers.
    enum Channel : int32_t
    {
        kChannelVertex = 0,
        kChannelNormal = 1,
        kChannelColor = 2,
        kChannelTexCoord0 = 3,
        kChannelTangent = 7,
    };

    void Construct();
    static void Internal_Create(Mesh* mesh);
    void Clear(bool keepVertexLayout);
    void ClearDefault() { Clear(true); }
    bool GetCanAccess();
    int32_t GetVertexCount();
    void RecalculateBounds();
    void MarkDynamic();

    void SetChannelArray0(System::Array* vertices) { WriteChannelDefault(kChannelVertex, 3, vertices); }
    void SetChannelArray1(System::Array* normals) { WriteChannelDefault(kChannelNormal, 3, normals); }
    void SetChannelArray2Packed(System::Array* colors) { SetSizedArrayForChannel(kChannelColor, 2, 1, colors, SafeArrayLength(colors)); }
    void SetChannelArray3(System::Array* uvs) { WriteChannelDefault(kChannelTexCoord0, 2, uvs); }
    void SetChannelArray7(System::Array* tangents) { WriteChannelDefault(kChannelTangent, 4, tangents); }
    void SetSizedArrayForChannel(int32_t channel, int32_t format, int32_t dimension, System::Array* array, int32_t count);
    void SetArrayForChannelImpl(int32_t channel, int32_t format, int32_t dimension, System::Array* array, int32_t count);
    // Three indices per triangle over the whole mesh.
    void SetTriangleArray(System::Array* triangles);
    void SetTrianglesImpl(int32_t subMesh, System::Array* triangles, int32_t count, bool calculateBounds);
    // An int array; empty (after the access error) for a mesh without script access.
    Managed::Ref<System::Array> GetAllTriangles();
    Managed::Ref<System::Array> GetTrianglesImpl(int32_t subMesh);
    void PrintErrorCantAccessMesh(int32_t channel);
    void PrintErrorCantAccessMeshForIndices();
    static int32_t SafeArrayLength(System::Array* array);

private:
    void WriteChannelDefault(int32_t channel, int32_t dimension, System::Array* array)
    {
        SetSizedArrayForChannel(channel, 0, dimension, array, SafeArrayLength(array));
    }
};
}
