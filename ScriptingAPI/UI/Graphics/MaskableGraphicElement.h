// VornaEngine.UI.MaskableGraphicElement: a graphic that stencil masks and rect clippers cut. It
// counts the active masks above it (lazily, after anything that may change the count) and
// renders with the shared stencil variant that tests for all of their bits; it registers with
// the rect clipper that clips it, takes its clip rectangle and culls itself outside it. The base
// of the image, raw image and text elements.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Events/GenericEvents.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"

namespace VornaEngine::UI
{
class RectMask2D;

// The new culled state.
class CullToggledEvent : public Events::PersistentEventOf<bool>
{
    VORNA_CLASS(CullToggledEvent, Events::PersistentEventOf<bool>)
};

class MaskableGraphicElement : public GraphicElement
{
    VORNA_CLASS(MaskableGraphicElement, GraphicElement)
public:
    // Nesting deeper than the stencil buffer's 8 bits gives every deeper element the same bits.
    static constexpr int32_t kStencilBits = 8;

    void Construct();

    CullToggledEvent* GetCullToggled() const { return m_CullToggled.Get(); }
    void SetCullToggled(CullToggledEvent* value) { m_CullToggled = value; }
    bool GetMaskingEnabled() const { return m_MaskingEnabled; }
    void SetMaskingEnabled(bool value);
    int32_t GetStencilDepth() const { return m_StencilDepth; }
    Material* GetStencilVariant() const { return m_StencilVariant.Get(); }
    RectMask2D* GetClipParent() const { return m_ClipParent.Get(); }

    virtual Managed::Ref<Material> AdjustMaterial(Material* base);
    virtual void CullAgainst(Rect clipRect, bool valid);
    virtual void ApplyClipRect(Rect clipRect, bool valid);
    virtual void SetCulled(bool cull);
    Rect GetRectInRootCanvas();
    virtual void ResolveClipParent();
    virtual void RefreshClipping() { ResolveClipParent(); }
    virtual void RefreshStencil();
    Managed::Ref<GameObject> GetTargetObject() { return GetGameObject(); }
    Managed::Ref<RectTransform> GetTargetRect() { return Managed::Ref<RectTransform>(GetOwnRectTransform()); }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;

    bool m_StencilDirty = true;
    Managed::Ref<Material> m_StencilVariant;
    Managed::Ref<RectMask2D> m_ClipParent;
    bool m_MaskingEnabled = true;
    Managed::Ref<CullToggledEvent> m_CullToggled;
    int32_t m_StencilDepth = 0;
    Managed::Ref<System::Array> m_CornerScratch;

private:
    bool HasMaskOnObject();
    void RefreshAfterHierarchyChange();
};
}
