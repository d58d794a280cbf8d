/*
 * Tracks the one service screen that may be up, in a slot that the host callbacks fill and empty.
 * Installing hands those callbacks to the Game Center layer, which then drives Show and Hide. The
 * slot owns the controller, while the root controller only presents it.
 */
#include "Classes/Overlays/GameCenterScreens.h"

#include <memory>

#include "Classes/Views/ShellRootViewController.h"
#include "Classes/Views/ShellViewController.h"
#include "Classes/Views/ShellViews.h"
#include "Platform/GameServices/GameCenterKit.h"

namespace gamecenterscreens
{
class ScreenController : public ShellViewController
{
public:
    ScreenController(int32_t screen, std::string board, int32_t timeScope) : m_Screen(screen), m_Board(std::move(board)), m_TimeScope(timeScope) {}

    int32_t m_Screen;
    std::string m_Board;
    int32_t m_TimeScope;
    // Stays false when there is no root controller or it declines to present; Hide then skips the
    // dismissal.
    bool m_Presented = false;
};

std::unique_ptr<ScreenController>& Shown()
{
    static std::unique_ptr<ScreenController> s_Shown;
    return s_Shown;
}

void Hide()
{
    std::unique_ptr<ScreenController>& shown = Shown();
    if (shown == nullptr)
        return;
    if (shown->m_Presented)
        shown->DismissViewController(nullptr);
    // The controller goes once its dismissal has run.
    std::shared_ptr<ScreenController> leaving(shown.release());
    // The empty callback exists only to hold the last reference until the next turn. The slot is
    // already free by then, so Show can fill it straight away.
    RunOnNextShellTurn([leaving]() {});
}

void Show(GameCenterKitScreen screen, const std::string& board, int32_t timeScope)
{
    // Assigning over a presented controller would destroy it at once, without a dismissal.
    Hide();
    ShellRootViewController* root = GetShellRootViewController();
    Shown() = std::make_unique<ScreenController>(screen, board, timeScope);
    if (root != nullptr)
        Shown()->m_Presented = root->PresentViewController(Shown().get(), nullptr);
}

const GameCenterScreenHost kHost = {&Show, &Hide};
}

void InstallGameCenterScreens()
{
    SetGameCenterScreenHost(&gamecenterscreens::kHost);
}

void UninstallGameCenterScreens()
{
    // Cleared before hiding, so no new screen can be requested through the host afterwards.
    SetGameCenterScreenHost(nullptr);
    gamecenterscreens::Hide();
}

ShellViewController* GetShownGameCenterScreen(int32_t* screen, std::string* board, int32_t* timeScope)
{
    gamecenterscreens::ScreenController* shown = gamecenterscreens::Shown().get();
    if (shown != nullptr)
    {
        if (screen != nullptr)
            *screen = shown->m_Screen;
        if (board != nullptr)
            *board = shown->m_Board;
        if (timeScope != nullptr)
            *timeScope = shown->m_TimeScope;
    }
    return shown;
}
