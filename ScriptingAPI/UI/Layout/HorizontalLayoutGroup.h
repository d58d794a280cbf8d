// VornaEngine.UI.HorizontalLayoutGroup: the linear group as a row.
#pragma once

#include "ScriptingAPI/UI/Layout/LinearLayoutGroup.h"

namespace VornaEngine::UI
{
class HorizontalLayoutGroup : public LinearLayoutGroup
{
    VORNA_CLASS(HorizontalLayoutGroup, LinearLayoutGroup)
public:
    void ComputeHorizontalInputs() override
    {
        CollectLayoutChildren();
        ComputeAxisTotals(0, false);
    }
    void ComputeVerticalInputs() override { ComputeAxisTotals(1, false); }
    void ApplyHorizontalLayout() override { PlaceChildrenOnAxis(0, false); }
    void ApplyVerticalLayout() override { PlaceChildrenOnAxis(1, false); }
};
}
