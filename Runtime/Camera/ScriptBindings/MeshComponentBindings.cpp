// The mesh components' internal calls: the filter's own and shared mesh, the renderer's
// additional-streams mesh and the skinned renderer's shared mesh. Receivers are unwrapped first
// (null or destroyed raises NullReferenceException without text); mesh arguments are read
// null-safely.
#include "Runtime/Camera/ScriptBindings/MeshComponentBindings.h"

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace MeshComponentBindings
{
// A null or destroyed mesh argument is no mesh.
Mesh* MeshArgument(ScriptingObjectPtr mesh)
{
    // A null wrapper counts as ID 0, and ID 0 yields nullptr without a PPtr lookup. Any other ID
    // is resolved by PPtr, so the setters receive a native pointer or nullptr.
    const int32_t instanceID = mesh != nullptr ? GetInstanceIDFromScriptingObject(mesh) : 0;
    return instanceID != 0 ? PPtr<Mesh>(instanceID).Get() : nullptr;
}

// Maps a missing native object to a null reference, so a getter on a component without a mesh
// returns null and no wrapper is requested for it.
ScriptingObjectPtr Wrapper(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}
} // namespace MeshComponentBindings

namespace MeshFilterBindings
{
// Reads the filter's own mesh through GetMesh, while get_sharedMesh goes through GetSharedMesh;
// the two calls are not interchangeable.
ScriptingObjectPtr get_mesh(ScriptingObjectPtr self)
{
    return MeshComponentBindings::Wrapper(GetNativeObjectOrThrow<MeshFilter>(self)->GetMesh());
}
void set_mesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    GetNativeObjectOrThrow<MeshFilter>(self)->SetMesh(MeshComponentBindings::MeshArgument(mesh));
}
ScriptingObjectPtr get_sharedMesh(ScriptingObjectPtr self)
{
    return MeshComponentBindings::Wrapper(GetNativeObjectOrThrow<MeshFilter>(self)->GetSharedMesh());
}
void set_sharedMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    MeshFilter& filter = *GetNativeObjectOrThrow<MeshFilter>(self);
    // Hands over the instance ID itself, whereas set_mesh resolves its argument to a Mesh pointer
    // first. A null argument becomes ID 0, which stands for no mesh.
    filter.SetSharedMesh(mesh != nullptr ? GetInstanceIDFromScriptingObject(mesh) : 0);
}
} // namespace MeshFilterBindings

namespace MeshRendererBindings
{
ScriptingObjectPtr get_additionalVertexStreams(ScriptingObjectPtr self)
{
    return MeshComponentBindings::Wrapper(GetNativeObjectOrThrow<MeshRenderer>(self)->GetAdditionalVertexStreams());
}
void set_additionalVertexStreams(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    // The setter takes a resolved object, so a null or destroyed argument arrives as nullptr.
    GetNativeObjectOrThrow<MeshRenderer>(self)->SetAdditionalVertexStreamsObject(MeshComponentBindings::MeshArgument(mesh));
}
} // namespace MeshRendererBindings

namespace SkinnedMeshRendererBindings
{
// Here the shared mesh is what GetMesh returns; unlike the mesh filter, the skinned renderer has
// no second pair of calls for a mesh of its own.
ScriptingObjectPtr get_sharedMesh(ScriptingObjectPtr self)
{
    return MeshComponentBindings::Wrapper(GetNativeObjectOrThrow<SkinnedMeshRenderer>(self)->GetMesh());
}
void set_sharedMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    GetNativeObjectOrThrow<SkinnedMeshRenderer>(self)->SetSharedMesh(MeshComponentBindings::MeshArgument(mesh));
}
} // namespace SkinnedMeshRendererBindings

// Class serves twice: as text in the script name and, pasted to "Bindings", as the namespace of
// the function. MESH_COMPONENT_BINDING(MeshFilter, get_mesh) registers
// "VornaEngine.MeshFilter::get_mesh" with MeshFilterBindings::get_mesh. A further class therefore
// needs a namespace named by the same pattern, which also keeps the two get_sharedMesh functions
// apart.
#define MESH_COMPONENT_BINDING(Class, name) \
    RegisterInternalCall("VornaEngine." #Class "::" #name, reinterpret_cast<const void*>(&Class##Bindings::name))

void RegisterMeshFilterBindings()
{
    MESH_COMPONENT_BINDING(MeshFilter, get_mesh);
    MESH_COMPONENT_BINDING(MeshFilter, set_mesh);
    MESH_COMPONENT_BINDING(MeshFilter, get_sharedMesh);
    MESH_COMPONENT_BINDING(MeshFilter, set_sharedMesh);
}

void RegisterMeshRendererBindings()
{
    MESH_COMPONENT_BINDING(MeshRenderer, get_additionalVertexStreams);
    MESH_COMPONENT_BINDING(MeshRenderer, set_additionalVertexStreams);
}

void RegisterSkinnedMeshRendererBindings()
{
    MESH_COMPONENT_BINDING(SkinnedMeshRenderer, get_sharedMesh);
    MESH_COMPONENT_BINDING(SkinnedMeshRenderer, set_sharedMesh);
}

#undef MESH_COMPONENT_BINDING
