/*
 * Builds and tears down the launch's view objects over a virtual screen. CreateShellViews settles
 * the pixel size, resizes the back buffer to it, converts it to points and makes the main view,
 * its orientation handling and the main display from those numbers. The results live in the
 * shellviews statics, which the getters expose as non-owning pointers.
 */
#include "Classes/ShellViews.h"

#include <cstdio>
#include <memory>

#include "Classes/DisplayManager.h"
#include "Classes/ShellMainView.h"
#include "Classes/ShellViewControllers.h"
#include "Platform/Shell/ShellGLES.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

namespace shellviews
{
const double kVirtualScreenScale = 2.0;
std::unique_ptr<ShellMainView> s_MainView;
std::unique_ptr<ShellViewHandling> s_ViewHandling;
// The host's main screen, in points: the virtual screen headless, the window otherwise.
ShellScreen s_MainScreen = {0.0, 0.0, 1.0};
}

ShellScreenPixels ParseScreenArgument(const char* text, ShellScreenPixels fallback)
{
    if (text == nullptr || *text == '\0')
        return fallback;
    int width = 0, height = 0;
    char rest = 0;
    // The trailing %c catches leftovers: "1136x640" converts two fields and passes, "1136x640p"
    // converts three and is refused. Each side must lie in 1 to 16384.
    if (std::sscanf(text, "%dx%d%c", &width, &height, &rest) != 2 || width <= 0 || height <= 0 || width > 16384 || height > 16384)
    {
        LogMessage(FormatString("-screen expects WIDTHxHEIGHT, got \"%s\"", text).c_str(), 0, __FILE__, __LINE__, kLogModeError);
        return fallback;
    }
    return {width, height};
}

void CreateShellViews()
{
    // Later sources win: the present back buffer, then the player settings if both sides are
    // positive, then -screen.
    ShellScreenPixels pixels = {GetShellGLESBackBufferWidth(), GetShellGLESBackBufferHeight()};
    if (const PlayerSettings* settings = TryGetPlayerSettings())
        if (settings->m_DefaultScreenWidth > 0 && settings->m_DefaultScreenHeight > 0)
            pixels = {settings->m_DefaultScreenWidth, settings->m_DefaultScreenHeight};
    pixels = ParseScreenArgument(GetCommandLineArgumentValue("screen").c_str(), pixels);
    SetShellGLESBackBufferSize(pixels.width, pixels.height);
    // Pixels become points here: 2048 x 1536 at scale 2 gives a view of 1024 x 768.
    const double width = pixels.width / shellviews::kVirtualScreenScale;
    const double height = pixels.height / shellviews::kVirtualScreenScale;
    shellviews::s_MainView = std::make_unique<ShellMainView>(width, height, shellviews::kVirtualScreenScale);
    shellviews::s_ViewHandling = std::make_unique<ShellViewHandling>(*shellviews::s_MainView, width, height, true);
    shellviews::s_ViewHandling->CreateUI();
    shellviews::s_MainScreen = {width, height, shellviews::kVirtualScreenScale};
    // A display manager from an earlier call goes first, so the new one starts with just this
    // screen.
    DisplayManager::Destroy();
    DisplayManager::Initialize({&shellviews::s_MainScreen});
    DisplayManager::Instance()->GetMainDisplay()->CreateWithView(width, height, shellviews::kVirtualScreenScale);
}

void DestroyShellViews()
{
    DisplayManager::Destroy();
    // The handling was built on a reference to the main view, so it is destroyed before the view.
    shellviews::s_ViewHandling.reset();
    shellviews::s_MainView.reset();
}

ShellMainView* GetShellMainView()
{
    return shellviews::s_MainView.get();
}

ShellViewHandling* GetShellViewHandling()
{
    return shellviews::s_ViewHandling.get();
}
