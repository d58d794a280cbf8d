// A controller of shell views, shaped like the platform's: it owns or borrows one view, hears
// its view appear and disappear, and presents another controller full screen over its own
// (modally). Presenting sends will-disappear to the presenter and will-appear to the presented
// controller, puts the presented view on top of the presenter's window, then sends the two
// "did" calls; dismissing runs the mirror image. Completions run on the next turn of the
// shell's run loop (at once when there is none). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class ShellView;

class ShellViewController
{
public:
    ShellViewController() = default;
    virtual ~ShellViewController();
    ShellViewController(const ShellViewController&) = delete;
    ShellViewController& operator=(const ShellViewController&) = delete;

    // Loads the view on first use (LoadView).
    ShellView* GetView();
    bool IsViewLoaded() const { return m_View != nullptr; }
    // A view the controller does not own (it must outlive the controller's use of it).
    void SetView(ShellView* view);
    void SetOwnedView(std::unique_ptr<ShellView> view);

    virtual void ViewWillAppear() {}
    virtual void ViewDidAppear() {}
    virtual void ViewWillDisappear() {}
    virtual void ViewDidDisappear() {}
    virtual void ViewDidLayoutSubviews() {}
    // The interface orientation the controller shows (1..4; 1 unless a subclass knows better).
    virtual int32_t GetInterfaceOrientation() const { return 1; }

    // False (logged) when this controller already presents one, the controller is null or
    // already presented, or this controller's view is in no window.
    bool PresentViewController(ShellViewController* controller, std::function<void()> completion);
    // Dismisses what this controller presents, or, when it presents nothing, this controller
    // from its presenter. False when there is nothing to dismiss.
    bool DismissViewController(std::function<void()> completion);
    ShellViewController* GetPresentedViewController() const { return m_Presented; }
    ShellViewController* GetPresentingViewController() const { return m_Presenting; }

protected:
    // Makes the view: by default an empty one the size of the main screen.
    virtual void LoadView();

private:
    ShellView* m_View = nullptr;
    std::unique_ptr<ShellView> m_OwnedView;
    ShellViewController* m_Presented = nullptr;
    ShellViewController* m_Presenting = nullptr;
};

// Runs the work on the shell run loop's next turn, or at once without a run loop.
void RunOnNextShellTurn(std::function<void()> work);
