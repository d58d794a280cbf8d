// UIGrid: the orders the toolkit's layouts sort children by: by object name in the culture's
// order, by local x ascending, and by local y descending (the topmost first).
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/UI/UIWidgetContainer.h"

class UIGrid : public UIWidgetContainer
{
    VORNA_CLASS(UIGrid, UIWidgetContainer)
public:
    static int32_t CompareByName(VornaEngine::Transform* a, VornaEngine::Transform* b);
    static int32_t CompareByX(VornaEngine::Transform* a, VornaEngine::Transform* b);
    static int32_t CompareByY(VornaEngine::Transform* a, VornaEngine::Transform* b);
};
