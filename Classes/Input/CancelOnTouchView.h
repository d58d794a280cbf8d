// The clear overlay of a full-screen movie with cancel-on-touch: it covers the game's view,
// swallows every touch, and runs its block when a touch ends on it. It follows the game's view
// as that lays out.
#pragma once

#include <functional>

#include "Classes/Views/ShellView.h"

class CancelOnTouchView : public ShellView, public VornaViewLayoutListener
{
public:
    explicit CancelOnTouchView(std::function<void()> onTouch);

    void TouchEnded(const ShellTouch& touch, ShellPoint local) override;
    // It and each direct subview take the game view's bounds.
    void OnVornaUpdateViewLayout() override;

private:
    std::function<void()> m_OnTouch;
};

// The bounds of the application's root view (the game's), in points.
ShellRect GetRootViewBounds();
