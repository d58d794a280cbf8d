// VornaEngine.UI.AspectRatioFitter: keeps its own rect at a width-to-height ratio, deriving one
// side from the other or fitting inside or covering its parent (anchors stretched, centred on
// the pivot). It applies itself at once whenever something changes, outside the layout passes;
// a ratio of 0 or below, or NaN, leaves the rect as it is.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Events/UIComponentBase.h"
#include "ScriptingAPI/UI/LayoutDriverTracker.h"

namespace VornaEngine
{
class RectTransform;
}

namespace VornaEngine::UI
{
// Any other value does nothing.
enum class AspectFitMode : int32_t
{
    NoFit = 0,
    HeightFromWidth = 1,
    WidthFromHeight = 2,
    FitInsideParent = 3,
    CoverParent = 4,
};

class AspectRatioFitter : public UIComponentBase
{
    VORNA_CLASS(AspectRatioFitter, UIComponentBase)
public:
    void Construct();

    AspectFitMode GetAspectFit() const { return m_AspectFit; }
    void SetAspectFit(AspectFitMode value);
    float GetWidthToHeight() const { return m_WidthToHeight; }
    void SetWidthToHeight(float value);
    RectTransform* GetOwnRectTransform();

    void MarkFitDirty();
    void ApplyAspect();
    void ApplyHorizontalLayout() {}
    void ApplyVerticalLayout() {}
    Vector2 GetParentExtent();
    float SizeDeltaForExtent(float size, int32_t axis);

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    AspectFitMode m_AspectFit = AspectFitMode::NoFit;
    float m_WidthToHeight = 1.0f;
    Managed::Ref<RectTransform> m_Rect;
    LayoutDriverTracker m_DrivenTracker;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::AspectFitMode)
