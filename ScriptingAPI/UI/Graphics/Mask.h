// VornaEngine.UI.Mask: turns the graphic on its object into a stencil shape for the maskable
// elements below it. Nested masks use one stencil bit per level, eight at most: a mask's
// graphic renders with a variant that sets its bit where the bits of the masks above it are
// set, and its canvas renderer draws a pop variant after all descendants that restores them.
// Raycasts pass it only inside its rectangle.
#pragma once

#include "ScriptingAPI/UI/Events/UIComponentBase.h"

namespace VornaEngine
{
class Camera;
class Material;
class RectTransform;
struct Vector2;
}

namespace VornaEngine::UI
{
class GraphicElement;

class Mask : public UIComponentBase
{
    VORNA_CLASS(Mask, UIComponentBase)
public:
    // Depths 0 to 7: a mask with eight or more masks above it does not mask.
    static constexpr int32_t kMaxDepth = 8;

    void Construct();
    RectTransform* GetOwnRectTransform();
    bool GetMaskGraphicVisible() const { return m_MaskGraphicVisible; }
    void SetMaskGraphicVisible(bool value);
    GraphicElement* GetMaskGraphic();
    virtual bool IsMaskingActive();
    virtual Managed::Ref<Material> AdjustMaterial(Material* base);
    virtual bool AcceptsRaycastAt(Vector2 screenPoint, Camera* eventCamera);
    Material* GetMaskVariant() const { return m_MaskVariant.Get(); }
    Material* GetUnmaskVariant() const { return m_UnmaskVariant.Get(); }

    void OnEnable() override;
    void OnDisable() override;

    Managed::Ref<RectTransform> m_RectTransformCache;
    bool m_MaskGraphicVisible = true;
    Managed::Ref<GraphicElement> m_GraphicCache;
    Managed::Ref<Material> m_MaskVariant;
    Managed::Ref<Material> m_UnmaskVariant;
};
}
