// VornaEngine.UI.MeshEffectBase: a component beside a graphic element that rewrites the graphic's
// freshly built geometry before it reaches the canvas renderer. Switching it on or off, or
// animating it, makes the graphic rebuild its geometry.
#pragma once

#include "ScriptingAPI/UI/Events/UIComponentBase.h"

namespace VornaEngine
{
class Mesh;
}

namespace VornaEngine::UI
{
class GraphicElement;
class VertexHelper;

class MeshEffectBase : public UIComponentBase
{
    VORNA_CLASS(MeshEffectBase, UIComponentBase)
public:
    // The graphic element on the object (looked up again once the cached one is gone); may be null.
    GraphicElement* GetAffectedGraphic();
    // Obsolete: the mesh through a vertex helper and back; the helper's streams are given back
    // also when the modification throws.
    virtual void ModifyMesh(Mesh* mesh);
    virtual void ModifyMesh(VertexHelper* vertices) = 0;

    void OnEnable() override { MarkGraphicGeometry(); }
    void OnDisable() override { MarkGraphicGeometry(); }
    void OnDidApplyAnimationProperties() override { MarkGraphicGeometry(); }

    Managed::Ref<GraphicElement> m_AffectedGraphic;

protected:
    void MarkGraphicGeometry();
};
}
