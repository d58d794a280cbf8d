// A button among the shell's views: a title drawn in the button type's colour over its
// background, and an action on touch-up inside (the platform's event mask 64).
#pragma once

#include <functional>
#include <string>

#include "Classes/Views/ShellView.h"

constexpr int32_t kShellButtonTypeCustom = 0;
// The system's rounded button: its title in the system blue.
constexpr int32_t kShellButtonTypeRoundedRect = 1;
constexpr uint32_t kShellControlEventTouchUpInside = 64;

class ShellButton : public ShellView
{
public:
    ShellButton(int32_t type, const ShellRect& frame);

    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_Title; }
    // Only touch-up inside (64) is sent; other masks are ignored.
    void AddTarget(std::function<void()> action, uint32_t events);
    int32_t GetButtonType() const { return m_Type; }
    // What a touch-up inside does.
    void SendActions();

    void TouchEnded(const ShellTouch& touch, ShellPoint local) override;

private:
    int32_t m_Type;
    std::string m_Title;
    std::vector<std::function<void()>> m_Actions;
};
