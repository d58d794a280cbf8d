/*
 * Walks the vertices of a VertexHelper and copies each position's x and y into uv1, dropping z;
 * with no vertices it does nothing.
 */
#include "ScriptingAPI/UI/Graphics/PositionAsUV1.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/UIVertex.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"

namespace VornaEngine::UI
{
void PositionAsUV1::ModifyMesh(VertexHelper* vertices)
{
    if (vertices == nullptr)
        Managed::ThrowNullReference();
    UIVertex vertex{};
    for (int32_t i = 0; i < vertices->GetVertexCount(); ++i)
    {
        // The whole vertex is read, changed and written back, so its colour, first texture
        // coordinates and other attributes survive. The one local is refilled on each pass.
        vertices->ReadVertex(vertex, i);
        vertex.uv1 = Vector2{vertex.position.x, vertex.position.y};
        vertices->WriteVertex(vertex, i);
    }
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(PositionAsUV1, "VornaEngine.UI", "PositionAsUV1", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kPositionAsUV1Menu, 16);
    c.Method<static_cast<void (Self::*)(VertexHelper*)>(&Self::ModifyMesh)>("ModifyMesh").Override();
VORNA_CLASS_END
