#include "Classes/Views/ShellViews.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Classes/Overlays/ActivityIndicator.h"
#include "Classes/Displays/DisplayManager.h"
#include "Classes/Overlays/GameCenterScreens.h"
#include "Classes/ReplayKitShell.h"
#include "Classes/Views/ShellMainView.h"
#include "Classes/Views/ShellRootViewController.h"
#include "Classes/Overlays/SplashScreen.h"
#include "Classes/Views/ShellViewControllers.h"
#include "Classes/Views/ShellWindow.h"
#include "Platform/Shell/ApplicationIdentity.h"
#include "Platform/Shell/PropertyList.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellWindowHost.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

namespace shellviews
{
std::unique_ptr<ShellMainView> s_MainView;
std::unique_ptr<ShellViewHandling> s_ViewHandling;
std::unique_ptr<ShellRootViewController> s_RootController;
std::unique_ptr<ShellWindow> s_MainWindow;
// The host's main screen, in points: the virtual screen headless, the window's drawable otherwise.
ShellScreen s_MainScreen = {0.0, 0.0, 1.0};

// The window's coordinates in the view's points (its drawable at the content scale).
void ScaleWindowTouches(int32_t pixelWidth, int32_t pointWidth)
{
    if (ShellWindowHost* window = GetInstalledShellWindowHost(); window != nullptr && pointWidth > 0)
        window->SetTouchPointScale(double(pixelWidth) / kContentScale / double(pointWidth));
}
}

ShellScreenPixels ParseScreenArgument(const char* text, ShellScreenPixels fallback)
{
    if (text == nullptr || *text == '\0')
        return fallback;
    int width = 0, height = 0;
    char rest = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &rest) != 2 || width <= 0 || height <= 0 || width > 16384 || height > 16384)
    {
        LogMessage(FormatString("-screen expects WIDTHxHEIGHT, got \"%s\"", text).c_str(), 0, __FILE__, __LINE__, kLogModeError);
        return fallback;
    }
    return {width, height};
}

void SizeShellBackBufferForLaunch()
{
    ShellScreenPixels pixels = {GetShellGLESBackBufferWidth(), GetShellGLESBackBufferHeight()};
    if (const PlayerSettings* settings = TryGetPlayerSettings())
        if (settings->m_DefaultScreenWidth > 0 && settings->m_DefaultScreenHeight > 0)
            pixels = {settings->m_DefaultScreenWidth, settings->m_DefaultScreenHeight};
    pixels = ParseScreenArgument(GetCommandLineArgumentValue("screen").c_str(), pixels);
    SetShellGLESBackBufferSize(pixels.width, pixels.height);
}

void CreateShellViews()
{
    SizeShellBackBufferForLaunch();
    const double scale = shellviews::kContentScale;
    double width = GetShellGLESBackBufferWidth() / scale;
    double height = GetShellGLESBackBufferHeight() / scale;
    // Windowed, the screen is the window's drawable.
    if (const ShellWindowHost* window = GetInstalledShellWindowHost(); window != nullptr && window->HasWindow())
    {
        int32_t points[2] = {0, 0}, pixels[2] = {0, 0};
        window->GetWindowSize(points[0], points[1]);
        window->GetDrawableSize(pixels[0], pixels[1]);
        if (pixels[0] > 0 && pixels[1] > 0 && points[0] > 0)
        {
            width = pixels[0] / scale;
            height = pixels[1] / scale;
            shellviews::ScaleWindowTouches(pixels[0], points[0]);
        }
    }
    shellviews::s_MainScreen = {width, height, scale};
    // The window and the game's view exist before the main view first lays out, so they take
    // its size from the start.
    shellviews::s_MainWindow = std::make_unique<ShellWindow>(ShellRect {0.0, 0.0, width, height});
    shellviews::s_MainWindow->SetName("main window");
    shellviews::s_RootController = std::make_unique<ShellRootViewController>();
    shellviews::s_MainWindow->SetRootViewController(shellviews::s_RootController.get());
    shellviews::s_MainWindow->MakeKeyAndVisible();
    shellviews::s_MainView = std::make_unique<ShellMainView>(width, height, scale);
    shellviews::s_ViewHandling = std::make_unique<ShellViewHandling>(*shellviews::s_MainView, width, height, true);
    shellviews::s_ViewHandling->CreateUI();
    DisplayManager::Destroy();
    DisplayManager::Initialize({&shellviews::s_MainScreen});
    DisplayManager::Instance()->GetMainDisplay()->CreateWithView(width, height, scale);
    // The launch view covers the window until the game's view is put in it.
    ShowSplashScreen(shellviews::s_MainWindow.get());
    ShowActivityIndicator(SplashScreen::Instance(), ReadLoadingIndicatorStyle(std::string()));
    // The screen-recording plug-in's button and preview go over these views.
    InstallReplayKitShell();
    // The game-platform service's screens go over the root controller too.
    InstallGameCenterScreens();
}

