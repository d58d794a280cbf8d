/*
 * Turns a mesh reference into the instance ID kept in the combine record, and registers the
 * record's fields and setters with the managed runtime.
 */
#include "ScriptingAPI/Graphics/CombineInstance.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Physics/Mesh.h"

namespace VornaEngine
{
void CombineInstance::SetMesh(Mesh* mesh)
{
    // The test must come first, since ReadInstanceId is called on the mesh itself; 0 therefore
    // stands for no mesh.
    m_MeshInstanceID = Object::OperatorBool(mesh) ? mesh->ReadInstanceId() : 0;
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::CombineInstance, "VornaEngine", "CombineInstance", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_MeshInstanceID);
    VORNA_FIELD(m_SubMeshIndex);
    VORNA_FIELD(m_Transform);
    VORNA_NAMED_METHOD("set_mesh", SetMesh);
    VORNA_NAMED_METHOD("set_subMeshIndex", SetSubMeshIndex);
    VORNA_NAMED_METHOD("set_transform", SetTransform);
VORNA_CLASS_END
