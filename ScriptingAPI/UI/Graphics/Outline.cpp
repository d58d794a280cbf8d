#include "ScriptingAPI/UI/Graphics/Outline.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/ListPoolCache.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"

namespace VornaEngine::UI
{
void Outline::ModifyMesh(VertexHelper* vertices)
{
    if (!IsOperating())
        return;
    if (vertices == nullptr)
        Managed::ThrowNullReference();
    ScopedList<UIVertex> list;
    vertices->ExportTriangleList(list.Get());
    const int32_t n = list->GetCount();
    if (list->GetCapacity() < 5 * n)
        list->Reserve(5 * n);
    const float x = m_ShadeOffset.x, y = m_ShadeOffset.y;
    const float passes[4][2] = {{x, y}, {x, -y}, {-x, y}, {-x, -y}};
    // Each pass shades the unchanged sources the previous one appended.
    for (int32_t pass = 0; pass < 4; ++pass)
        EmitShadowPass(list.Get(), Color32::FromColor(m_ShadeColor), pass * n, (pass + 1) * n, passes[pass][0], passes[pass][1]);
    vertices->ResetStreams();
    vertices->ReplaceFromTriangleList(list.Get());
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(Outline, "VornaEngine.UI", "Outline", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kOutlineMenu, 15);
    c.Method<static_cast<void (Self::*)(VertexHelper*)>(&Self::ModifyMesh)>("ModifyMesh").Override();
VORNA_CLASS_END
