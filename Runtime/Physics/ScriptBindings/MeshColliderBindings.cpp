/*
 * Lets scripts read and replace a mesh collider's mesh, passing it between the two sides as a
 * managed wrapper or an instance ID.
 */
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/ScriptBindings/PhysicsBindingSupport.h"
#include "Runtime/Physics/ScriptBindings/PhysicsScriptBindings.h"

namespace MeshColliderBindings
{
ScriptingObjectPtr get_sharedMesh(ScriptingObjectPtr self)
{
    // The reference is resolved to a pointer first; if that is null, the script gets null.
    Mesh* mesh = PPtr<Mesh>(PhysicsBindingSelf<MeshCollider>(self).GetMesh());
    return PhysicsBindingWrapper(mesh);
}
// Null (or a destroyed mesh) clears the mesh.
void set_sharedMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    MeshCollider& collider = PhysicsBindingSelf<MeshCollider>(self);
    collider.SetMesh(PPtr<Mesh>(PhysicsBindingInstanceID(mesh)));
}
}

void RegisterMeshColliderBindings()
{
    using namespace MeshColliderBindings;
    PHYSICS_REGISTER_CALL(MeshCollider, get_sharedMesh);
    PHYSICS_REGISTER_CALL(MeshCollider, set_sharedMesh);
}
