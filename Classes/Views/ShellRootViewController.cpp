/*
 * Builds the game's view at screen size on first use and turns the controller's view events into
 * notifications. A layout goes from GameView to its direct subviews that listen, then to the
 * controller, which posts it. The controller owns the view, and the view refers back to the
 * controller.
 */
#include "Classes/Views/ShellRootViewController.h"

#include "Classes/Views/ShellView.h"
#include "Classes/Views/ShellViewControllers.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Views/ViewEventObservers.h"

namespace shellrootviewcontroller
{
// The game's view: it lays out with the window and tells its controller.
class GameView : public ShellView
{
public:
    explicit GameView(ShellViewController& controller, const ShellRect& frame) : ShellView(frame), m_Controller(controller)
    {
        SetGameContent(true);
        // With both sizes flexible and no margins to share with, the view takes the whole of any
        // change in its superview's size.
        SetAutoresizingMask(kShellAutoresizeFlexibleWidth | kShellAutoresizeFlexibleHeight);
    }
    void LayoutSubviews() override
    {
        // Overlays (a movie's cancel-on-touch view) follow the game's view.
        const std::vector<ShellView*> subviews = GetSubviews();
        // The list is a copy, so a listener that adds or removes a subview does not invalidate the
        // loop's iterators.
        for (ShellView* subview : subviews)
            if (auto* listener = dynamic_cast<VornaViewLayoutListener*>(subview))
                listener->OnVornaUpdateViewLayout();
        // Comes after the listeners, so whoever receives the notification finds the overlays
        // already updated.
        m_Controller.ViewDidLayoutSubviews();
    }

private:
    ShellViewController& m_Controller;
};
}

void ShellRootViewController::LoadView()
{
    const ShellSize screen = GetShellMainScreenPoints();
    SetOwnedView(std::make_unique<shellrootviewcontroller::GameView>(*this, ShellRect {0.0, 0.0, screen.width, screen.height}));
}

void ShellRootViewController::ViewWillAppear()
{
    PostViewControllerNotification(kVornaViewWillAppear);
}

void ShellRootViewController::ViewDidAppear()
{
    PostViewControllerNotification(kVornaViewDidAppear);
}

void ShellRootViewController::ViewWillDisappear()
{
    PostViewControllerNotification(kVornaViewWillDisappear);
}

void ShellRootViewController::ViewDidDisappear()
{
    PostViewControllerNotification(kVornaViewDidDisappear);
}

void ShellRootViewController::ViewDidLayoutSubviews()
{
    PostViewControllerNotification(kVornaViewDidLayoutSubviews);
}

int32_t ShellRootViewController::GetInterfaceOrientation() const
{
    const ShellViewHandling* handling = GetShellViewHandling();
    // Without a handling object, or while it reports 0, the answer is 1, as in the base class.
    return handling != nullptr && handling->GetAppOrientation() != 0 ? handling->GetAppOrientation() : 1;
}
