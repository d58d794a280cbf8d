/*
 * Turns a title into a centred text image and runs the registered actions when a touch ends inside
 * the button. SetTitle draws the image anew on each call, in the colour of the type fixed at
 * construction, and TouchEnded leads to SendActions.
 */
#include "Classes/Overlays/ShellButton.h"

#include "Classes/Overlays/ShellTextImage.h"
#include "Classes/Views/ShellViews.h"

ShellButton::ShellButton(int32_t type, const ShellRect& frame) : ShellView(frame), m_Type(type)
{
    SetContentMode(ShellContentMode::kCenter);
}

void ShellButton::SetTitle(const std::string& title)
{
    m_Title = title;
    ShellTextStyle style;
    const double scale = GetShellMainScreenScale() > 0.0 ? GetShellMainScreenScale() : 1.0;
    // 15 points in pixels, rounded to the nearest: scale 2 gives 30, scale 1.5 gives 22.5 and so
    // 23.
    style.pixelSize = int32_t(15 * scale + 0.5);
    // The system blue for rounded buttons, white on custom ones.
    const uint8_t blue[4] = {0, 122, 255, 255}, white[4] = {255, 255, 255, 255};
    const uint8_t* colour = m_Type == kShellButtonTypeRoundedRect ? blue : white;
    for (int c = 0; c < 4; ++c)
        style.rgba[c] = colour[c];
    SetImage(RenderShellText(title, style, scale));
}

void ShellButton::AddTarget(std::function<void()> action, uint32_t events)
{
    // The mask is tested by bit, so 65 (64 + 1) is accepted too. An empty function is dropped,
    // since calling one throws.
    if ((events & kShellControlEventTouchUpInside) != 0 && action)
        m_Actions.push_back(std::move(action));
}

void ShellButton::SendActions()
{
    // An action may destroy the button's owner: run from a copy.
    const std::vector<std::function<void()>> actions = m_Actions;
    for (const std::function<void()>& action : actions)
        action();
}

void ShellButton::TouchEnded(const ShellTouch&, ShellPoint local)
{
    if (GetBounds().Contains(local))
        SendActions();
}
