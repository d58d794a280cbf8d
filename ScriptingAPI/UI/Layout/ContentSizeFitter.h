// VornaEngine.UI.ContentSizeFitter: makes its own rect as large as its content asks, per axis,
// from the layout queries on the rect (a text or a group on the same object), whatever its
// anchors. It drives its rect inside the layout passes, so its rect is queued even without a
// group above it.
#pragma once

#include <cstdint>

#include "ScriptingAPI/UI/Events/UIComponentBase.h"
#include "ScriptingAPI/UI/LayoutDriverTracker.h"

namespace VornaEngine
{
class RectTransform;
}

namespace VornaEngine::UI
{
// Any other stored value acts as IdealSize.
enum class SizeFitMode : int32_t
{
    Free = 0,
    MinimumSize = 1,
    IdealSize = 2,
};

class ContentSizeFitter : public UIComponentBase
{
    VORNA_CLASS(ContentSizeFitter, UIComponentBase)
public:
    SizeFitMode GetWidthFit() const { return m_WidthFit; }
    void SetWidthFit(SizeFitMode value);
    SizeFitMode GetHeightFit() const { return m_HeightFit; }
    void SetHeightFit(SizeFitMode value);
    RectTransform* GetOwnRectTransform();

    void MarkLayoutDirty();
    void ApplyHorizontalLayout();
    void ApplyVerticalLayout() { FitAxis(1); }
    void FitAxis(int32_t axis);

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    SizeFitMode m_WidthFit = SizeFitMode::Free;
    SizeFitMode m_HeightFit = SizeFitMode::Free;
    Managed::Ref<RectTransform> m_Rect;
    LayoutDriverTracker m_DrivenTracker;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::SizeFitMode)
