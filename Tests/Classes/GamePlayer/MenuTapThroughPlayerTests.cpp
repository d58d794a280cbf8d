// The real player on the game's own build, at half the game's 1136 x 640 screen (the UI scales
// with its height; the full-size frames are the read-back suites') and on the virtual clock,
// tapped through the menus as a player taps them (events at the game's points): the title's
// settings screen and back, the garage and back, the customisation's colour picker painting a
// part and back, the paint shown again after a relaunch, the garage's and the customisation's ride
// buttons, area 1's level list with its details panel, its next-goal button and its back
// button to the title, the progress page's area tile to its level list, and the progress page's
// pages dragged to their end from anywhere on a fresh save. Frames taken along the way show each
// screen open and closed again; no run logs an error, warning or exception line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"
#include "Tests/PngFilesForTests.h"

namespace
{
using namespace playerbinary;
namespace Scenes = GameNames::Scenes;

struct Rgb
{
    int32_t r, g, b;
};

constexpr int32_t kScreenDivisor = 2;

// A pixel of a stored frame (top row first) by its pixel on the full-size screen.
Rgb PixelOf(const std::string& file, int32_t fullX, int32_t fullY)
{
    const int32_t x = fullX / kScreenDivisor, y = fullY / kScreenDivisor;
    int32_t width = 0, height = 0;
    bool alpha = false;
    std::vector<uint8_t> pixels;
    if (!DecodePNG(file, width, height, alpha, pixels) || x >= width || y >= height)
        return {-1, -1, -1};
    const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {p[0], p[1], p[2]};
}

bool Near(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) <= 10 && std::abs(a.g - b.g) <= 10 && std::abs(a.b - b.b) <= 10;
}

// The menus' backdrop the title's camera clears to, the settings panel's and the garage's
// backdrops, and the level list's details panel.
constexpr Rgb kTitleBackdrop{23, 43, 79};
constexpr Rgb kSettingsPanel{31, 41, 66};
constexpr Rgb kGarageBackdrop{26, 31, 51};

class MenuTapThroughPlayer : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_Built = BuildContent(s_Folder, false, {}); }
    void SetUp() override { ASSERT_TRUE(s_Built); }

    // A run of the frames with the events, its pictures of the shot frames in a folder of its own
    // and a home of its own unless one is given (a relaunch keeps the saved preferences); its
    // output. Only the pictures' frames are drawn unless the game reads the screen on other frames.
    std::string Run(int32_t frames, const std::string& events, const std::string& shots, const TemporaryFolder& pictures,
                    bool everyFrameDrawn = false, const TemporaryFolder* keptHome = nullptr)
    {
        const TemporaryFolder ownHome;
        const ScopedHome scopedHome((keptHome != nullptr ? *keptHome : ownHome).Path());
        const std::string file = pictures.Path() + "/events.txt";
        std::ofstream(file) << events;
        std::string output;
        std::vector<std::string> arguments = {"-screen", GameScreenArgument(kScreenDivisor), "-frames", std::to_string(frames),
                                              "-events", file, "-screenshot-frames", shots, "-screenshot-dir", pictures.Path()};
        EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(s_Folder, everyFrameDrawn ? arguments : DrawingOnlyPictures(arguments)),
                                kRunTimeoutMilliseconds, &output))
            << output;
        return output;
    }

    static inline TemporaryFolder s_Folder;
    static inline ::testing::AssertionResult s_Built = ::testing::AssertionFailure();
};

// A tap: the touch down and up again at the game's point on the full-size screen.
std::string Tap(int32_t frame, int32_t x, int32_t y)
{
    const std::string at = " " + std::to_string(x / kScreenDivisor) + " " + std::to_string(y / kScreenDivisor) + "\n";
    return std::to_string(frame) + " touch 0 began" + at + std::to_string(frame + 3) + " touch 0 ended" + at;
}
}

