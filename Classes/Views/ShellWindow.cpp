/*
 * Keeps a list of the windows that exist, which each constructor joins and each destructor leaves.
 * Ordering, touch search, layout and resizing work from that list. The key window is a single
 * shared pointer, set by MakeKeyAndVisible and cleared when that window is destroyed.
 */
#include "Classes/Views/ShellWindow.h"

#include <algorithm>

#include "Classes/Views/ShellViewController.h"

namespace shellwindow
{
// Never destroyed: a window another file's static holds is destroyed at exit, after this file's
// statics, and removes itself from the list.
std::vector<ShellWindow*>& Windows()
{
    static std::vector<ShellWindow*>* windows = new std::vector<ShellWindow*>();
    return *windows;
}
ShellWindow* s_Key = nullptr;
uint64_t s_ShowCounter = 0;
}

ShellWindow::ShellWindow(const ShellRect& frame) : ShellView(frame)
{
    SetHidden(true);
    shellwindow::Windows().push_back(this);
}

ShellWindow::~ShellWindow()
{
    auto& windows = shellwindow::Windows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (shellwindow::s_Key == this)
        shellwindow::s_Key = nullptr;
}

void ShellWindow::SetRootViewController(ShellViewController* controller)
{
    if (controller == m_Root)
        return;
    // A view that was never loaded, or has since moved to another parent, is left alone. The
    // controller itself is only borrowed, never deleted here.
    if (m_Root != nullptr && m_Root->IsViewLoaded() && m_Root->GetView()->GetSuperview() == this)
        m_Root->GetView()->RemoveFromSuperview();
    m_Root = controller;
    if (controller == nullptr)
        return;
    ShellView* view = controller->GetView();
    const ShellRect bounds = GetBounds();
    view->SetFrame({0.0, 0.0, bounds.width, bounds.height});
    InsertSubviewAt(view, 0);
}

void ShellWindow::MakeKeyAndVisible()
{
    SetHidden(false);
    // Showing a window again moves it to the top of its level. One revealed only by
    // SetHidden(false) keeps its old number, 0 at first.
    m_ShowOrder = ++shellwindow::s_ShowCounter;
    shellwindow::s_Key = this;
}

bool ShellWindow::IsKeyWindow() const
{
    return shellwindow::s_Key == this;
}

std::vector<ShellWindow*> GetShellWindowsBottomToTop()
{
    std::vector<ShellWindow*> windows = shellwindow::Windows();
    // Level decides first: (level 0, order 3), (2000, 1), (0, 2) sort to orders 2, 3, 1. Equal
    // pairs stay in creation order.
    std::stable_sort(windows.begin(), windows.end(), [](const ShellWindow* a, const ShellWindow* b) {
        return a->GetLevel() != b->GetLevel() ? a->GetLevel() < b->GetLevel() : a->GetShowOrder() < b->GetShowOrder();
    });
    return windows;
}

ShellWindow* GetKeyShellWindow()
{
    return shellwindow::s_Key;
}

ShellView* HitTestShellWindows(ShellPoint screen)
{
    const std::vector<ShellWindow*> windows = GetShellWindowsBottomToTop();
    // A hit on the window itself counts as a miss, so touches on its empty area fall through to
    // the window below.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (ShellView* hit = (*it)->HitTest((*it)->ConvertFromWindow(screen)); hit != nullptr && hit != *it)
            return hit;
    return nullptr;
}

void LayoutShellWindows()
{
    for (ShellWindow* window : GetShellWindowsBottomToTop())
        if (!window->IsHidden())
            window->LayoutIfNeeded();
}

void ResizeShellWindows(double width, double height)
{
    for (ShellWindow* window : shellwindow::Windows())
    {
        const ShellRect frame = window->GetFrame();
        // A window already of this size is skipped, so its origin and layout stay untouched.
        if (window->FollowsScreenSize() && (frame.width != width || frame.height != height))
        {
            window->SetFrame({0.0, 0.0, width, height});
            window->SetNeedsLayout();
        }
    }
}
