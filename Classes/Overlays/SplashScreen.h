// The launch screen: from the moment the window exists until the first scene is loaded and the
// game's view is put in the window, a launch view covers the screen with the launch nib's view
// (a folder "<name>.nib" in the bundle folder holding "view.png") when the application names a
// launch storyboard of its idiom, else the launch image that fits the device, the screen size,
// the orientation and the scale ("<name>.png" in the bundle folder's "Images" by asset name,
// else "<name>.png" in the bundle folder). Each orientation update tells the screen manager the
// launch view's pixel size and orientation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Views/ShellView.h"
#include "Classes/Views/ShellViewController.h"

class ShellWindow;

enum ShellDeviceIdiom : int32_t
{
    kShellIdiomPhone = 0,
    kShellIdiomPad = 1,
    // Any other kind of device.
    kShellIdiomOther = 2,
};

// iPad models are pads, iPhone and iPod models phones, anything else another idiom.
int32_t DeviceIdiomOfModel(const std::string& model);

// What create: reads of the device and the bundle.
struct LaunchScreenDevice
{
    int32_t idiom = kShellIdiomPhone;
    // The main screen's bounds in points and its scale.
    double screenWidth = 0.0;
    double screenHeight = 0.0;
    double scale = 1.0;
    bool os70 = true;
    bool os80 = true;
    // "UISupportedInterfaceOrientations" of the Info.plist.
    std::vector<std::string> supportedOrientations;
    // "UILaunchStoryboardName"; empty without the key.
    std::string storyboardName;
    std::string bundlePath;
};

// The running device: -device-model's idiom, the main screen, the OS flags and the bundle's
// Info.plist.
LaunchScreenDevice ReadLaunchScreenDevice();

// The process-wide state create: sets.
struct LaunchScreenState
{
    bool supportsPortrait = false;
    bool supportsPortraitUpsideDown = false;
    bool supportsLandscapeRight = false;
    bool supportsLandscapeLeft = false;
    bool splashRotates = false;
    bool usesLaunchStoryboard = false;
    int32_t splashOrientation = 1;
    LaunchScreenDevice device;
};

// Steps 1 to 4 and the support-flag changes of step 6 of create:, without any view.
LaunchScreenState ComputeLaunchScreenState(const LaunchScreenDevice& device);
// "-Portrait", "-Landscape" or empty (a launch view that does not rotate).
std::string LaunchImageOrientationSuffix(const LaunchScreenState& state, int32_t orientation);
// The named image looked up first (system 7 and later); empty below 7.0.
std::string LaunchImageAssetName(const LaunchScreenState& state);
// The bundle file name (without ".png") tried when the named image is not there.
std::string LaunchImageFileName(const LaunchScreenState& state, int32_t orientation);
// "LaunchScreen-iPad", "LaunchScreen-iPhone", or null for other idioms.
const char* LaunchNibName(int32_t idiom);

class SplashScreen : public ShellView
{
public:
    explicit SplashScreen(const ShellRect& frame);
    // The launch view of the process; null when none is shown.
    static SplashScreen* Instance();

    void UpdateOrientation(int32_t orientation);
    void LayoutSubviews() override;
    void FreeSubviews();

    ShellView* GetXibView() const { return m_XibView.get(); }
    ShellView* GetImageView() const { return m_ImageView.get(); }
    // The file the shown image came from; empty when none was found.
    const std::string& GetImagePath() const { return m_ImagePath; }

private:
    std::unique_ptr<ShellView> m_ImageView;
    std::unique_ptr<ShellView> m_XibView;
    std::string m_ImagePath;
};

class SplashScreenController : public ShellViewController
{
public:
    SplashScreenController();
    ~SplashScreenController() override;
    static SplashScreenController* Instance();

    // create: on the running device, or on the one given.
    void Create(ShellWindow* window);
    void Create(ShellWindow* window, const LaunchScreenDevice& device);

    bool ShouldAutorotate() const { return true; }
    int32_t SupportedInterfaceOrientations() const;
    // The device's orientation when the controller supports it, else the first it supports.
    int32_t GetInterfaceOrientation() const override;

    // The rotation handlers of systems before 8.0.
    void WillRotateToInterfaceOrientation(int32_t orientation);
    void DidRotateFromInterfaceOrientation(int32_t orientation);
    // The transition handler (8.0 and later): the target transform the coordinator reports
    // (null: no coordinator, the identity).
    void ViewWillTransitionToSize(ShellSize size, const ShellAffineTransform* targetTransform);
    // A device turn while the launch view shows, through the handler the system version has.
    void DeviceOrientationChanged(int32_t from, int32_t to);

    const LaunchScreenState& GetState() const;
};

void ShowSplashScreen(ShellWindow* window);
// The launch view leaves its window and is freed with its controller.
void HideSplashScreen();

// "UILaunchStoryboardName" of the bundle's Info.plist; null without one.
const char* GetLaunchStoryboardName();
// The controller's interface orientation; 5 and above read as 1.
int32_t GetControllerOrientation(const ShellViewController& controller);
// Turns the view to the code: its transform becomes the one from the controller's orientation
// to the code (the code's rotation below system 8.0), and its bounds swap sides for a quarter
// turn relative to its last transform.
void OrientView(const ShellViewController& controller, ShellView& view, int32_t code);
