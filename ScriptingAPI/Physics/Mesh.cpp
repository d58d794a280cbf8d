#include "ScriptingAPI/Physics/Mesh.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"

namespace VornaEngine
{
void Mesh::Construct()
{
    Internal_Create(this);
}

Managed::Ref<Mesh> Mesh::Create()
{
    Managed::Ref<Mesh> mesh = Managed::New<Mesh>();
    mesh->Construct();
    return mesh;
}

void Mesh::Internal_Create(Mesh* mesh)
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::Internal_Create(VornaEngine.Mesh)");
    s_Call(mesh);
}

int32_t Mesh::GetVertexCount()
{
    static Managed::InternalCall<int32_t(Mesh*)> s_Call("VornaEngine.Mesh::get_vertexCount()");
    return s_Call(this);
}

int32_t Mesh::GetSubMeshCount()
{
    static Managed::InternalCall<int32_t(Mesh*)> s_Call("VornaEngine.Mesh::get_subMeshCount()");
    return s_Call(this);
}

void Mesh::SetSubMeshCount(int32_t count)
{
    static Managed::InternalCall<void(Mesh*, int32_t)> s_Call("VornaEngine.Mesh::set_subMeshCount(System.Int32)");
    s_Call(this, count);
}

bool Mesh::HasChannel(int32_t channel)
{
    static Managed::InternalCall<bool(Mesh*, int32_t)> s_Call("VornaEngine.Mesh::HasChannel(System.Int32)");
    return s_Call(this, channel);
}

void Mesh::SetTrianglesOf(System::Array* triangles, int32_t subMesh)
{
    SetTrianglesImpl(this, subMesh, triangles, Length(triangles), true);
}

void Mesh::SetIndices(System::Array* indices, int32_t topology, int32_t subMesh)
{
    SetIndicesImpl(this, subMesh, topology, indices, Length(indices), true);
}

Bounds Mesh::GetBounds()
{
    static Managed::InternalCall<void(Mesh*, Bounds*)> s_Call("VornaEngine.Mesh::INTERNAL_get_bounds(VornaEngine.Bounds&)");
    Bounds bounds{};
    s_Call(this, &bounds);
    return bounds;
}

void Mesh::RecalculateBounds()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::RecalculateBounds()");
    s_Call(this);
}

void Mesh::RecalculateNormals()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::RecalculateNormals()");
    s_Call(this);
}

void Mesh::Optimize()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::Optimize()");
    s_Call(this);
}

void Mesh::MarkDynamic()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::MarkDynamic()");
    s_Call(this);
}

void Mesh::Clear()
{
    static Managed::InternalCall<void(Mesh*, bool)> s_Call("VornaEngine.Mesh::Clear(System.Boolean)");
    s_Call(this, true);
}

void Mesh::SetArrayForChannelImpl(Mesh* mesh, int32_t channel, int32_t format, int32_t dimension, System::Array* values, int32_t count)
{
    static Managed::InternalCall<void(Mesh*, int32_t, int32_t, int32_t, System::Array*, int32_t)> s_Call(
        "VornaEngine.Mesh::SetArrayForChannelImpl(System.Int32,System.Int32,System.Int32,System.Array,System.Int32)");
    s_Call(mesh, channel, format, dimension, values, count);
}

Managed::Ref<System::Array> Mesh::GetAllocArrayFromChannelImpl(Mesh* mesh, int32_t channel, int32_t format, int32_t dimension)
{
    static Managed::InternalCall<System::Array*(Mesh*, int32_t, int32_t, int32_t)> s_Call(
        "VornaEngine.Mesh::GetAllocArrayFromChannelImpl(System.Int32,System.Int32,System.Int32)");
    return s_Call(mesh, channel, format, dimension);
}

Managed::Ref<System::Array> Mesh::GetTrianglesImpl(Mesh* mesh, int32_t subMesh)
{
    static Managed::InternalCall<System::Array*(Mesh*, int32_t)> s_Call("VornaEngine.Mesh::GetTrianglesImpl(System.Int32)");
    return s_Call(mesh, subMesh);
}

Managed::Ref<System::Array> Mesh::GetIndicesImpl(Mesh* mesh, int32_t subMesh)
{
    static Managed::InternalCall<System::Array*(Mesh*, int32_t)> s_Call("VornaEngine.Mesh::GetIndicesImpl(System.Int32)");
    return s_Call(mesh, subMesh);
}

void Mesh::SetTrianglesImpl(Mesh* mesh, int32_t subMesh, System::Array* triangles, int32_t count, bool calculateBounds)
{
    static Managed::InternalCall<void(Mesh*, int32_t, System::Array*, int32_t, bool)> s_Call(
        "VornaEngine.Mesh::SetTrianglesImpl(System.Int32,System.Array,System.Int32,System.Boolean)");
    s_Call(mesh, subMesh, triangles, count, calculateBounds);
}

void Mesh::SetIndicesImpl(Mesh* mesh, int32_t subMesh, int32_t topology, System::Array* indices, int32_t count, bool calculateBounds)
{
    static Managed::InternalCall<void(Mesh*, int32_t, int32_t, System::Array*, int32_t, bool)> s_Call(
        "VornaEngine.Mesh::SetIndicesImpl(System.Int32,System.Int32,System.Array,System.Int32,System.Boolean)");
    s_Call(mesh, subMesh, topology, indices, count, calculateBounds);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Mesh, "VornaEngine", "Mesh", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_vertexCount", GetVertexCount);
    VORNA_NAMED_METHOD("get_subMeshCount", GetSubMeshCount);
    VORNA_NAMED_METHOD("set_subMeshCount", SetSubMeshCount);
    VORNA_NAMED_METHOD("get_vertices", GetVertices);
    VORNA_NAMED_METHOD("set_vertices", SetVertices);
    VORNA_NAMED_METHOD("get_normals", GetNormals);
    VORNA_NAMED_METHOD("set_normals", SetNormals);
    VORNA_NAMED_METHOD("get_tangents", GetTangents);
    VORNA_NAMED_METHOD("set_tangents", SetTangents);
    VORNA_NAMED_METHOD("get_uv", GetUV);
    VORNA_NAMED_METHOD("set_uv", SetUV);
    VORNA_NAMED_METHOD("get_uv2", GetUV2);
    VORNA_NAMED_METHOD("set_uv2", SetUV2);
    VORNA_NAMED_METHOD("get_colors", GetColors);
    VORNA_NAMED_METHOD("set_colors", SetColors);
    VORNA_NAMED_METHOD("get_colors32", GetColors32);
    VORNA_NAMED_METHOD("set_colors32", SetColors32);
    VORNA_NAMED_METHOD("get_triangles", GetTriangles);
    VORNA_NAMED_METHOD("set_triangles", SetTriangles);
    VORNA_NAMED_METHOD("GetTriangles", GetTrianglesOf);
    VORNA_NAMED_METHOD("SetTriangles", SetTrianglesOf);
    VORNA_METHOD(GetIndices);
    VORNA_METHOD(SetIndices);
    VORNA_NAMED_METHOD("get_bounds", GetBounds);
    VORNA_METHOD(RecalculateBounds);
    VORNA_METHOD(MarkDynamic);
    VORNA_METHOD(RecalculateNormals);
    VORNA_METHOD(Optimize);
    VORNA_METHOD(Clear);
VORNA_CLASS_END