// The title's settings button opens the settings panel at the screen's right (frame 200), and the
// back button closes it again (frame 420): the title's backdrop shows where the panel was.
TEST_F(MenuTapThroughPlayer, TheSettingsButtonOpensTheSettingsScreenAndBackClosesIt)
{
    const TemporaryFolder pictures;
    const std::string output = Run(421, Tap(60, 384, 288) + Tap(220, 57, 36), "200,420", pictures);
    EXPECT_EQ(1u, CountOf(output, SceneLoadedLine(Scenes::kTitle))) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    const Rgb open = PixelOf(pictures.Path() + "/frame-00200.png", 1000, 40);
    const Rgb closed = PixelOf(pictures.Path() + "/frame-00420.png", 1000, 40);
    EXPECT_TRUE(Near(kSettingsPanel, open)) << open.r << " " << open.g << " " << open.b;
    EXPECT_TRUE(Near(kTitleBackdrop, closed)) << closed.r << " " << closed.g << " " << closed.b;
}

// The garage button opens the garage over its dark backdrop, and its back button returns to the
// title.
TEST_F(MenuTapThroughPlayer, TheGarageButtonOpensTheGarageAndBackReturnsToTheTitle)
{
    const TemporaryFolder pictures;
    const std::string output = Run(441, Tap(60, 183, 288) + Tap(220, 57, 36), "200,440", pictures);
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    const Rgb open = PixelOf(pictures.Path() + "/frame-00200.png", 1000, 40);
    const Rgb closed = PixelOf(pictures.Path() + "/frame-00440.png", 1000, 40);
    EXPECT_TRUE(Near(kGarageBackdrop, open)) << open.r << " " << open.g << " " << open.b;
    EXPECT_TRUE(Near(kTitleBackdrop, closed)) << closed.r << " " << closed.g << " " << closed.b;
}

// The bike button opens the customisation: the frame's button picks the frame, a tap on the
// palette paints it (the appearance logs the part it paints), and the back button returns to the
// title. Every frame is drawn: the palette's tap takes its colour from the screen.
TEST_F(MenuTapThroughPlayer, TheCustomisationsColourPickerPaintsThePickedPartAndBackReturnsToTheTitle)
{
    const TemporaryFolder pictures;
    const std::string output = Run(461, Tap(60, 284, 288) + Tap(200, 155, 216) + Tap(240, 140, 257) + Tap(280, 57, 36), "460", pictures, true);
    EXPECT_EQ(1u, CountOf(output, "Painting part: Frame")) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    const Rgb closed = PixelOf(pictures.Path() + "/frame-00460.png", 1000, 40);
    EXPECT_TRUE(Near(kTitleBackdrop, closed)) << closed.r << " " << closed.g << " " << closed.b;
}

// The garage's and the customisation's ride buttons, their way on, ride area 1's first level:
// the title leaves through the loading scene for area 1's scene, and its bike stands in view there.
TEST_F(MenuTapThroughPlayer, TheGaragesAndTheCustomisationsRideButtonsRideAreaOnesFirstLevel)
{
    const struct
    {
        const char* view;
        std::string taps;
    } cases[] = {{"garage", Tap(60, 183, 288) + Tap(220, 495, 268)}, {"customisation", Tap(60, 284, 288) + Tap(220, 495, 283)}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.view);
        const TemporaryFolder pictures;
        const std::string output = Run(700, test.taps, "699", pictures);
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
        const size_t loading = output.find(SceneLoadedLine(Scenes::kLoading));
        ASSERT_NE(std::string::npos, loading) << output;
        EXPECT_NE(std::string::npos, output.find(SceneLoadedLine(GameNames::DataFolder::kAreaScenes[0]), loading)) << output;
        // The course's sky along the top: the level is drawn, not the loading scene's black.
        const Rgb sky = PixelOf(pictures.Path() + "/frame-00699.png", 568, 10);
        EXPECT_GT(sky.b, 150) << sky.r << " " << sky.g << " " << sky.b;
    }
}

