// The nine widget pivots, row by row from the top; the widget names them UIWidget::Pivot.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

enum class UIWidgetPivot : int32_t
{
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

VORNA_DECLARE_VALUE_TYPE(UIWidgetPivot)
