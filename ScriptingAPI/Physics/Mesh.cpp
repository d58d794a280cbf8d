#include "ScriptingAPI/Physics/Mesh.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"

namespace VornaEngine
{
void Mesh::Construct()
{
    Internal_Create(this);
}

void Mesh::Internal_Create(Mesh* mesh)
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::Internal_Create(VornaEngine.Mesh)");
    s_Call(mesh);
}

void Mesh::Clear(bool keepVertexLayout)
{
    static Managed::InternalCall<void(Mesh*, bool)> s_Call("VornaEngine.Mesh::Clear(System.Boolean)");
    s_Call(this, keepVertexLayout);
}

bool Mesh::GetCanAccess()
{
    static Managed::InternalCall<bool(Mesh*)> s_Call("VornaEngine.Mesh::get_canAccess()");
    return s_Call(this);
}

int32_t Mesh::GetVertexCount()
{
    static Managed::InternalCall<int32_t(Mesh*)> s_Call("VornaEngine.Mesh::get_vertexCount()");
    return s_Call(this);
}

void Mesh::RecalculateBounds()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::RecalculateBounds()");
    s_Call(this);
}

void Mesh::MarkDynamic()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::MarkDynamic()");
    s_Call(this);
}

int32_t Mesh::SafeArrayLength(System::Array* array)
{
    return array != nullptr ? array->GetLength() : 0;
}

void Mesh::SetSizedArrayForChannel(int32_t channel, int32_t format, int32_t dimension, System::Array* array, int32_t count)
{
    if (GetCanAccess())
        SetArrayForChannelImpl(channel, format, dimension, array, count);
    else
        PrintErrorCantAccessMesh(channel);
}

void Mesh::SetArrayForChannelImpl(int32_t channel, int32_t format, int32_t dimension, System::Array* array, int32_t count)
{
    static Managed::InternalCall<void(Mesh*, int32_t, int32_t, int32_t, System::Array*, int32_t)> s_Call(
        "VornaEngine.Mesh::SetArrayForChannelImpl(VornaEngine.Mesh/InternalShaderChannel,VornaEngine.Mesh/InternalVertexChannelType,"
        "System.Int32,System.Array,System.Int32)");
    s_Call(this, channel, format, dimension, array, count);
}

void Mesh::SetTriangleArray(System::Array* triangles)
{
    if (!GetCanAccess())
    {
        PrintErrorCantAccessMeshForIndices();
        return;
    }
    SetTrianglesImpl(-1, triangles, SafeArrayLength(triangles), true);
}

void Mesh::SetTrianglesImpl(int32_t subMesh, System::Array* triangles, int32_t count, bool calculateBounds)
{
    static Managed::InternalCall<void(Mesh*, int32_t, System::Array*, int32_t, bool)> s_Call(
        "VornaEngine.Mesh::SetTrianglesImpl(System.Int32,System.Array,System.Int32,System.Boolean)");
    s_Call(this, subMesh, triangles, count, calculateBounds);
}

Managed::Ref<System::Array> Mesh::GetAllTriangles()
{
    if (GetCanAccess())
        return GetTrianglesImpl(-1);
    PrintErrorCantAccessMeshForIndices();
    return System::Array::NewOf<int32_t>(0);
}

Managed::Ref<System::Array> Mesh::GetTrianglesImpl(int32_t subMesh)
{
    static Managed::InternalCall<System::Array*(Mesh*, int32_t)> s_Call("VornaEngine.Mesh::GetTrianglesImpl(System.Int32)");
    return s_Call(this, subMesh);
}

void Mesh::PrintErrorCantAccessMesh(int32_t channel)
{
    static Managed::InternalCall<void(Mesh*, int32_t)> s_Call(
        "VornaEngine.Mesh::PrintErrorCantAccessMesh(VornaEngine.Mesh/InternalShaderChannel)");
    s_Call(this, channel);
}

void Mesh::PrintErrorCantAccessMeshForIndices()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::PrintErrorCantAccessMeshForIndices()");
    s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Mesh, "VornaEngine", "Mesh", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Internal_Create);
    VORNA_METHOD(Clear);
    VORNA_METHOD(ClearDefault);
    VORNA_NAMED_METHOD("get_canAccess", GetCanAccess);
    VORNA_NAMED_METHOD("get_vertexCount", GetVertexCount);
    VORNA_METHOD(RecalculateBounds);
    VORNA_METHOD(MarkDynamic);
    VORNA_METHOD(SetChannelArray0);
    VORNA_METHOD(SetChannelArray1);
    VORNA_METHOD(SetChannelArray2Packed);
    VORNA_METHOD(SetChannelArray3);
    VORNA_METHOD(SetChannelArray7);
    VORNA_METHOD(SetSizedArrayForChannel);
    VORNA_METHOD(SetArrayForChannelImpl);
    VORNA_METHOD(SetTriangleArray);
    VORNA_METHOD(SetTrianglesImpl);
    VORNA_METHOD(GetAllTriangles);
    VORNA_METHOD(GetTrianglesImpl);
    VORNA_METHOD(PrintErrorCantAccessMesh);
    VORNA_METHOD(PrintErrorCantAccessMeshForIndices);
    VORNA_METHOD(SafeArrayLength);
VORNA_CLASS_END
