/*
 * Chooses which root controller slot is showing, fixed or autorotating, and keeps the app's
 * orientation, the host's screen size and the main view's layout in step with it. CreateUI runs at
 * launch; afterwards CheckOrientationRequest brings in the scripts' requests and
 * DeviceOrientationChanged the device's turns. A change of slot ends in
 * TransitionToViewController, which stores the slot, turns the host's screen if needed and then
 * lays the view out. The app's orientation and the device's are held apart, since a fixed slot can
 * show one while the device reports another.
 */
#include "Classes/Views/ShellViewControllers.h"

#include "Classes/Views/OrientationSupport.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/ShellAssertion.h"
#include "Classes/Views/ShellMainView.h"
#include "Classes/Overlays/SplashScreen.h"
#include "Classes/Views/ViewEventObservers.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace shellviewcontrollers
{
// Bit c - 1 of the screen manager's allowed mask enables orientation c.
bool IsOrientationEnabled(int32_t code)
{
    // Code 3 tests 1 << 2, the bit of value 4. Codes must start at 1, as a shift by -1 is
    // undefined. Without a screen manager no orientation counts as enabled.
    const ScreenManager* screen = GetScreenManagerInstance();
    return screen != nullptr && (screen->GetAllowedOrientations() & (1 << (code - 1))) != 0;
}

bool IsQuarterTurn(int32_t from, int32_t to)
{
    // Codes 3 and 4 are the landscape ones: 1 to 3 is a quarter turn, while 3 to 4 or 1 to 2 is a
    // half turn that leaves the sides as they are.
    const bool fromLandscape = from == 3 || from == 4;
    const bool toLandscape = to == 3 || to == 4;
    return fromLandscape != toLandscape;
}
}

ShellViewHandling::ShellViewHandling(ShellMainView& view, double hostWidth, double hostHeight, bool sidesTurn)
    : m_View(view), m_HostWidth(hostWidth), m_HostHeight(hostHeight), m_SidesTurn(sidesTurn)
{
    // The device starts upright for the host's shape.
    m_DeviceOrientation = hostWidth > hostHeight ? 3 : 1;
}

int32_t ShellViewHandling::SupportedOrientations(int32_t slot) const
{
    if (slot != 0)
        return OrientationMask(slot);
    if (!IsShellAutoRotationRequested())
        VORNA_SHELL_ASSERT_AT("Classes/UI/VornaViewControllerBaseiOS", 112,
                              "VornaDefaultViewController should be used only if vorna is set to autorotate");
    int32_t mask = 0;
    for (int32_t code = 1; code <= 4; ++code)
        if (shellviewcontrollers::IsOrientationEnabled(code))
            mask |= OrientationMask(code);
    // Zero when no orientation is enabled; RotateToSupportedOrientation then finds no code to turn
    // to and leaves the screen alone.
    return mask;
}

int32_t ShellViewHandling::CreateViewControllerForOrientation(int32_t code)
{
    if (code < 1 || code > 4)
    {
        VORNA_SHELL_ASSERT_AT("Classes/UI/VornaAppController+ViewHandling", 62, "bad UIInterfaceOrientation provided");
        return -1;
    }
    // A controller is no more than its slot number and this flag. The range check above keeps the
    // index inside the array.
    m_Made[code] = true;
    return code;
}

int32_t ShellViewHandling::CreateRootViewControllerForOrientation(int32_t code)
{
    if (code == 0)
    {
        VORNA_SHELL_ASSERT_AT("Classes/UI/VornaAppController+ViewHandling", 68, "Bad UIInterfaceOrientation provided");
        return -1;
    }
    // The range is tested before the array is read. A code such as 7 falls through to
    // CreateViewControllerForOrientation, which asserts and returns -1.
    if (code >= 1 && code <= 4 && m_Made[code])
        return code;
    return CreateViewControllerForOrientation(code);
}

int32_t ShellViewHandling::CreateRootViewController()
{
    int32_t slot;
    if (IsShellAutoRotationRequested())
    {
        m_Made[0] = true;
        slot = 0;
    }
    else
    {
        // Before any request (no player settings) the view starts in portrait rather than
        // failing the launch.
        const int32_t requested = ClampOrientation(GetShellRequestedOrientation());
        slot = CreateRootViewControllerForOrientation(requested == 0 ? 1 : requested);
    }
    // Runs while the app has no orientation yet. Slot 0 takes the device's, so a host wider than
    // high starts in 3.
    if (slot >= 0 && m_CurOrientation == 0)
        UpdateAppOrientation(ClampOrientation(InterfaceOrientationOf(slot)));
    return slot;
}

