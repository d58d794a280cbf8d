/*
 * Ties a geometry effect to the graphic on its object. The graphic is looked up on demand and told
 * to rebuild when the effect changes, while the Mesh overload wraps its argument in a VertexHelper
 * and passes it to the overload that subclasses implement.
 */
#include "ScriptingAPI/UI/Graphics/MeshEffectBase.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"

namespace VornaEngine::UI
{
GraphicElement* MeshEffectBase::GetAffectedGraphic()
{
    // The engine's comparison is used instead of a pointer test because a destroyed graphic equals
    // null while the reference still points at it.
    if (VornaEngine::Object::OperatorEquals(m_AffectedGraphic.Get(), nullptr))
        m_AffectedGraphic = GetComponent<GraphicElement>();
    return m_AffectedGraphic.Get();
}

void MeshEffectBase::MarkGraphicGeometry()
{
    if (GraphicElement* graphic = GetAffectedGraphic(); VornaEngine::Object::OperatorNotEquals(graphic, nullptr))
        graphic->MarkGeometryDirty();
}

void MeshEffectBase::ModifyMesh(Mesh* mesh)
{
    Managed::Ref<VertexHelper> vertices = Managed::New<VertexHelper>(mesh);
    // Destroyed at the end of the function, thus after FillMesh has read the streams. HasStreams
    // is asked first, since the modification may already have released them.
    struct GiveBack
    {
        VertexHelper& helper;
        ~GiveBack()
        {
            if (helper.HasStreams())
                helper.ReleaseStreams();
        }
    } giveBack{*vertices};
    ModifyMesh(vertices.Get());
    vertices->FillMesh(mesh);
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(MeshEffectBase, "VornaEngine.UI", "MeshEffectBase", GetUIAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_UI_IMPLEMENTS(IMeshModifier);
    VORNA_FIELD(m_AffectedGraphic);
    VORNA_NAMED_METHOD("get_affectedGraphic", GetAffectedGraphic);
    // Both overloads are registered under one name, so the cast picks the Mesh one.
    c.Method<static_cast<void (Self::*)(VornaEngine::Mesh*)>(&Self::ModifyMesh)>("ModifyMesh")
        .Virtual()
        .Attribute<System::ObsoleteAttribute>(Texts::kMeshModifierObsolete);
    c.AbstractMethod<void(VertexHelper*)>("ModifyMesh");
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(OnDidApplyAnimationProperties).Override();
VORNA_CLASS_END
