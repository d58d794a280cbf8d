// VornaEngine.UI.LayoutElement: sizes set by hand for the layout of its object, winning over the
// sizes that groups, images and texts report (a higher priority), or the object taken out of its
// parent group's layout. A negative value says nothing, so a fresh element changes nothing; 0 is
// a real value.
#pragma once

#include <cstdint>

#include "ScriptingAPI/UI/Events/UIComponentBase.h"

namespace VornaEngine
{
class RectTransform;
}

namespace VornaEngine::UI
{
class LayoutElement : public UIComponentBase
{
    VORNA_CLASS(LayoutElement, UIComponentBase)
public:
    void Construct();

    bool GetExcludeFromLayout() const { return m_ExcludeFromLayout; }
    void SetExcludeFromLayout(bool value);
    float GetMinimumWidth() const { return m_MinimumWidth; }
    void SetMinimumWidth(float value);
    float GetMinimumHeight() const { return m_MinimumHeight; }
    void SetMinimumHeight(float value);
    float GetIdealWidth() const { return m_IdealWidth; }
    void SetIdealWidth(float value);
    float GetIdealHeight() const { return m_IdealHeight; }
    void SetIdealHeight(float value);
    float GetGrowWidth() const { return m_GrowWidth; }
    void SetGrowWidth(float value);
    float GetGrowHeight() const { return m_GrowHeight; }
    void SetGrowHeight(float value);
    int32_t GetSizePriority() const { return 1; }
    // The values are stored, not computed.
    void ComputeHorizontalInputs() {}
    void ComputeVerticalInputs() {}
    // Requests the layout that uses the element, while it operates.
    void MarkLayoutDirty();

    void OnEnable() override;
    void OnDisable() override;
    void OnBeforeTransformParentChanged() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;

    bool m_ExcludeFromLayout = false;
    float m_MinimumWidth = -1.0f;
    float m_MinimumHeight = -1.0f;
    float m_IdealWidth = -1.0f;
    float m_IdealHeight = -1.0f;
    float m_GrowWidth = -1.0f;
    float m_GrowHeight = -1.0f;

private:
    template<class T>
    void Store(T& field, T value);
};
}
