/*
 * Manages a controller's view and the link between a presenter and the controller it presents.
 * m_View is the pointer in use, and m_OwnedView is filled only when the controller also owns that
 * view. m_Presented and m_Presenting mirror each other, so presenting, dismissing and destruction
 * change both sides.
 */
#include "Classes/Views/ShellViewController.h"

#include "Classes/Views/ShellView.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Views/ShellWindow.h"
#include "Classes/VornaAppController.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Runtime/Utilities/Logging.h"

void RunOnNextShellTurn(std::function<void()> work)
{
    // Lets callers pass an empty completion straight through.
    if (!work)
        return;
    if (ShellRunLoop* loop = GetShellRunLoop())
        loop->PostNextTurn(std::move(work));
    else
        work();
}

ShellViewController::~ShellViewController()
{
    if (m_Presented != nullptr)
        m_Presented->m_Presenting = nullptr;
    if (m_Presenting != nullptr)
        m_Presenting->m_Presented = nullptr;
    // A borrowed view lives on and must be taken off its superview here; an owned one leaves in
    // its own destructor.
    if (m_View != nullptr && m_OwnedView == nullptr)
        m_View->RemoveFromSuperview();
}

ShellView* ShellViewController::GetView()
{
    // An override of LoadView has to set a view, or null is returned.
    if (m_View == nullptr)
        LoadView();
    return m_View;
}

void ShellViewController::SetView(ShellView* view)
{
    m_OwnedView.reset();
    m_View = view;
}

void ShellViewController::SetOwnedView(std::unique_ptr<ShellView> view)
{
    // Read before the move empties the argument.
    m_View = view.get();
    m_OwnedView = std::move(view);
}

void ShellViewController::LoadView()
{
    const ShellSize screen = GetShellMainScreenPoints();
    SetOwnedView(std::make_unique<ShellView>(ShellRect {0.0, 0.0, screen.width, screen.height}));
}

bool ShellViewController::PresentViewController(ShellViewController* controller, std::function<void()> completion)
{
    ShellWindow* window = GetView()->GetWindow();
    if (controller == nullptr || controller == this || m_Presented != nullptr || controller->m_Presenting != nullptr || window == nullptr)
    {
        LogMessage("A view controller can present one controller at a time, from a view in a window", 0, __FILE__, __LINE__, kLogModeError);
        return false;
    }
    // Linked before the callbacks, so they can already see the relation and a nested present from
    // this controller is refused.
    m_Presented = controller;
    controller->m_Presenting = this;
    ViewWillDisappear();
    controller->ViewWillAppear();
    ShellView* view = controller->GetView();
    const ShellRect bounds = window->GetBounds();
    view->SetFrame({0.0, 0.0, bounds.width, bounds.height});
    view->SetAutoresizingMask(kShellAutoresizeFlexibleWidth | kShellAutoresizeFlexibleHeight);
    window->AddSubview(view);
    controller->ViewDidAppear();
    ViewDidDisappear();
    RunOnNextShellTurn(std::move(completion));
    return true;
}

bool ShellViewController::DismissViewController(std::function<void()> completion)
{
    // When there is no presenter either, the completion is dropped without running.
    if (m_Presented == nullptr)
        return m_Presenting != nullptr && m_Presenting->DismissViewController(std::move(completion));
    // Kept in a local, since m_Presented is cleared before the last calls on it.
    ShellViewController* presented = m_Presented;
    // What the presented controller presents goes first.
    if (presented->m_Presented != nullptr)
        presented->DismissViewController(nullptr);
    presented->ViewWillDisappear();
    ViewWillAppear();
    presented->GetView()->RemoveFromSuperview();
    // Unlinked before the "did" calls, so ViewDidAppear may present another controller.
    m_Presented = nullptr;
    presented->m_Presenting = nullptr;
    presented->ViewDidDisappear();
    ViewDidAppear();
    RunOnNextShellTurn(std::move(completion));
    return true;
}
