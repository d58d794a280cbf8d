// VornaEngine.UI.VerticalLayoutGroup: the linear group as a column.
#pragma once

#include "ScriptingAPI/UI/Layout/LinearLayoutGroup.h"

namespace VornaEngine::UI
{
class VerticalLayoutGroup : public LinearLayoutGroup
{
    VORNA_CLASS(VerticalLayoutGroup, LinearLayoutGroup)
public:
    void ComputeHorizontalInputs() override
    {
        // The child list is collected in this pass only; the other three reuse it, so this one has
        // to run before them in a rebuild.
        CollectLayoutChildren();
        ComputeAxisTotals(0, true);
    }
    void ComputeVerticalInputs() override { ComputeAxisTotals(1, true); }
    void ApplyHorizontalLayout() override { PlaceChildrenOnAxis(0, true); }
    void ApplyVerticalLayout() override { PlaceChildrenOnAxis(1, true); }
};
}
