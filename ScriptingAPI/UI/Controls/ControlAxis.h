// What the slider and the scroll bar share about the axis they run along: the axis (0 for the
// rightward and leftward directions, 1 for upward and downward), whether the value grows towards
// the left or the bottom, which key moves change the value rather than navigate, and the layout
// swap and mirror of a change of direction.
#pragma once

#include <cstdint>

#include "ScriptingAPI/UI/Events/EventData.h"

namespace VornaEngine::UI
{
class Selectable;

inline int32_t AxisOfDirection(int32_t direction)
{
    return direction == 0 || direction == 1 ? 0 : 1;
}

inline bool IsReversedDirection(int32_t direction)
{
    return (direction | 2) == 3;
}

// True when the move changes the value (a move along the axis with no neighbour that way), with
// the sign of the change.
bool MoveChangesValue(Selectable& control, NavigationDirection direction, int32_t axis, bool reversed, float& sign);

// With all directions allowed, a control hides its neighbours along its own axis.
bool HidesNeighboursAlong(Selectable& control, int32_t axis, int32_t ownAxis);

// The control's own layout swapped when the axis changed and mirrored along the new axis when the
// reversal changed.
void FlipControlLayout(Selectable& control, int32_t oldAxis, bool oldReversed, int32_t newAxis, bool newReversed);
}
