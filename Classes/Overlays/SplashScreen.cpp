/*
 * Shows the launch picture until it is hidden, choosing it by device model, screen size, scale and
 * supported orientations. Create turns a device description into a LaunchScreenState, makes the
 * view, installs the controller as the window's root, and then has the view pick its picture and
 * be turned. The namespace's statics own the one controller and view, and both read the shared
 * state, so it must be computed before either is used. Splashes that rotate choose a picture again
 * on a turn; fixed ones are turned back to their own orientation.
 */
#include "Classes/Overlays/SplashScreen.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "Classes/Views/OrientationSupport.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/Views/ShellViewControllers.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Views/ShellWindow.h"
#include "Platform/Shell/ApplicationIdentity.h"
#include "Platform/Shell/DeviceFolders.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/PropertyList.h"
#include "Platform/Shell/ShellStateFlags.h"

namespace splashscreen
{
// Written by Create and left standing by HideSplashScreen, so it describes the latest splash even
// after that is gone.
LaunchScreenState s_State;
std::unique_ptr<SplashScreenController> s_Controller;
// Owns the view; the controller and the window are handed plain pointers to it.
std::unique_ptr<SplashScreen> s_Splash;
std::string s_StoryboardName;
bool s_StoryboardRead = false;

bool Contains(const std::vector<std::string>& list, const char* value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Either side may match, so the answer does not depend on how the screen is held: 414 x 736 and
// 736 x 414 both match 736. The comparison is exact.
bool ScreenSideIs(const LaunchScreenDevice& device, double side)
{
    return device.screenWidth == side || device.screenHeight == side;
}

// A path that does not exist makes stat fail and counts as no folder.
bool IsFolder(const std::string& path)
{
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An image view: the image scaled to its bounds, touches passing through.
std::unique_ptr<ShellView> MakeImageView(ShellImagePtr image)
{
    auto view = std::make_unique<ShellView>();
    view->SetUserInteractionEnabled(false);
    view->SetImage(std::move(image));
    return view;
}
}

// rfind with position 0 tests for a prefix only: "iPad4,1" is a pad, an iPod counts as a phone,
// and "x86_64" is neither.
int32_t DeviceIdiomOfModel(const std::string& model)
{
    if (model.rfind("iPad", 0) == 0)
        return kShellIdiomPad;
    if (model.rfind("iPhone", 0) == 0 || model.rfind("iPod", 0) == 0)
        return kShellIdiomPhone;
    return kShellIdiomOther;
}

LaunchScreenDevice ReadLaunchScreenDevice()
{
    LaunchScreenDevice device;
    device.idiom = DeviceIdiomOfModel(GetDeviceModel());
    const ShellSize screen = GetShellMainScreenPoints();
    device.screenWidth = screen.width;
    device.screenHeight = screen.height;
    device.scale = GetShellMainScreenScale();
    const ShellStateFlags& flags = GetShellStateFlags();
    device.os70 = flags.os70;
    device.os80 = flags.os80;
    device.bundlePath = GetBundlePath();
    const PropertyListValue info = ReadBundleInfoPlist(device.bundlePath);
    // A missing key or a value that is not an array leaves the list empty, and then none of the
    // orientations counts as supported.
    if (const PropertyListValue* orientations = info.Find("UISupportedInterfaceOrientations");
        orientations != nullptr && orientations->type == PropertyListValue::kArray)
        for (const PropertyListValue& element : orientations->elements)
            if (element.type == PropertyListValue::kString)
                device.supportedOrientations.push_back(element.text);
    // The name may be null, from which a std::string must not be made; the field then stays empty,
    // and ComputeLaunchScreenState takes that as no storyboard.
    if (const char* storyboard = GetLaunchStoryboardName())
        device.storyboardName = storyboard;
    return device;
}

// Null for other devices, which sends UpdateOrientation to the launch images even when the state
// says that a storyboard is used.
const char* LaunchNibName(int32_t idiom)
{
    return idiom == kShellIdiomPad ? "LaunchScreen-iPad" : idiom == kShellIdiomPhone ? "LaunchScreen-iPhone" : nullptr;
}

// Works from the given description alone, so the same device gives the same state. Orientation
// codes are 1 portrait, 2 upside down, 3 landscape right and 4 landscape left.
LaunchScreenState ComputeLaunchScreenState(const LaunchScreenDevice& device)
{
    LaunchScreenState state;
    state.device = device;
    const std::vector<std::string>& supported = device.supportedOrientations;
    state.supportsPortrait = splashscreen::Contains(supported, "UIInterfaceOrientationPortrait");
    state.supportsPortraitUpsideDown = splashscreen::Contains(supported, "UIInterfaceOrientationPortraitUpsideDown");
    state.supportsLandscapeRight = splashscreen::Contains(supported, "UIInterfaceOrientationLandscapeRight");
    state.supportsLandscapeLeft = splashscreen::Contains(supported, "UIInterfaceOrientationLandscapeLeft");
    // Among phones, only those with a side of 736 points have a splash that rotates.
    state.splashRotates = device.idiom != kShellIdiomPhone || splashscreen::ScreenSideIs(device, 736.0);
    const char* expected = device.idiom == kShellIdiomPhone ? "LaunchScreen-iPhone" : "LaunchScreen-iPad";
    state.usesLaunchStoryboard = device.os80 && !device.storyboardName.empty() && device.storyboardName == expected;
    // Landscape right is chosen for a storyboard when neither portrait orientation is supported;
    // the other cases start from portrait.
    state.splashOrientation = state.usesLaunchStoryboard && !state.supportsPortrait && !state.supportsPortraitUpsideDown ? 3 : 1;
    if (!state.splashRotates)
    {
        // A fixed splash must settle on one direction, and portrait wins when both kinds are
        // supported.
        if (state.supportsPortrait || state.supportsPortraitUpsideDown)
            state.supportsLandscapeLeft = state.supportsLandscapeRight = false;
        if (state.supportsLandscapeLeft && state.usesLaunchStoryboard)
        {
            // Left gives way to right when both are supported, which fits the 3 set above. With
            // left alone the splash takes 4. A 320 x 568 phone with a storyboard and both
            // landscapes thus ends with right only and orientation 3.
            if (state.supportsLandscapeRight)
                state.supportsLandscapeLeft = false;
            else
                state.splashOrientation = 4;
        }
    }
    return state;
}

// A fixed splash has one picture and so no suffix. For the others an orientation the application
// does not support falls back to a supported kind: portrait asked of a landscape-only application
// gives "-Landscape".
std::string LaunchImageOrientationSuffix(const LaunchScreenState& state, int32_t orientation)
{
    if (!state.splashRotates)
        return "";
    const bool portraitOK = state.supportsPortrait || state.supportsPortraitUpsideDown;
    const bool landscapeOK = state.supportsLandscapeLeft || state.supportsLandscapeRight;
    if ((orientation == 1 || orientation == 2) && portraitOK)
        return "-Portrait";
    if ((orientation == 3 || orientation == 4) && landscapeOK)
        return "-Landscape";
    return portraitOK ? "-Portrait" : "-Landscape";
}

// An empty name means that there is no asset to look for, and UpdateOrientation goes straight to
// the file name.
std::string LaunchImageAssetName(const LaunchScreenState& state)
{
    const LaunchScreenDevice& device = state.device;
    if (!device.os70)
        return "";
    if (device.idiom == kShellIdiomPad)
        return "LaunchImage~iPad";
    if (device.idiom == kShellIdiomPhone)
    {
        if (splashscreen::ScreenSideIs(device, 568.0))
            return "LaunchImage~568h";
        if (splashscreen::ScreenSideIs(device, 667.0))
            return "LaunchImage~667h";
        if (splashscreen::ScreenSideIs(device, 736.0))
            return "LaunchImage~736h";
    }
    return "LaunchImage";
}

// Joins version, orientation, size and scale. With os70 set, a 320 x 568 phone at scale 2 gives
// "LaunchImage-700-568h@2x", and a 414 x 736 phone at scale 3 held in a supported portrait gives
// "LaunchImage-800-Portrait-736h@3x".
std::string LaunchImageFileName(const LaunchScreenState& state, int32_t orientation)
{
    const LaunchScreenDevice& device = state.device;
    const std::string orientationPart = LaunchImageOrientationSuffix(state, orientation);
    std::string version = device.os70 ? "-700" : "";
    if (device.idiom == kShellIdiomPad)
    {
        // The scale of a pad counts as 2 at most, so its names end in "@2x~ipad" or plain "~ipad".
        const double s = std::min(device.scale, 2.0);
        const char* scalePart = s > 2.0 ? "@3x" : s > 1.0 ? "@2x" : "";
        return "LaunchImage" + version + orientationPart + scalePart + "~ipad";
    }
    const double s = std::min(device.scale, 3.0);
    std::string scalePart = s > 2.0 ? "@3x" : s > 1.0 ? "@2x" : "";
    std::string sizePart;
    if (splashscreen::ScreenSideIs(device, 568.0))
        sizePart = "-568h";
    else if (splashscreen::ScreenSideIs(device, 667.0))
    {
        sizePart = "-667h";
        // The two larger phone sizes use "-800" whatever os70 says.
        version = "-800";
        // This size takes the "@2x" picture even on a screen of scale 3.
        if (device.scale > 2.0)
            scalePart = "@2x";
    }
    else if (splashscreen::ScreenSideIs(device, 736.0))
    {
        sizePart = "-736h";
        version = "-800";
    }
    return "LaunchImage" + version + orientationPart + sizePart + scalePart;
}

SplashScreen::SplashScreen(const ShellRect& frame) : ShellView(frame)
{
    SetName("launch view");
    SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
}

SplashScreen* SplashScreen::Instance()
{
    return splashscreen::s_Splash.get();
}

// Tries the storyboard's picture, then the named asset, then the launch image file. Create calls
// it once, and a rotating splash calls it again on each turn.
void SplashScreen::UpdateOrientation(int32_t orientation)
{
    const LaunchScreenState& state = splashscreen::s_State;
    const ShellRect bounds = GetBounds();
    const double scale = state.device.scale;
    // The size is passed on in pixels: 375 x 667 points at scale 2 become 750 x 1334.
    SetScreenSizeAndOrientation(int32_t(bounds.width * scale), int32_t(bounds.height * scale), orientation);
    const char* nib = LaunchNibName(state.device.idiom);
    const std::string nibFolder = nib != nullptr ? state.device.bundlePath + "/" + nib + ".nib" : std::string();
    if (nib != nullptr && state.usesLaunchStoryboard && splashscreen::IsFolder(nibFolder))
    {
        // The storyboard's picture is the same for each orientation, so it is loaded once and
        // later calls leave it to LayoutSubviews to fit it.
        if (m_XibView == nullptr)
        {
            m_XibView = splashscreen::MakeImageView(LoadShellImagePNG(nibFolder + "/view.png", scale));
            m_XibView->SetFrame(GetBounds());
            m_ImagePath = nibFolder + "/view.png";
            AddSubview(m_XibView.get());
        }
        return;
    }
    ShellImagePtr image;
    std::string path;
    if (const std::string asset = LaunchImageAssetName(state); !asset.empty())
    {
        path = state.device.bundlePath + "/Images/" + asset + ".png";
        // Assets are loaded at scale 1 and the files below at the device's scale. Neither attempt
        // logs a missing file, as falling through is normal.
        image = LoadShellImagePNG(path, 1.0, false);
    }
    if (image == nullptr)
    {
        path = state.device.bundlePath + "/" + LaunchImageFileName(state, orientation) + ".png";
        image = LoadShellImagePNG(path, scale, false);
    }
    // Empty when no picture was found. It is set before the image is moved into the view, since
    // the pointer is null after that.
    m_ImagePath = image != nullptr ? path : std::string();
    // The view is kept between turns and only its image changes, so it is added as a subview once.
    // It is made even without a picture, and a later orientation can then fill it.
    if (m_ImageView != nullptr)
        m_ImageView->SetImage(std::move(image));
    else
    {
        m_ImageView = splashscreen::MakeImageView(std::move(image));
        m_ImageView->SetFrame(GetBounds());
        AddSubview(m_ImageView.get());
    }
}

void SplashScreen::LayoutSubviews()
{
    const ShellRect bounds = GetBounds();
    // Both views are null before the first UpdateOrientation and after FreeSubviews; a layout then
    // does nothing.
    if (ShellView* content = m_XibView != nullptr ? m_XibView.get() : m_ImageView.get())
        content->SetFrame(bounds);
}

void SplashScreen::FreeSubviews()
{
    m_ImageView.reset();
    m_XibView.reset();
}

SplashScreenController::SplashScreenController() = default;

SplashScreenController::~SplashScreenController() = default;

SplashScreenController* SplashScreenController::Instance()
{
    return splashscreen::s_Controller.get();
}

const LaunchScreenState& SplashScreenController::GetState() const
{
    return splashscreen::s_State;
}

void SplashScreenController::Create(ShellWindow* window)
{
    Create(window, ReadLaunchScreenDevice());
}

// Taking the device as a parameter lets a caller set up a splash for a description other than that
// of the running device.
void SplashScreenController::Create(ShellWindow* window, const LaunchScreenDevice& device)
{
    LaunchScreenState& state = splashscreen::s_State;
    // Comes first because the orientation queries and UpdateOrientation below read this state.
    state = ComputeLaunchScreenState(device);
    splashscreen::s_Splash = std::make_unique<SplashScreen>(ShellRect {0.0, 0.0, device.screenWidth, device.screenHeight});
    SplashScreen& splash = *splashscreen::s_Splash;
    splash.SetContentScale(device.scale);
    // A fixed splash gets no flexible mask, since OrientView sets its bounds itself.
    if (state.splashRotates)
    {
        splash.SetAutoresizingMask(kShellAutoresizeFlexibleWidth | kShellAutoresizeFlexibleHeight);
        splash.SetAutoresizesSubviews(true);
    }
    // The view is set before the controller becomes the window's root, so the window finds the
    // splash as the controller's view.
    SetView(&splash);
    if (window != nullptr)
    {
        window->SetRootViewController(this);
        window->BringSubviewToFront(&splash);
    }
    const int32_t orientation = GetControllerOrientation(*this);
    // UpdateOrientation reads the bounds, so it runs before OrientView, which may swap their
    // sides.
    splash.UpdateOrientation(orientation);
    OrientView(*this, splash, state.splashRotates ? orientation : state.splashOrientation);
}

int32_t SplashScreenController::SupportedInterfaceOrientations() const
{
    const LaunchScreenState& state = splashscreen::s_State;
    // The bit for orientation code n is 1 << n: portrait with landscape left gives 2 | 16 = 18.
    return (state.supportsPortrait ? 2 : 0) | (state.supportsPortraitUpsideDown ? 4 : 0) | (state.supportsLandscapeRight ? 8 : 0) |
           (state.supportsLandscapeLeft ? 16 : 0);
}

int32_t SplashScreenController::GetInterfaceOrientation() const
{
    const int32_t mask = SupportedInterfaceOrientations();
    const ShellViewHandling* handling = GetShellViewHandling();
    const int32_t device = handling != nullptr ? handling->GetDeviceOrientation() : 1;
    // The device's own orientation is used only if it is one of the four interface codes and is
    // supported. Otherwise the lowest supported code is taken, so a landscape-only application
    // held in portrait gets 3, and 1 is returned when nothing is supported.
    if (device >= 1 && device <= 4 && (mask & OrientationMask(device)) != 0)
        return device;
    for (int32_t code = 1; code <= 4; ++code)
        if ((mask & OrientationMask(code)) != 0)
            return code;
    return 1;
}

void SplashScreenController::WillRotateToInterfaceOrientation(int32_t orientation)
{
    // A fixed splash keeps its picture through a turn, so only a rotating one chooses again.
    if (splashscreen::s_State.splashRotates && SplashScreen::Instance() != nullptr)
        SplashScreen::Instance()->UpdateOrientation(ClampOrientation(orientation));
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int32_t)
{
    // The counterpart for fixed splashes: once the interface has turned, the view is set back to
    // its own orientation.
    if (!splashscreen::s_State.splashRotates && SplashScreen::Instance() != nullptr)
        OrientView(*this, *SplashScreen::Instance(), splashscreen::s_State.splashOrientation);
}

void SplashScreenController::ViewWillTransitionToSize(ShellSize, const ShellAffineTransform* targetTransform)
{
    const ShellAffineTransform transform = targetTransform != nullptr ? *targetTransform : ShellAffineTransform {};
    // The coming orientation is worked out from the present one and the turn; without a transform
    // a default-constructed one is used.
    const int32_t orientation = OrientationAfterTransform(GetControllerOrientation(*this), transform);
    SplashScreen* splash = SplashScreen::Instance();
    if (splash == nullptr)
        return;
    if (splashscreen::s_State.splashRotates)
        splash->UpdateOrientation(orientation);
    // The coordinator's completion, with no animation: on the next turn.
    RunOnNextShellTurn([this]() {
        // The splash may have been hidden or replaced by the time this runs. Comparing Instance()
        // with this uses the pointer's value only, and the comparison comes before this is
        // dereferenced.
        if (!splashscreen::s_State.splashRotates && SplashScreen::Instance() != nullptr && Instance() == this)
            OrientView(*this, *SplashScreen::Instance(), splashscreen::s_State.splashOrientation);
    });
}

void SplashScreenController::DeviceOrientationChanged(int32_t from, int32_t to)
{
    // There are two routes for a turn. With os80 set, the change goes through the size transition
    // with the sides swapped; otherwise the older pair of calls runs, the first before and the
    // second after the turn.
    if (GetShellStateFlags().os80)
    {
        const ShellAffineTransform transform = TransformFromOrientation(from, to);
        const ShellRect bounds = GetView()->GetBounds();
        ViewWillTransitionToSize({bounds.height, bounds.width}, &transform);
        return;
    }
    WillRotateToInterfaceOrientation(to);
    DidRotateFromInterfaceOrientation(from);
}

void ShowSplashScreen(ShellWindow* window)
{
    // The controller is stored before Create runs, so Instance() already finds it while the window
    // and the view are being set up.
    splashscreen::s_Controller = std::make_unique<SplashScreenController>();
    splashscreen::s_Controller->Create(window);
}

void HideSplashScreen()
{
    if (SplashScreen* splash = splashscreen::s_Splash.get())
    {
        // The root is cleared only if it is still the splash's controller; one that has been
        // installed since then stays in place.
        if (ShellWindow* window = splash->GetWindow(); window != nullptr && window->GetRootViewController() == splashscreen::s_Controller.get())
            window->SetRootViewController(nullptr);
        // The view leaves the window before its children and then the view itself are freed, so
        // the view tree keeps no pointer to them.
        splash->RemoveFromSuperview();
        splash->FreeSubviews();
    }
    // The controller refers to the splash view, so it goes first. When nothing is shown both
    // resets do nothing.
    splashscreen::s_Controller.reset();
    splashscreen::s_Splash.reset();
}

const char* GetLaunchStoryboardName()
{
    if (!splashscreen::s_StoryboardRead)
    {
        // Set even if the key turns out to be missing, so the property list is read for this name
        // at most once.
        splashscreen::s_StoryboardRead = true;
        const PropertyListValue info = ReadBundleInfoPlist(std::string());
        if (const PropertyListValue* name = info.Find("UILaunchStoryboardName"); name != nullptr && name->type == PropertyListValue::kString)
            splashscreen::s_StoryboardName = name->text;
    }
    // The pointer leads into a static string that is not changed after the first read, so callers
    // may keep it.
    return splashscreen::s_StoryboardName.empty() ? nullptr : splashscreen::s_StoryboardName.c_str();
}

int32_t GetControllerOrientation(const ShellViewController& controller)
{
    const int32_t orientation = controller.GetInterfaceOrientation();
    // Codes from 5 up are not interface orientations and are taken as portrait.
    return orientation >= 5 ? 1 : orientation;
}

// Turns the view to the code and gives it bounds that match, however it was turned before.
void OrientView(const ShellViewController& controller, ShellView& view, int32_t code)
{
    // With os80 set, the turn is measured from the controller's present orientation; otherwise it
    // is the full rotation for the code.
    const ShellAffineTransform transform = GetShellStateFlags().os80
                                               ? TransformFromOrientation(ClampOrientation(controller.GetInterfaceOrientation()), code)
                                               : RotationTransformOfOrientation(code);
    // The difference between the view's present transform and the new one. When they are equal it
    // is the identity, and a repeated call leaves the size alone.
    const ShellAffineTransform m = ConcatTransforms(InvertTransform(view.GetTransform()), transform);
    const ShellRect old = view.GetBounds();
    view.SetTransform(transform);
    // The old size is put through that difference, and the absolute values drop the signs of the
    // rotation. A quarter turn (a 0, b 1, c -1, d 0) makes 320 x 568 into 568 x 320; a half turn
    // keeps 320 x 568.
    view.SetBounds({0.0, 0.0, std::fabs(old.width * m.a + old.height * m.c), std::fabs(old.width * m.b + old.height * m.d)});
}
