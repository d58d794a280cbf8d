// Touches meet the shell's views before the touch table: a touch that begins on a visible view
// that takes touches (the topmost of the topmost window) belongs to that view for its whole
// life, which hears each of its phases; any other touch is the main view's. The touch table
// then sees the main view's touches and those of views in its touch-mode sets (ignored, or
// located in the main view); touches of other views stay theirs alone. Main thread only.
#pragma once

#include <cstddef>

class ShellTouch;
class ShellView;

// Sends each touch's phase to its view and gathers the touches the table is to see into
// tableTouches / tableAll (each must hold touchCount / allCount entries); answers their counts.
void RouteShellViewTouches(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount,
                           ShellTouch** tableTouches, size_t& tableCount, ShellTouch** tableAll, size_t& tableAllCount);
// A view going away keeps no touches.
void ForgetShellViewTouches(const ShellView* view);
// The view a live touch belongs to; null for the main view's.
ShellView* GetShellTouchOwner(const ShellTouch* touch);
