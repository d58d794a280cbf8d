/*
 * Builds an outline by passing ShadeMesh the shadow offset in its four sign combinations: an
 * offset of (1, -1) yields (1, -1), (1, 1), (-1, -1) and (-1, 1).
 */
#include "ScriptingAPI/UI/Graphics/Outline.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"

namespace VornaEngine::UI
{
void Outline::ModifyMesh(VertexHelper* vertices)
{
    const float x = m_ShadeOffset.x, y = m_ShadeOffset.y;
    const Vector2 offsets[4] = {{x, y}, {x, -y}, {-x, y}, {-x, -y}};
    ShadeMesh(vertices, offsets, 4);
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(Outline, "VornaEngine.UI", "Outline", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kOutlineMenu, 15);
    // The cast is needed because the header's using declaration makes the Mesh overload visible
    // too.
    c.Method<static_cast<void (Self::*)(VertexHelper*)>(&Self::ModifyMesh)>("ModifyMesh").Override();
VORNA_CLASS_END
