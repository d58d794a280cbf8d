// The real player started on Area1 of the game's own build with the ride button held from the
// 30th frame: the rider rides the course, passes the finish and lands, which completes level 1;
// the cloud-prefs mirror then holds level 1's completion challenge, its finished flag and area
// 1's key, and no line reports an exception, an error or a warning. The builder's sources wake
// silent as it makes the scene, so its output holds no audio message either. The player's
// pictures of two frames show the ride under the sky with the ride button, then the results.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"
#include "Tests/PngFilesForTests.h"

namespace ridingplayertests
{
using namespace playerbinary;

// The ride past the finish ends and saves the level at frame 487, 457 frames after the press, at
// the headless player's 30 frames a second (every frame a 30th of a second on the virtual clock,
// so every run the same), and the results panel is up by frame 500: the results' picture is
// taken three seconds after the save, and the run ends ten frames later.
const char* const kFrames = "590";
const char* const kResultsFrame = "00580";
// A half-size screen: the pictures stay readable for a person, at a quarter of the fragment
// work (the full-size riding frames are the read-back suite's and the screenshots script's).
constexpr int32_t kScreenDivisor = 2;

TEST(RidingPlayer, HoldingTheRideButtonOnArea1RidesToTheFinishAndCompletesTheLevel)
{
    namespace Scene = GameNames::RidingScene;
    TemporaryFolder folder;
    TemporaryFolder home;
    std::string builderOutput;
    ASSERT_TRUE(BuildContent(folder, false, {}, &builderOutput));
    EXPECT_EQ(std::vector<std::string>{}, AudioMessageLines(builderOutput)) << builderOutput;
    const ScopedHome scopedHome(home.Path());
    const std::string events = folder.Path() + "/events.txt";
    std::ofstream(events) << TouchLine(30, 0, "began", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, kScreenDivisor);
    std::string output;
    const std::string shots = folder.Path() + "/shots";
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, DrawingOnlyPictures({"-scene", GameNames::DataFolder::kAreaScenes[0], "-screen", GameScreenArgument(kScreenDivisor), "-frames",
                                                     kFrames, "-events", events, "-screenshot-frames", std::string("240,") + kResultsFrame,
                                                     "-screenshot-dir", shots})),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    EXPECT_EQ(std::vector<std::string>{}, AudioMessageLines(output)) << output;
    for (const std::string& key : LevelCompletionKeys(1, 1))
        EXPECT_EQ(1, CloudMirrorValue(home.Path(), key)) << key << " not saved within " << kFrames << " frames in:\n" << output;

    // Both pictures are kept under "frames/" in the test's folder for a person to look at.
    std::error_code error;
    std::filesystem::create_directories("frames", error);
    for (const char* frame : {"00240", kResultsFrame})
        std::filesystem::copy_file(shots + "/frame-" + frame + ".png", std::string("frames/RidingPlayer-frame-") + frame + ".png",
                                   std::filesystem::copy_options::overwrite_existing, error);
    // Riding: the top row is sky; the ride button is its orange disc under the finger.
    int32_t width = 0, height = 0;
    bool alpha = false;
    std::vector<uint8_t> ride, results;
    ASSERT_TRUE(DecodePNG(shots + "/frame-00240.png", width, height, alpha, ride));
    ASSERT_EQ(GameNames::DataFolder::kScreenWidth / kScreenDivisor, width);
    ASSERT_EQ(GameNames::DataFolder::kScreenHeight / kScreenDivisor, height);
    auto at = [&](const std::vector<uint8_t>& pixels, int32_t x, int32_t y) { return pixels.data() + (size_t(y) * width + x) * 4; };
    int32_t sky = 0;
    for (int32_t x = 0; x < width; ++x)
        sky += at(ride, x, 0)[2] > at(ride, x, 0)[0] + 20 ? 1 : 0;
    EXPECT_GE(sky, width * 95 / 100);
    const uint8_t* button = at(ride, (Scene::kRideButtonCentreX - 60) / kScreenDivisor, Scene::kRideButtonCentreY / kScreenDivisor);
    EXPECT_TRUE(button[0] > 200 && button[1] > 80 && button[1] < 170 && button[2] < 90) << int(button[0]) << " " << int(button[1]) << " " << int(button[2]);
    // After the finish: the results panel's dark blue left of the screen's middle.
    ASSERT_TRUE(DecodePNG(shots + "/frame-" + kResultsFrame + ".png", width, height, alpha, results));
    const uint8_t* panel = at(results, width / 4, height / 2);
    EXPECT_TRUE(panel[2] >= panel[0] && panel[0] < 50 && panel[2] < 70) << int(panel[0]) << " " << int(panel[1]) << " " << int(panel[2]);
}
}
