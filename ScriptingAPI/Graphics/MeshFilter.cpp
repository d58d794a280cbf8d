#include "ScriptingAPI/Graphics/MeshFilter.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Physics/Mesh.h"

namespace VornaEngine
{
Managed::Ref<Mesh> MeshFilter::GetSharedMesh()
{
    static Managed::InternalCall<Mesh*(MeshFilter*)> s_Call("VornaEngine.MeshFilter::get_sharedMesh()");
    return s_Call(this);
}

void MeshFilter::SetSharedMesh(Mesh* mesh)
{
    static Managed::InternalCall<void(MeshFilter*, Mesh*)> s_Call("VornaEngine.MeshFilter::set_sharedMesh(VornaEngine.Mesh)");
    s_Call(this, mesh);
}

Managed::Ref<Mesh> MeshFilter::GetMesh()
{
    static Managed::InternalCall<Mesh*(MeshFilter*)> s_Call("VornaEngine.MeshFilter::get_mesh()");
    return s_Call(this);
}

void MeshFilter::SetMesh(Mesh* mesh)
{
    static Managed::InternalCall<void(MeshFilter*, Mesh*)> s_Call("VornaEngine.MeshFilter::set_mesh(VornaEngine.Mesh)");
    s_Call(this, mesh);
}
}

VORNA_CLASS_BEGIN(VornaEngine::MeshFilter, "VornaEngine", "MeshFilter", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_sharedMesh", GetSharedMesh);
    VORNA_NAMED_METHOD("set_sharedMesh", SetSharedMesh);
    VORNA_NAMED_METHOD("get_mesh", GetMesh);
    VORNA_NAMED_METHOD("set_mesh", SetMesh);
VORNA_CLASS_END
