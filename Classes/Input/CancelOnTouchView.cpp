/*
 * Lays a transparent view over the game's root view and runs a callback when a touch ends on it,
 * resizing itself and its subviews at each layout. Until the root view is loaded, the main
 * screen's size stands in.
 */
#include "Classes/Input/CancelOnTouchView.h"

#include "Classes/Views/ShellRootViewController.h"
#include "Classes/Views/ShellViews.h"

ShellRect GetRootViewBounds()
{
    if (ShellRootViewController* root = GetShellRootViewController(); root != nullptr && root->IsViewLoaded())
        return root->GetView()->GetBounds();
    const ShellSize screen = GetShellMainScreenPoints();
    return {0.0, 0.0, screen.width, screen.height};
}

CancelOnTouchView::CancelOnTouchView(std::function<void()> onTouch) : ShellView(GetRootViewBounds()), m_OnTouch(std::move(onTouch))
{
    SetName("cancel on touch view");
    SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
}

// Calls a local copy, since freeing the view destroys m_OnTouch while it would still be running.
void CancelOnTouchView::TouchEnded(const ShellTouch&, ShellPoint)
{
    // The block may free this view.
    if (const std::function<void()> onTouch = m_OnTouch)
        onTouch();
}

void CancelOnTouchView::OnVornaUpdateViewLayout()
{
    const ShellRect bounds = GetRootViewBounds();
    SetFrame(bounds);
    for (ShellView* subview : GetSubviews())
        subview->SetFrame(bounds);
}