void ShellViewHandling::CreateUI()
{
    const int32_t slot = CreateRootViewController();
    if (slot < 0)
    {
        VORNA_SHELL_ASSERT_AT("Classes/VornaAppController", 163, "_rootController should be inited at this point");
        return;
    }
    TransitionToViewController(slot);
}

int32_t ShellViewHandling::InterfaceOrientationOf(int32_t slot) const
{
    return slot == 0 ? m_DeviceOrientation : slot;
}

void ShellViewHandling::ViewWillAppear(int32_t slot)
{
    if (slot != 0)
        UpdateAppOrientation(slot);
}

void ShellViewHandling::TransitionToViewController(int32_t slot)
{
    // Stored first because RotateToSupportedOrientation reads it. The layout comes last because
    // that turn may swap the host's sides.
    m_RootSlot = slot;
    ViewWillAppear(slot);
    RotateToSupportedOrientation();
    m_View.LayoutSubviews(m_HostWidth, m_HostHeight);
}

void ShellViewHandling::InterfaceWillChangeOrientationTo(int32_t code)
{
    const int32_t old = m_CurOrientation;
    // Set before the view and the observers are told, so whoever asks for the app's orientation
    // during the change gets the new one.
    m_CurOrientation = code;
    m_View.WillRotateToOrientation(code, old);
    PostViewControllerNotification(kVornaInterfaceWillChangeOrientation);
}

void ShellViewHandling::InterfaceDidChangeOrientationFrom(int32_t)
{
    m_View.DidRotate();
    PostViewControllerNotification(kVornaInterfaceDidChangeOrientation);
}

void ShellViewHandling::UpdateAppOrientation(int32_t code)
{
    m_CurOrientation = code;
    m_View.WillRotateToOrientation(code, 0);
    m_View.DidRotate();
}

void ShellViewHandling::OrientInterface(int32_t code)
{
    // Under slot 0 an equal code still goes on, because the autorotating controller has to give
    // way to the fixed one.
    if (code == m_CurOrientation && m_RootSlot != 0)
        return;
    const int32_t old = m_CurOrientation;
    InterfaceWillChangeOrientationTo(code);
    const int32_t slot = CreateRootViewControllerForOrientation(code);
    if (slot >= 0)
        TransitionToViewController(slot);
    InterfaceDidChangeOrientationFrom(old);
}

void ShellViewHandling::CheckOrientationRequest()
{
    if (IsShellAutoRotationRequested())
    {
        // Needed just once, when a fixed controller is showing; slot 0 already follows the device.
        if (m_RootSlot != 0)
            TransitionToViewController(CreateRootViewController());
        return;
    }
    const int32_t requested = ClampOrientation(GetShellRequestedOrientation());
    if (requested != 0)
        OrientInterface(requested);
}

void ShellViewHandling::TurnHostScreen(int32_t from, int32_t to)
{
    // With sides that turn, 400 x 800 going from 1 to 3 becomes 800 x 400; going from 1 to 2
    // changes the recorded orientation alone.
    if (m_SidesTurn && shellviewcontrollers::IsQuarterTurn(from, to))
    {
        const double width = m_HostWidth;
        m_HostWidth = m_HostHeight;
        m_HostHeight = width;
    }
    m_DeviceOrientation = to;
}

void ShellViewHandling::RotateToSupportedOrientation()
{
    if (m_RootSlot < 0)
        return;
    const int32_t mask = m_RootSlot == 0 ? SupportedOrientations(0) : OrientationMask(m_RootSlot);
    if ((mask & OrientationMask(m_DeviceOrientation)) != 0)
        return;
    // The lowest supported code wins: with 3 and 4 enabled and the device in 1, the screen turns
    // to 3.
    for (int32_t code = 1; code <= 4; ++code)
        if ((mask & OrientationMask(code)) != 0)
        {
            TurnHostScreen(m_DeviceOrientation, code);
            return;
        }
}

void ShellViewHandling::DeviceOrientationChanged(int32_t code)
{
    code = ClampOrientation(code);
    if (code < 1)
        return;
    // Told before m_DeviceOrientation is overwritten, since the splash screen is given both the
    // old and the new code.
    if (SplashScreenController* splash = SplashScreenController::Instance())
        splash->DeviceOrientationChanged(m_DeviceOrientation, code);
    if (m_RootSlot != 0 || (SupportedOrientations(0) & OrientationMask(code)) == 0)
    {
        m_DeviceOrientation = code;
        return;
    }
    const int32_t from = m_DeviceOrientation;
    // The sides have to be swapped before LayoutSubviews below reads them.
    TurnHostScreen(from, code);
    InterfaceWillChangeOrientationTo(code);
    m_View.LayoutSubviews(m_HostWidth, m_HostHeight);
    InterfaceDidChangeOrientationFrom(from);
}