// The pixels of the region (full-size screen pixels, every second one: the stored frame's own) near
// the colour; -1 when the frame cannot be read.
int32_t CountInRegion(const std::string& file, const Rgb& colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    int32_t width = 0, height = 0;
    bool alpha = false;
    std::vector<uint8_t> pixels;
    if (!DecodePNG(file, width, height, alpha, pixels))
        return -1;
    int32_t count = 0;
    for (int32_t y = y0 / kScreenDivisor; y < std::min(y1 / kScreenDivisor, height); ++y)
        for (int32_t x = x0 / kScreenDivisor; x < std::min(x1 / kScreenDivisor, width); ++x)
        {
            const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            count += std::abs(p[0] - colour.r) <= 16 && std::abs(p[1] - colour.g) <= 16 && std::abs(p[2] - colour.b) <= 16 ? 1 : 0;
        }
    return count;
}

// The paint is saved: a tap on the palette turns the customisation's frame tubes to the colour
// drawn under the tap (frame 239 has none of it in the bike's part of the screen, frame 300 the
// tubes), and after a relaunch with the same saved preferences the customisation's bike shows that
// colour again from the start.
TEST_F(MenuTapThroughPlayer, ThePaintedColourShowsAtOnceAndAgainAfterARelaunch)
{
    constexpr int32_t kBikeX0 = 700, kBikeY0 = 330, kBikeX1 = 1100, kBikeY1 = 520;
    const TemporaryFolder home, painting, relaunch;
    const std::string painted = Run(301, Tap(60, 284, 288) + Tap(200, 155, 216) + Tap(240, 140, 257), "239,300", painting, true, &home);
    EXPECT_EQ(1u, CountOf(painted, "Painting part: Frame")) << painted;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(painted)) << painted;
    const std::string before = painting.Path() + "/frame-00239.png";
    // The palette's pixel under the tap, which the picker reads.
    const Rgb picked = PixelOf(before, 2 * 140, 2 * 257);
    EXPECT_GT(std::max({picked.r, picked.g, picked.b}) - std::min({picked.r, picked.g, picked.b}), 80) << "not a palette colour";
    EXPECT_EQ(0, CountInRegion(before, picked, kBikeX0, kBikeY0, kBikeX1, kBikeY1));
    const int32_t shown = CountInRegion(painting.Path() + "/frame-00300.png", picked, kBikeX0, kBikeY0, kBikeX1, kBikeY1);
    EXPECT_GT(shown, 100) << picked.r << " " << picked.g << " " << picked.b;

    const std::string relaunched = Run(201, Tap(60, 284, 288), "200", relaunch, false, &home);
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(relaunched)) << relaunched;
    EXPECT_GT(CountInRegion(relaunch.Path() + "/frame-00200.png", picked, kBikeX0, kBikeY0, kBikeX1, kBikeY1), shown / 2);
}

// Area 1's tile opens its level list through the loading scene with level 1's details panel (dark,
// along the bottom); the panel's next-goal button steps its goals, and the back button loads the
// title again.
TEST_F(MenuTapThroughPlayer, TheLevelListShowsItsDetailsAndItsBackButtonReturnsToTheTitle)
{
    const TemporaryFolder pictures;
    const std::string output = Run(501, Tap(60, 114, 139) + Tap(300, 258, 298) + Tap(360, 38, 23), "290", pictures);
    const size_t list = output.find(SceneLoadedLine(Scenes::kLevelList));
    ASSERT_NE(std::string::npos, list) << output;
    EXPECT_NE(std::string::npos, output.find(SceneLoadedLine(Scenes::kTitle), list)) << "the back button did not load the title\n" << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    const Rgb panel = PixelOf(pictures.Path() + "/frame-00290.png", 1090, 610);
    EXPECT_TRUE(Near(kSettingsPanel, panel)) << panel.r << " " << panel.g << " " << panel.b;
}

