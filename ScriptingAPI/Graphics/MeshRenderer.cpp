#include "ScriptingAPI/Graphics/MeshRenderer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Physics/Mesh.h"

namespace VornaEngine
{
Managed::Ref<Mesh> MeshRenderer::GetAdditionalVertexStreams()
{
    static Managed::InternalCall<Mesh*(MeshRenderer*)> s_Call("VornaEngine.MeshRenderer::get_additionalVertexStreams()");
    return s_Call(this);
}

void MeshRenderer::SetAdditionalVertexStreams(Mesh* mesh)
{
    static Managed::InternalCall<void(MeshRenderer*, Mesh*)> s_Call(
        "VornaEngine.MeshRenderer::set_additionalVertexStreams(VornaEngine.Mesh)");
    s_Call(this, mesh);
}
}

VORNA_CLASS_BEGIN(VornaEngine::MeshRenderer, "VornaEngine", "MeshRenderer", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_additionalVertexStreams", GetAdditionalVertexStreams);
    VORNA_NAMED_METHOD("set_additionalVertexStreams", SetAdditionalVertexStreams);
VORNA_CLASS_END
