// The engine record behind a managed VornaEngine.RectOffset: four integer insets.
#pragma once

#include <cstdint>

#include "Runtime/Math/Rect.h"

struct RectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    // The rectangle shrunk by the insets.
    Rectf Remove(const Rectf& r) const
    {
        // Insets of left 10, right 5, top 2 and bottom 3 turn (0, 0, 100, 50) into (10, 2, 85,
        // 45). Nothing is clamped: insets wider than the rectangle give a negative size.
        return Rectf(r.x + float(left), r.y + float(top), r.width - float(left + right), r.height - float(top + bottom));
    }

    bool operator==(const RectOffset& o) const { return left == o.left && right == o.right && top == o.top && bottom == o.bottom; }

    static const char* GetTypeString() { return "RectOffset"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // This order is the stored layout; sequential reads find the insets by position, so it
        // must stay.
        transfer.Transfer(left, "m_Left");
        transfer.Transfer(right, "m_Right");
        transfer.Transfer(top, "m_Top");
        transfer.Transfer(bottom, "m_Bottom");
    }
};