int32_t ReadLoadingIndicatorStyle(const std::string& bundlePath)
{
    const PropertyListValue info = ReadBundleInfoPlist(bundlePath);
    const PropertyListValue* style = info.Find("Vorna_LoadingActivityIndicatorStyle");
    if (style == nullptr)
        return -1;
    if (style->type == PropertyListValue::kInteger)
        return int32_t(style->integer);
    if (style->type == PropertyListValue::kReal)
        return int32_t(style->real);
    // A string's leading number, as the platform's intValue reads it (0 without one).
    return style->type == PropertyListValue::kString ? int32_t(std::strtol(style->text.c_str(), nullptr, 10)) : 0;
}

void PutGameViewInWindow()
{
    HideActivityIndicator();
    HideSplashScreen();
    if (shellviews::s_MainWindow == nullptr || shellviews::s_MainView == nullptr)
        return;
    shellviews::s_MainWindow->SetRootViewController(shellviews::s_RootController.get());
    // The view's layout in the window reports its size and orientation again.
    shellviews::s_MainView->LayoutSubviews(shellviews::s_MainView->GetWidth(), shellviews::s_MainView->GetHeight());
}

void DestroyShellViews()
{
    HideActivityIndicator();
    HideSplashScreen();
    UninstallReplayKitShell();
    UninstallGameCenterScreens();
    DisplayManager::Destroy();
    shellviews::s_ViewHandling.reset();
    shellviews::s_MainView.reset();
    shellviews::s_MainWindow.reset();
    shellviews::s_RootController.reset();
    shellviews::s_MainScreen = {0.0, 0.0, 1.0};
}

void ResizeShellScreen(int32_t pixelWidth, int32_t pixelHeight, int32_t pointWidth, int32_t pointHeight)
{
    if (pixelWidth <= 0 || pixelHeight <= 0 || pointWidth <= 0 || pointHeight <= 0 || shellviews::s_MainView == nullptr)
        return;
    const double scale = shellviews::kContentScale;
    const double width = pixelWidth / scale, height = pixelHeight / scale;
    shellviews::s_MainScreen = {width, height, scale};
    shellviews::ScaleWindowTouches(pixelWidth, pointWidth);
    if (DisplayConnection* main = DisplayManager::Instance()->GetMainDisplay())
        main->CreateWithView(width, height, scale);
    shellviews::s_MainView->LayoutSubviews(width, height);
}

ShellMainView* GetShellMainView()
{
    return shellviews::s_MainView.get();
}

ShellViewHandling* GetShellViewHandling()
{
    return shellviews::s_ViewHandling.get();
}

ShellWindow* GetShellMainWindow()
{
    return shellviews::s_MainWindow.get();
}

ShellRootViewController* GetShellRootViewController()
{
    return shellviews::s_RootController.get();
}

ShellSize GetShellMainScreenPoints()
{
    // The main view's size follows the host's turns; the screen's is the launch size.
    if (const ShellMainView* view = shellviews::s_MainView.get())
        return {view->GetWidth(), view->GetHeight()};
    // Displays made without the launch's views (tests) have a main screen of their own.
    if (const DisplayManager* manager = DisplayManager::Existing(); manager != nullptr && manager->GetMainDisplay() != nullptr)
        if (const ShellScreen* screen = manager->GetMainDisplay()->GetScreen())
            return {screen->width, screen->height};
    return {shellviews::s_MainScreen.width, shellviews::s_MainScreen.height};
}

double GetShellMainScreenScale()
{
    return shellviews::s_MainScreen.scale;
}