// The title's progress button opens the progress page, where area 1's level rows show level 1
// open (its badge in the lowest band) and level 2 locked (grey); area 1's tile leaves through the
// loading scene for area 1's level list.
TEST_F(MenuTapThroughPlayer, TheProgressPagesAreaTileOpensItsLevelListThroughTheLoadingScene)
{
    const TemporaryFolder pictures;
    const std::string output = Run(421, Tap(60, 479, 285) + Tap(240, 63, 74), "230,420", pictures);
    const size_t page = output.find(SceneLoadedLine(Scenes::kAreaMenu));
    ASSERT_NE(std::string::npos, page) << output;
    const size_t loading = output.find(SceneLoadedLine(Scenes::kLoading), page);
    ASSERT_NE(std::string::npos, loading) << "the tile did not load the loading scene\n" << output;
    EXPECT_NE(std::string::npos, output.find(SceneLoadedLine(Scenes::kLevelList), loading)) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    const Rgb open = PixelOf(pictures.Path() + "/frame-00230.png", 30, 211);
    const Rgb locked = PixelOf(pictures.Path() + "/frame-00230.png", 30, 243);
    // The badge's panel sprite lightens the band's colour a little.
    EXPECT_TRUE(open.r > 200 && open.g < 130 && open.b < 120) << open.r << " " << open.g << " " << open.b;
    EXPECT_TRUE(Near(Rgb{150, 150, 150}, locked)) << locked.r << " " << locked.g << " " << locked.b;
}

// A drag of the pages: the finger down at the game's point on the full-size screen, moved
// 500 points to the left over 20 frames and up there.
std::string DragLeft(int32_t frame, int32_t x, int32_t y)
{
    constexpr int32_t kSteps = 20, kLength = 500;
    std::string lines;
    for (int32_t step = 0; step <= kSteps; ++step)
    {
        const char* phase = step == 0 ? "began" : step == kSteps ? "ended" : "moved";
        lines += std::to_string(frame + step) + " touch 1 " + phase + " " + std::to_string((x - kLength * step / kSteps) / kScreenDivisor) + " " +
                 std::to_string(y / kScreenDivisor) + "\n";
    }
    return lines;
}

// On a fresh save only area 1 is open, and a locked area's tile and its locked rows take no
// touches; the pages still follow drags that start over a locked row, in the gap between two
// tiles or below the tiles: three drags from there bring the special levels' tile (purple) to the
// screen's right where area 4's tile stood, and area 1's tile (red at its foot) leaves the screen.
TEST_F(MenuTapThroughPlayer, TheProgressPagesFollowDragsFromAnywhereToTheSpecialLevelsTile)
{
    constexpr Rgb kSpecialTile{91, 61, 132}, kAreaOneFoot{221, 91, 77};
    constexpr int32_t kTileX0 = 880, kTileY0 = 100, kTileX1 = 1130, kTileY1 = 600;
    const struct
    {
        const char* where;
        int32_t x, y;
    } cases[] = {{"a locked area's locked row", 540, 200}, {"the gap between two tiles", 282, 200}, {"below the tiles", 400, 312}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.where);
        const TemporaryFolder pictures;
        const std::string output = Run(421, Tap(60, 479, 285) + DragLeft(200, test.x, test.y) + DragLeft(260, test.x, test.y) + DragLeft(320, test.x, test.y),
                                       "199,420", pictures);
        EXPECT_EQ(1u, CountOf(output, SceneLoadedLine(Scenes::kAreaMenu))) << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
        const std::string before = pictures.Path() + "/frame-00199.png", after = pictures.Path() + "/frame-00420.png";
        EXPECT_TRUE(Near(kAreaOneFoot, PixelOf(before, 30, 560)));
        EXPECT_EQ(0, CountInRegion(before, kSpecialTile, kTileX0, kTileY0, kTileX1, kTileY1));
        const Rgb foot = PixelOf(after, 30, 560);
        EXPECT_FALSE(Near(kAreaOneFoot, foot)) << "the pages did not move";
        EXPECT_GT(CountInRegion(after, kSpecialTile, kTileX0, kTileY0, kTileX1, kTileY1), 1000) << "the special levels' tile is not at the end";
    }
}
