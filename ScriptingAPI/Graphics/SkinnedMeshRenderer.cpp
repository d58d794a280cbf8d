/*
 * Connects the managed `sharedMesh` property to the engine with one getter and one setter. Each
 * passes the renderer as the first argument of a call object that is built once from the managed
 * signature, and the registration block maps the pair to get_sharedMesh and set_sharedMesh.
 */
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Physics/Mesh.h"

namespace VornaEngine
{
Managed::Ref<Mesh> SkinnedMeshRenderer::GetSharedMesh()
{
    static Managed::InternalCall<Mesh*(SkinnedMeshRenderer*)> s_Call("VornaEngine.SkinnedMeshRenderer::get_sharedMesh()");
    return s_Call(this);
}

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh)
{
    static Managed::InternalCall<void(SkinnedMeshRenderer*, Mesh*)> s_Call(
        "VornaEngine.SkinnedMeshRenderer::set_sharedMesh(VornaEngine.Mesh)");
    s_Call(this, mesh);
}
}

VORNA_CLASS_BEGIN(VornaEngine::SkinnedMeshRenderer, "VornaEngine", "SkinnedMeshRenderer", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_sharedMesh", GetSharedMesh);
    VORNA_NAMED_METHOD("set_sharedMesh", SetSharedMesh);
VORNA_CLASS_END
