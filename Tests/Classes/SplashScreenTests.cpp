// The launch screen and the loading spinner: the launch image's names by device, screen, scale,
// orientations and storyboard, the nib rule, the held orientation, the screen manager's report,
// the spinner's styles, and the launch view read back as the window shows it before the first
// scene frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/Overlays/ActivityIndicator.h"
#include "Classes/Views/OrientationSupport.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Views/ShellWindow.h"
#include "Classes/Overlays/SplashScreen.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Tests/Classes/ShellScreenForTests.h"
#include "Tests/Classes/ShellViewFrameSurfaces.h"
#include "Tests/PngFilesForTests.h"

namespace
{
// These are the strings the launch code compares supported orientations with. In the expected
// values below they answer to numbers: portrait is 1, landscape right is 3 and landscape left is
// 4.
const char* const kPortrait = "UIInterfaceOrientationPortrait";
const char* const kUpsideDown = "UIInterfaceOrientationPortraitUpsideDown";
const char* const kRight = "UIInterfaceOrientationLandscapeRight";
const char* const kLeft = "UIInterfaceOrientationLandscapeLeft";

// Leaves bundlePath and the system flags at the struct's defaults. The storyboard rows further
// down rely on the default os80 being on, since a device with it off gets no storyboard.
LaunchScreenDevice Device(int32_t idiom, double width, double height, double scale, std::vector<std::string> orientations,
                          std::string storyboard = "")
{
    LaunchScreenDevice device;
    device.idiom = idiom;
    device.screenWidth = width;
    device.screenHeight = height;
    device.scale = scale;
    device.supportedOrientations = std::move(orientations);
    device.storyboardName = std::move(storyboard);
    return device;
}

TEST(LaunchScreenNamesTest, TheImageNamesFollowTheDeviceTheScreenTheScaleAndTheOrientations)
{
    struct Case
    {
        const char* name;
        LaunchScreenDevice device;
        bool os70;
        int32_t orientation;
        // The asset name comes from the state alone, while the file name also takes the
        // orientation to show. An iPad therefore has one asset name but a Portrait or a Landscape
        // file.
        const char* asset;
        const char* file;
    };
    // The size part follows the longer side, whichever way round the screen is given: 736 by 414
    // still yields 736h. The 736-point row at scale 3 and orientation 4 gives
    // LaunchImage-800-Landscape-736h@3x, while the 568-point phone gets no Landscape part even at
    // orientation 3.
    const Case cases[] = {
        {"a 667-point phone, portrait only, system 9", Device(kShellIdiomPhone, 375, 667, 2, {kPortrait}), true, 1, "LaunchImage~667h",
         "LaunchImage-800-667h@2x"},
        {"a 667-point phone at scale 3 takes the @2x image", Device(kShellIdiomPhone, 375, 667, 3, {kPortrait}), true, 1,
         "LaunchImage~667h", "LaunchImage-800-667h@2x"},
        {"a 736-point phone (it rotates), landscape left only, scale 3", Device(kShellIdiomPhone, 736, 414, 3, {kLeft}), true, 4,
         "LaunchImage~736h", "LaunchImage-800-Landscape-736h@3x"},
        {"an iPad at scale 2 held in landscape", Device(kShellIdiomPad, 1024, 768, 2, {kPortrait, kRight, kLeft}), true, 3,
         "LaunchImage~iPad", "LaunchImage-700-Landscape@2x~ipad"},
        {"an iPad at scale 3 is capped at @2x", Device(kShellIdiomPad, 768, 1024, 3, {kPortrait}), true, 1, "LaunchImage~iPad",
         "LaunchImage-700-Portrait@2x~ipad"},
        {"the 568-point phone of this build", Device(kShellIdiomPhone, 568, 320, 2, {kLeft, kRight}), true, 3, "LaunchImage~568h",
         "LaunchImage-700-568h@2x"},
        {"a 480-point phone below system 7", Device(kShellIdiomPhone, 480, 320, 1, {kPortrait}), false, 1, "", "LaunchImage"},
        {"another idiom", Device(kShellIdiomOther, 1920, 1080, 1, {kLeft}), true, 4, "LaunchImage", "LaunchImage-700-Landscape"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The table is const, so the row's device is copied before its system flag is set.
        LaunchScreenDevice device = c.device;
        device.os70 = c.os70;
        const LaunchScreenState state = ComputeLaunchScreenState(device);
        EXPECT_EQ(c.asset, LaunchImageAssetName(state));
        EXPECT_EQ(c.file, LaunchImageFileName(state, c.orientation));
    }
}

TEST(LaunchScreenNamesTest, TheStoryboardTheRotationAndTheHeldOrientationFollowTheIdiomAndTheOrientations)
{
    struct Case
    {
        const char* name;
        LaunchScreenDevice device;
        bool rotates, storyboard;
        // The orientation the launch view is held at. It can be 1 although landscapes are
        // supported, as the 736-point row shows.
        int32_t held;
        bool left, right;
    };
    // With a storyboard, a phone without portrait is held in a landscape: left alone gives 4, and
    // both together give 3 with left dropped. A phone that lists portrait is held at 1 and loses
    // its landscapes unless it is one that rotates.
    const Case cases[] = {
        {"a phone naming its storyboard", Device(kShellIdiomPhone, 568, 320, 2, {kPortrait}, "LaunchScreen-iPhone"), false, true, 1, false,
         false},
        {"a storyboard named otherwise", Device(kShellIdiomPhone, 568, 320, 2, {kPortrait}, "Launch"), false, false, 1, false, false},
        {"a pad naming the phone's storyboard", Device(kShellIdiomPad, 1024, 768, 2, {kPortrait}, "LaunchScreen-iPhone"), true, false, 1,
         false, false},
        {"landscape left only with a storyboard is held at 4", Device(kShellIdiomPhone, 568, 320, 2, {kLeft}, "LaunchScreen-iPhone"), false,
         true, 4, true, false},
        {"both landscapes with a storyboard keep the right one", Device(kShellIdiomPhone, 568, 320, 2, {kLeft, kRight}, "LaunchScreen-iPhone"),
         false, true, 3, false, true},
        {"a portrait phone drops its landscapes", Device(kShellIdiomPhone, 568, 320, 2, {kPortrait, kLeft, kRight}), false, false, 1, false,
         false},
        {"a 736-point phone rotates and keeps them", Device(kShellIdiomPhone, 414, 736, 3, {kPortrait, kLeft}), true, false, 1, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const LaunchScreenState state = ComputeLaunchScreenState(c.device);
        EXPECT_EQ(c.rotates, state.splashRotates);
        EXPECT_EQ(c.storyboard, state.usesLaunchStoryboard);
        EXPECT_EQ(c.held, state.splashOrientation);
        EXPECT_EQ(c.left, state.supportsLandscapeLeft);
        EXPECT_EQ(c.right, state.supportsLandscapeRight);
    }
    // Below system 8.0 no storyboard is used.
    LaunchScreenDevice old = Device(kShellIdiomPhone, 568, 320, 2, {kPortrait}, "LaunchScreen-iPhone");
    // The same device as the first row, which does use its storyboard, so the flag alone makes the
    // difference.
    old.os80 = false;
    EXPECT_FALSE(ComputeLaunchScreenState(old).usesLaunchStoryboard);
}

// The shell's system while a launch test runs: 8.0 and later. Restore puts the flags back and
// takes down the spinner and the splash the test left up.
class LaunchShellSystem
{
public:
    void Use()
    {
        // The flags are copied whole before any is changed. A second Use without a Restore between
        // them would save the changed flags as the ones to put back.
        m_Flags = GetShellStateFlags();
        GetShellStateFlags().os70 = GetShellStateFlags().os80 = true;
    }
    void Restore()
    {
        // Writes back what Use saved, so Use has to come first. The spinner is then taken down
        // before the launch view it may sit on.
        GetShellStateFlags() = m_Flags;
        HideActivityIndicator();
        HideSplashScreen();
    }

private:
    ShellStateFlags m_Flags;
};

// A bundle folder of the test's own, with the screen manager made.
class LaunchScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folders.
        // Tests within one process share the name and rely on TearDown to empty it.
        m_Bundle = std::filesystem::temp_directory_path() / ("vorna-launch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Bundle);
        // The screen manager has to exist before a test creates the launch view, because the view
        // reports its pixel size to it.
        StartShellScreenManagerForTests();
        m_System.Use();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the launch view goes while the screen manager still exists.
        m_System.Restore();
        StopShellScreenManagerForTests();
        // A leftover image would change the next test's result, since a named image is preferred
        // to a bundle file.
        std::filesystem::remove_all(m_Bundle);
    }
    // A PNG of one colour.
    void WritePNG(const std::filesystem::path& path, int32_t width, int32_t height, const uint8_t rgba[4])
    {
        // Callers may name a file inside a folder that does not exist yet, such as Images or the
        // nib folder.
        std::filesystem::create_directories(path.parent_path());
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = rgba[i % 4];
        // Rows are packed without padding, so a 4-pixel row is 16 bytes. With one colour
        // throughout, the order of the rows does not matter here.
        const ImageView view(width, height, width * 4, kTexFormatRGBA32, pixels.data());
        dynamic_array<uint8_t> png;
        // On failure this returns from the helper alone, before any file is written.
        ASSERT_TRUE(EncodeImageToPNG(view, png));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the test looks for it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    // Works on a copy, because the folder's path is known only once SetUp has run.
    LaunchScreenDevice BundleDevice(LaunchScreenDevice device)
    {
        device.bundlePath = m_Bundle.string();
        return device;
    }

    std::filesystem::path m_Bundle;
    LaunchShellSystem m_System;
};

TEST_F(LaunchScreenTest, AStoryboardPhoneLoadsTheNibViewOnceAndLooksUpNoImage)
{
    const uint8_t green[4] = {0, 255, 0, 255};
    // Both the nib picture and a matching named image are on disk, so the checks below show that
    // the nib is chosen rather than merely left over.
    WritePNG(m_Bundle / "LaunchScreen-iPhone.nib" / "view.png", 4, 4, green);
    WritePNG(m_Bundle / "Images" / "LaunchImage~568h.png", 4, 4, green);
    ShellWindow window({0.0, 0.0, 568.0, 320.0});
    SplashScreenController controller;
    controller.Create(&window, BundleDevice(Device(kShellIdiomPhone, 568, 320, 2, {kLeft, kRight}, "LaunchScreen-iPhone")));
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(nullptr, splash);
    // The screen manager heard the launch view's pixels.
    EXPECT_EQ(1136, GetScreenManager().GetWidth());
    // Pixels are points times scale: 568 by 320 at scale 2 is 1136 by 640.
    EXPECT_EQ(640, GetScreenManager().GetHeight());
    ShellView* nib = splash->GetXibView();
    ASSERT_NE(nullptr, nib);
    EXPECT_EQ(nullptr, splash->GetImageView());
    EXPECT_EQ((m_Bundle / "LaunchScreen-iPhone.nib" / "view.png").string(), splash->GetImagePath());
    // Asking for the other landscape must keep the same nib view. An equal pointer before and
    // after shows that it was not built again.
    splash->UpdateOrientation(4);
    EXPECT_EQ(nib, splash->GetXibView());
    EXPECT_EQ(&controller, window.GetRootViewController());
    EXPECT_EQ(splash, window.GetSubviews().back());
}

TEST_F(LaunchScreenTest, ANonRotatingLaunchViewIsTurnedToItsHeldOrientationAndTheImageComesByAssetThenByFile)
{
    const uint8_t blue[4] = {0, 0, 255, 255};
    // No named image: the bundle file of step 5.
    WritePNG(m_Bundle / "LaunchImage-700-568h@2x.png", 2, 2, blue);
    ShellWindow window({0.0, 0.0, 568.0, 320.0});
    SplashScreenController controller;
    controller.Create(&window, BundleDevice(Device(kShellIdiomPhone, 568, 320, 2, {kLeft, kRight})));
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(nullptr, splash);
    EXPECT_EQ((m_Bundle / "LaunchImage-700-568h@2x.png").string(), splash->GetImagePath());
    // Held in portrait while the window is landscape: a quarter turn, its sides swapped.
    EXPECT_EQ(1, controller.GetState().splashOrientation);
    // The window's orientation is read from the controller, and the expected transform is the turn
    // from there to the held orientation, 1.
    const int32_t shown = GetControllerOrientation(controller);
    const ShellAffineTransform expected = TransformFromOrientation(shown, 1);
    EXPECT_NEAR(expected.a, splash->GetTransform().a, 1e-9);
    EXPECT_NEAR(expected.b, splash->GetTransform().b, 1e-9);
    // Bounds are in the view's own, turned coordinates, so width and height are swapped, while the
    // frame below is measured in the window.
    EXPECT_NEAR(320.0, splash->GetBounds().width, 1e-9);
    EXPECT_NEAR(568.0, splash->GetBounds().height, 1e-9);
    // Its frame still covers the window.
    EXPECT_NEAR(568.0, splash->GetFrame().width, 1e-9);
    // A named image wins once it is there.
    WritePNG(m_Bundle / "Images" / "LaunchImage~568h.png", 2, 2, blue);
    // The named image was written after Create, so finding it shows that an orientation update
    // looks the image up again, unlike the nib view.
    splash->UpdateOrientation(1);
    EXPECT_EQ((m_Bundle / "Images" / "LaunchImage~568h.png").string(), splash->GetImagePath());
    // A turn of the device puts it back to the held orientation.
    controller.DidRotateFromInterfaceOrientation(3);
    // For a quarter turn b is plus or minus one, so its sign tells which way the view is turned.
    EXPECT_NEAR(expected.b, splash->GetTransform().b, 1e-9);
    // Each orientation is the bit at its number: 1 << 4 is 16 for landscape left and 1 << 3 is 8
    // for right. Portrait's bit is absent although the view is held in portrait.
    EXPECT_EQ(16 | 8, controller.SupportedInterfaceOrientations());
}

TEST_F(LaunchScreenTest, TheSpinnerComesWithTheStyleKeyOnceAndIsCentredOnTheLaunchView)
{
    struct Case
    {
        const char* name;
        const char* plist;
        // -1 stands for no spinner, which is what a plist without the key gives.
        int32_t style;
    };
    const Case cases[] = {
        {"no key", "", -1},
        {"style 0", "<key>Vorna_LoadingActivityIndicatorStyle</key><integer>0</integer>", 0},
        {"style 2 as text", "<key>Vorna_LoadingActivityIndicatorStyle</key><string>2</string>", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Opening the stream truncates the file, so each row replaces the plist of the row before.
        std::ofstream(m_Bundle / "Info.plist") << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" << c.plist << "</dict></plist>";
        EXPECT_EQ(c.style, ReadLoadingIndicatorStyle(m_Bundle.string()));
    }
    ShellView launch({0.0, 0.0, 568.0, 320.0});
    ShowActivityIndicator(&launch, -1);
    EXPECT_EQ(nullptr, GetActivityIndicator());
    ShowActivityIndicator(&launch, 0);
    ActivityIndicator* first = GetActivityIndicator();
    ASSERT_NE(nullptr, first);
    // A second request while a spinner is up changes nothing: the same object stays and keeps
    // style 0.
    ShowActivityIndicator(&launch, 1);
    EXPECT_EQ(first, GetActivityIndicator());
    EXPECT_EQ(0, first->GetStyle());
    EXPECT_EQ(&launch, first->GetSuperview());
    // The middle of a 568 by 320 view is 284, 160.
    EXPECT_NEAR(284.0, first->GetCenter().x, 1e-9);
    EXPECT_NEAR(160.0, first->GetCenter().y, 1e-9);
    EXPECT_NEAR(37.0, first->GetBounds().width, 1e-9);
    // The spokes: the leading one is brighter than the one behind it, grey for style 2.
    const auto white = DrawActivityIndicatorImage(0, 2.0, 0);
    // The 37-point spinner drawn at scale 2 is 74 pixels wide.
    EXPECT_EQ(74, white->width);
    // Column 37 is the middle. Rows 12 and 62 both lie 25 pixels from the middle row, so they fall
    // on opposite spokes.
    const uint8_t* lead = white->PixelAt(37, 12);
    const uint8_t* behind = white->PixelAt(37, 74 - 12);
    EXPECT_EQ(255, lead[0]);
    // The spokes' fading is compared in the alpha channel, not in the colour.
    EXPECT_GT(lead[3], behind[3]);
    EXPECT_EQ(128, DrawActivityIndicatorImage(2, 1.0, 0)->PixelAt(10, 3)[0]);
    first->AdvancePhase();
    EXPECT_EQ(1, first->GetPhase());
    HideActivityIndicator();
    EXPECT_EQ(nullptr, GetActivityIndicator());
    // Hiding also takes the spinner out of its superview, not just out of the global pointer.
    EXPECT_TRUE(launch.GetSubviews().empty());
}

// The launch view as the window shows it before the first scene frame: the shell's views alone.
template <typename Surface>
class LaunchViewFrameTest : public Surface
{
protected:
    void SetUp() override
    {
        // The surface is set up first and taken down last, so the launch view and its drawing live
        // within its lifetime.
        Surface::SetUp();
        m_System.Use();
    }
    void TearDown() override
    {
        m_System.Restore();
        // View drawing is released while the surface still exists. The this-> is needed because
        // the base class depends on the template parameter.
        this->ReleaseViewDrawing();
        Surface::TearDown();
    }
    LaunchShellSystem m_System;
};
TYPED_TEST_SUITE(LaunchViewFrameTest, ShellViewFrameSurfaces);

TYPED_TEST(LaunchViewFrameTest, TheLaunchImageAndTheSpinnerArePresentedBeforeAnyFrame)
{
    const std::filesystem::path bundle = std::filesystem::temp_directory_path() / ("vorna-launch-frame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(bundle / "Images");
    // A portrait image, top half red and bottom half green: shown turned into the landscape window.
    std::vector<uint8_t> pixels(16 * 32 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        // i / 4 is the pixel and dividing by 16 gives its row: pixel 255 is in row 15 and red,
        // pixel 256 in row 16 and green.
        const bool top = i / 4 / 16 < 16;
        pixels[i] = top ? 255 : 0, pixels[i + 1] = top ? 0 : 255, pixels[i + 2] = 0, pixels[i + 3] = 255;
    }
    // The encoder stores the last row first.
    std::vector<uint8_t> rows(pixels.size());
    // Each row is 16 pixels of 4 bytes, 64 in all. Row 0 is copied to byte 1984, the start of row
    // 31.
    for (int y = 0; y < 32; ++y)
        std::copy_n(pixels.data() + y * 64, 64, rows.data() + (31 - y) * 64);
    dynamic_array<uint8_t> png;
    ASSERT_TRUE(EncodeImageToPNG(ImageView(16, 32, 64, kTexFormatRGBA32, rows.data()), png));
    std::ofstream(bundle / "Images" / "LaunchImage.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

    // A fatal failure inside StartSurface would return from that function alone. The wrapper stops
    // the test too.
    ASSERT_NO_FATAL_FAILURE(this->StartSurface());
    ShellWindow window({0.0, 0.0, 32.0, 32.0});
    window.MakeKeyAndVisible();
    // Landscape only and without a storyboard, so the view is held in portrait and appears turned
    // in the window.
    LaunchScreenDevice device = Device(kShellIdiomPhone, 32, 32, 2, {kLeft, kRight});
    device.bundlePath = bundle.string();
    SplashScreenController controller;
    controller.Create(&window, device);
    ShowActivityIndicator(SplashScreen::Instance(), 1);
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> frame = this->PresentViewsOnly(width, height);
    ASSERT_EQ(size_t(width) * size_t(height) * 4, frame.size());
    ASSERT_GT(width, 0);
    WriteFramePNG(std::string("launch-view-before-the-first-frame-") + TypeParam::kName, width, height, frame);
    // Turns window points, counted from the top left, into a pixel of a frame whose first row is
    // the bottom one. In a 64 by 64 frame, point 3, 16 is column 6, row 31, byte 7960. Coordinates
    // must stay below 32, or the index leaves its row or the buffer.
    auto at = [&](double x, double y) {
        return frame.data() + (size_t(height - 1 - int32_t(y / 32.0 * height)) * size_t(width) + size_t(x / 32.0 * width)) * 4;
    };
    // The image's top lies on one side of the window, its bottom on the other.
    const uint8_t* left = at(3.0, 16.0);
    const uint8_t* right = at(29.0, 16.0);
    // Exactly one side must be red, and likewise green. Which side is left open, as it depends on
    // the direction of the turn.
    EXPECT_NE(left[0] > 128, right[0] > 128);
    EXPECT_NE(left[1] > 128, right[1] > 128);
    // The spinner's white spokes round the middle (turned with the launch view).
    int32_t white = 0;
    // Takes 126 samples on a circle of 7.5 points round the window's middle, where it crosses the
    // spokes.
    for (double angle = 0.0; angle < 2.0 * M_PI; angle += 0.05)
    {
        const uint8_t* p = at(16.0 + 7.5 * std::cos(angle), 16.0 + 7.5 * std::sin(angle));
        // The image has no blue, so a pixel bright in all three channels must come from the
        // spinner.
        white += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
    }
    // The bound is low because the gaps and the faded spokes let the image through and do not
    // count as white.
    EXPECT_GT(white, 3);
    std::filesystem::remove_all(bundle);
}
}
