// A layout group whose content keeps its natural size inside a smaller rectangle, making room
// for scroll bars (VornaEngine.GUIScrollGroup).
#pragma once

#include "ScriptingAPI/GUI/GUILayoutGroup.h"

namespace VornaEngine
{
class GUILayoutScrollGroup : public GUILayoutGroup
{
    VORNA_CLASS(GUILayoutScrollGroup, GUILayoutGroup)
public:
    void Construct();

    void ComputeWidths() override;
    void ComputeHeights() override;
    void PlaceHorizontally(float x, float width) override;
    void PlaceVertically(float y, float height) override;

    float m_CalcMinWidth;
    float m_CalcMaxWidth;
    float m_CalcMinHeight;
    float m_CalcMaxHeight;
    float m_ClientWidth;
    float m_ClientHeight;
    bool m_AllowHorizontalScroll;
    bool m_AllowVerticalScroll;
    bool m_NeedsHorizontalScrollbar;
    bool m_NeedsVerticalScrollbar;
    Managed::Ref<GUIStyle> m_HorizontalScrollbar;
    Managed::Ref<GUIStyle> m_VerticalScrollbar;
};
}
