// The root view controllers and the orientation handling of the application controller. Slot 0
// is the autorotating controller (used while scripts ask for automatic rotation), slot c the one
// fixed to orientation c. The host stands in for the platform's rotation: when the root
// controller cannot show the device's orientation, or the device turns under the autorotating
// controller, the host's screen turns (its sides swap for a quarter turn) and the view is laid
// out again.
#pragma once

#include <cstdint>

class ShellMainView;

class ShellViewHandling
{
public:
    // The host's screen in points. Its sides swap on a quarter turn when sidesTurn is set: a
    // virtual screen always, a window only when asked to rotate.
    ShellViewHandling(ShellMainView& view, double hostWidth, double hostHeight, bool sidesTurn);

    // Supported-orientation mask of a slot; the autorotating one answers the orientations the
    // scripts enabled (and asserts when automatic rotation is not requested).
    int32_t SupportedOrientations(int32_t slot) const;
    // Null (-1) and an assertion for a code outside 1..4.
    int32_t CreateViewControllerForOrientation(int32_t code);
    int32_t CreateRootViewControllerForOrientation(int32_t code);
    int32_t CreateRootViewController();
    // Launch: chooses the root controller and shows it.
    void CreateUI();
    void TransitionToViewController(int32_t slot);
    void InterfaceWillChangeOrientationTo(int32_t code);
    void InterfaceDidChangeOrientationFrom(int32_t code);
    void UpdateAppOrientation(int32_t code);
    void OrientInterface(int32_t code);
    // Start of every repaint: follows the scripts' orientation request.
    void CheckOrientationRequest();
    // An "orientation <code>" event: the device turns; the autorotating controller follows
    // when it supports the code.
    void DeviceOrientationChanged(int32_t code);

    int32_t GetRootSlot() const { return m_RootSlot; }
    int32_t GetAppOrientation() const { return m_CurOrientation; }
    int32_t GetDeviceOrientation() const { return m_DeviceOrientation; }
    bool IsControllerMade(int32_t slot) const { return m_Made[slot]; }
    double GetHostWidth() const { return m_HostWidth; }
    double GetHostHeight() const { return m_HostHeight; }

private:
    int32_t InterfaceOrientationOf(int32_t slot) const;
    void ViewWillAppear(int32_t slot);
    // Turns the host's screen from one code to another and lays the view out.
    void TurnHostScreen(int32_t from, int32_t to);
    // The host's rotation when the root controller cannot show the device's orientation.
    void RotateToSupportedOrientation();

    ShellMainView& m_View;
    double m_HostWidth;
    double m_HostHeight;
    bool m_SidesTurn;
    bool m_Made[5] = {false, false, false, false, false};
    int32_t m_RootSlot = -1;
    int32_t m_CurOrientation = 0;
    int32_t m_DeviceOrientation = 1;
};
