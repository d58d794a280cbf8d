// The shell's windows: root views at a level (normal below alert) that cover the screen, each
// with an optional root view controller whose view fills it. Visible windows are drawn over the
// engine's image from the lowest level up (windows of one level in the order they were shown)
// and touched from the top down. Main thread only.
#pragma once

#include <vector>

#include "Classes/Views/ShellView.h"

class ShellViewController;

constexpr double kShellWindowLevelNormal = 0.0;
constexpr double kShellWindowLevelAlert = 2000.0;

class ShellWindow : public ShellView
{
public:
    // Hidden until MakeKeyAndVisible (or SetHidden(false)).
    explicit ShellWindow(const ShellRect& frame);
    ~ShellWindow() override;

    bool IsWindow() const override { return true; }
    double GetLevel() const { return m_Level; }
    void SetLevel(double level) { m_Level = level; }
    // The controller's view replaces the old root's in the window and fills it (its autoresizing
    // mask decides whether it follows the window's later sizes).
    void SetRootViewController(ShellViewController* controller);
    ShellViewController* GetRootViewController() const { return m_Root; }
    void MakeKeyAndVisible();
    bool IsKeyWindow() const;
    // The order among windows of one level: the last shown is on top.
    uint64_t GetShowOrder() const { return m_ShowOrder; }
    // Whether the window takes the screen's size when it changes (true unless a window of a
    // frame of its own, a floating one, says otherwise).
    bool FollowsScreenSize() const { return m_FollowsScreen; }
    void SetFollowsScreenSize(bool follows) { m_FollowsScreen = follows; }

private:
    double m_Level = kShellWindowLevelNormal;
    ShellViewController* m_Root = nullptr;
    uint64_t m_ShowOrder = 0;
    bool m_FollowsScreen = true;
};

// Every window that exists, visible or not, from the bottom up.
std::vector<ShellWindow*> GetShellWindowsBottomToTop();
// Null when no window was made key (or the key one is gone).
ShellWindow* GetKeyShellWindow();
// The topmost visible view that takes touches at the screen point, searched window by window
// from the top; null when none.
ShellView* HitTestShellWindows(ShellPoint screen);
// Runs every pending layout of the visible windows.
void LayoutShellWindows();
// Every window that follows the screen takes its size in points.
void ResizeShellWindows(double width, double height);
