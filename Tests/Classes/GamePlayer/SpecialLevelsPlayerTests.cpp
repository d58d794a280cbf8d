// The first special level reached as a player reaches it, in one run of the real player on the
// game's own build (full-size screen, virtual clock): from a saved progress that keeps the last
// challenge of the first gate (the second area's tenth level) with the special level still shut,
// the gate's scripted ride to its finish announces the special level (the unlock popup, its key
// saved as 1); the popup's continue, the results' title button and the title's progress button
// lead to the progress page, whose pages dragged to their end show the special levels' tile, the
// first entry open and the three others locked (each badge's colour read back from the frame),
// with the page's back button; a tap on the first entry plays it through the loading scene. The
// popup's, the tile's and the special level's frames are kept under frames/ for a person to look
// at; no line reports an error or an exception. A special's ride saves under the special's own
// key, not as the level whose challenges it plays, and its run menu's way to the level list
// opens the last area's list on its first level, with its details shown (a frame kept too).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"
#include "Tests/PngFilesForTests.h"

namespace speciallevelsplayertests
{
using namespace playerbinary;
namespace Progress = GameNames::Progress;

// The scripted rides' touches are in points of the eighth-size screen; this run is full size.
constexpr int32_t kRideDivisor = 8;
constexpr float kPixelsPerRidePoint = 2.0f * float(kRideDivisor);
// Frames for a screen to settle: the results after the popup's continue, a scene through the
// loading scene, the pages' spring after a drag.
constexpr uint64_t kSettleFrames = 120;
constexpr uint64_t kLoadFrames = 240;
// The progress page's drags: along its level-1 rows (which take drags on a fresh area too), in
// points from the right edge to the left, each eased out before the next.
constexpr int32_t kDragY = 105, kDragFrom = 540, kDragTo = 40, kDragSteps = 20, kDragCount = 3, kDragPause = 40;

struct Ride
{
    std::string touches;
    uint64_t quit = 0;
};

// The level's scripted ride, its touches moved to the full-size screen, and its quit frame.
Ride LoadRide(const char* scene)
{
    std::ifstream file(std::string(VORNA_LEVEL_RIDES_FOLDER) + "/" + scene + ".events");
    Ride ride;
    for (std::string line; std::getline(file, line);)
    {
        std::istringstream words(line);
        int32_t frame = 0, finger = 0;
        float x = 0.0f, y = 0.0f;
        std::string event, phase;
        if (line.rfind('#', 0) == 0 || !(words >> frame >> event))
            continue;
        if (event == "quit")
            ride.quit = uint64_t(frame);
        else if (event == "touch" && words >> finger >> phase >> x >> y)
            ride.touches += TouchLine(frame, finger, phase.c_str(), x * kPixelsPerRidePoint, y * kPixelsPerRidePoint);
    }
    return ride;
}

std::string LevelKey(int32_t area, int32_t level)
{
    return Progress::kLevelKeyPrefix + std::to_string(area) + Progress::kLevelKeySeparator + std::to_string(level);
}

// A tap on the listed button from the frame after the listing.
std::string TapOn(const ListedButton& button, uint64_t frame)
{
    return ButtonTouchLine(frame, 0, "began", button) + ButtonTouchLine(frame + 4, 0, "ended", button);
}

struct Picture
{
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    // The pixel at a point of the listing (two pixels a point).
    const uint8_t* At(float pointX, float pointY) const { return pixels.data() + (size_t(pointY * 2.0f) * size_t(width) + size_t(pointX * 2.0f)) * 4; }
};

// The frame's picture, kept under frames/ by the name.
::testing::AssertionResult KeepPicture(const std::string& folder, uint64_t frame, const std::string& name, Picture& picture)
{
    char png[32];
    std::snprintf(png, sizeof(png), "/frame-%05llu.png", (unsigned long long)frame);
    bool alpha = false;
    if (!DecodePNG(folder + png, picture.width, picture.height, alpha, picture.pixels))
        return ::testing::AssertionFailure() << "no picture " << folder << png;
    std::error_code error;
    std::filesystem::create_directories("frames", error);
    std::filesystem::copy_file(folder + png, "frames/SpecialLevels-" + name + ".png", std::filesystem::copy_options::overwrite_existing, error);
    return ::testing::AssertionSuccess();
}

class SpecialLevelsPlayer : public GameContentSuite<::testing::Test>
{
};

TEST_F(SpecialLevelsPlayer, TheGatesLastChallengeOpensTheSpecialLevelWhichTheProgressPageStarts)
{
    ASSERT_TRUE(s_Built);
    const char* gate = GameNames::Challenges::kSpecialGateScenes[0];
    const char* special = GameNames::RunEnd::kSpecialScenes[0];
    const Ride ride = LoadRide(gate);
    ASSERT_LT(0u, ride.quit) << gate << "'s ride has no quit line";
    const TemporaryFolder home, pictures;
    // The gate's area open and its fourth challenge kept from an earlier run.
    ASSERT_TRUE(SetCloudMirrorValues(home.Path(), {{Progress::kUnlockArea2, 1}, {LevelKey(2, 10) + Progress::kChallengeStem + "4", 1}}));
    const ScopedHome scopedHome(home.Path());
    PipedPlayer player;
    ASSERT_TRUE(player.Start(*s_Folder, pictures.Path(), DrawingOnlyPictures({"-scene", gate, "-screen", GameScreenArgument(), "-screenshot-dir", pictures.Path()})));

    // The ride to the finish, the ride button let go once the run has stopped.
    const std::string letGo = TouchLine(int(ride.quit) - 20, 0, "ended", GameNames::RidingScene::kRideButtonCentreX, GameNames::RidingScene::kRideButtonCentreY);
    const uint64_t popupFrame = ride.quit;
    ButtonListing listing = player.ListAt(ride.touches + letGo + std::to_string(popupFrame) + " picture\n", popupFrame);
    ASSERT_TRUE(listing.valid) << player.Output();
    const ListedButton* popupContinue = EnabledButton(listing, "UnlockContinue");
    ASSERT_NE(nullptr, popupContinue) << "no unlock popup at the gate's finish:\n" << player.Output();

    // Its continue, then the results' way to the title and the title's way to the progress page.
    listing = player.ListAt(TapOn(*popupContinue, listing.frame + 1), listing.frame + kSettleFrames);
    const ListedButton* toTitle = EnabledButton(listing, GameNames::RunMenu::kTitleButton);
    ASSERT_NE(nullptr, toTitle) << player.Output();
    listing = player.ListAt(TapOn(*toTitle, listing.frame + 1), listing.frame + kLoadFrames);
    ASSERT_EQ(GameNames::Scenes::kTitle, listing.scene) << player.Output();
    const ListedButton* toProgress = EnabledButton(listing, GameNames::TitleScene::kProgressButton);
    ASSERT_NE(nullptr, toProgress) << player.Output();
    listing = player.ListAt(TapOn(*toProgress, listing.frame + 1), listing.frame + kLoadFrames);
    ASSERT_EQ(GameNames::Scenes::kAreaMenu, listing.scene) << player.Output();

    // The pages dragged to their end, where the special levels' tile stands.
    std::string drags;
    uint64_t frame = listing.frame + 1;
    for (int32_t drag = 0; drag < kDragCount; ++drag, frame += kDragSteps + kDragPause)
    {
        drags += std::to_string(frame) + " touch 1 began " + std::to_string(kDragFrom) + " " + std::to_string(kDragY) + "\n";
        for (int32_t step = 1; step <= kDragSteps; ++step)
            drags += std::to_string(frame + step) + " touch 1 " + (step == kDragSteps ? "ended " : "moved ") +
                     std::to_string(kDragFrom + (kDragTo - kDragFrom) * step / kDragSteps) + " " + std::to_string(kDragY) + "\n";
    }
    const uint64_t tileFrame = frame + kSettleFrames;
    listing = player.ListAt(drags + std::to_string(tileFrame) + " picture\n", tileFrame);
    ASSERT_TRUE(listing.valid) << player.Output();
    EXPECT_NE(nullptr, EnabledButton(listing, GameNames::LevelListScene::kBackButton)) << "the progress page's way back";
    const ListedButton* open = EnabledButton(listing, special);
    ASSERT_NE(nullptr, open) << "the open special level's entry is not on the screen:\n" << player.Output();
    // A locked entry's collider is off: the event camera does not reach it.
    for (int32_t j = 1; j < 4; ++j)
        EXPECT_EQ(nullptr, EnabledButton(listing, GameNames::RunEnd::kSpecialScenes[j])) << GameNames::RunEnd::kSpecialScenes[j] << " takes taps while locked";
    const ListedButton openEntry = *open;

    // The open entry plays its level through the loading scene.
    const uint64_t specialFrame = listing.frame + kLoadFrames;
    listing = player.ListAt(TapOn(openEntry, listing.frame + 1) + std::to_string(specialFrame - 1) + " picture\n", specialFrame);
    EXPECT_EQ(special, listing.scene) << player.Output();
    EXPECT_EQ(0, player.Finish());
    const std::string& output = player.Output();
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    EXPECT_TRUE(LinesInOrder(output, {SceneLoadedLine(gate), SceneLoadedLine(GameNames::Scenes::kTitle), SceneLoadedLine(GameNames::Scenes::kAreaMenu),
                                      SceneLoadedLine(GameNames::Scenes::kLoading), SceneLoadedLine(special)}))
        << output;
    EXPECT_EQ(1, CloudMirrorValue(home.Path(), special));
    for (int32_t j = 1; j < 4; ++j)
        EXPECT_EQ(0, CloudMirrorValue(home.Path(), GameNames::RunEnd::kSpecialScenes[j])) << GameNames::RunEnd::kSpecialScenes[j];

    // The frames: the popup, and the tile with the open entry's badge in the open colour and the
    // locked ones' in the locked grey (left on the badge, clear of its lock and its text).
    Picture picture;
    ASSERT_TRUE(KeepPicture(pictures.Path(), popupFrame, "unlock-popup", picture));
    ASSERT_TRUE(KeepPicture(pictures.Path(), specialFrame - 1, "special-level", picture));
    ASSERT_TRUE(KeepPicture(pictures.Path(), tileFrame, "progress-page", picture));
    const float pointsPerUnit = float(GameNames::DataFolder::kScreenWidth) / float(GameNames::TitleScene::kUIDesignWidth) / 2.0f;
    const float badgeX = openEntry.tapX - 210.0f * pointsPerUnit;
    const uint8_t* badge = picture.At(badgeX, openEntry.tapY);
    EXPECT_LT(int(badge[0]) + 40, int(badge[1])) << "the open badge: " << int(badge[0]) << " " << int(badge[1]) << " " << int(badge[2]);
    for (int32_t j = 1; j < 4; ++j)
    {
        const uint8_t* grey = picture.At(badgeX, openEntry.tapY + float(j) * GameNames::ProgressScene::kSpecialEntrySpacing * pointsPerUnit);
        EXPECT_NEAR(int(grey[0]), int(grey[1]), 12) << GameNames::RunEnd::kSpecialScenes[j] << "'s badge " << int(grey[0]) << " " << int(grey[1]) << " " << int(grey[2]);
        EXPECT_NEAR(int(grey[1]), int(grey[2]), 12) << GameNames::RunEnd::kSpecialScenes[j];
        EXPECT_LT(90, int(grey[1])) << GameNames::RunEnd::kSpecialScenes[j];
    }
}

TEST_F(SpecialLevelsPlayer, ASpecialsRideSavesUnderItsOwnKeyAndItsLevelsButtonOpensTheLastAreasList)
{
    ASSERT_TRUE(s_Built);
    const char* special = GameNames::RunEnd::kSpecialScenes[0];
    const Ride ride = LoadRide(special);
    ASSERT_LT(0u, ride.quit) << special << "'s ride has no quit line";
    const TemporaryFolder home, pictures;
    const ScopedHome scopedHome(home.Path());
    PipedPlayer player;
    ASSERT_TRUE(player.Start(*s_Folder, pictures.Path(), DrawingOnlyPictures({"-scene", special, "-screen", GameScreenArgument(), "-screenshot-dir", pictures.Path()})));
    const std::string letGo = TouchLine(int(ride.quit) - 20, 0, "ended", GameNames::RidingScene::kRideButtonCentreX, GameNames::RidingScene::kRideButtonCentreY);
    ButtonListing listing = player.ListAt(ride.touches + letGo, ride.quit);
    const ListedButton* levels = EnabledButton(listing, GameNames::RunMenu::kLevelsButton);
    ASSERT_NE(nullptr, levels) << "no way to the level list at the special's finish:\n" << player.Output();
    const uint64_t listFrame = listing.frame + kLoadFrames;
    listing = player.ListAt(TapOn(*levels, listing.frame + 1) + std::to_string(listFrame) + " picture\n", listFrame);
    EXPECT_EQ(GameNames::Scenes::kLevelList, listing.scene) << player.Output();
    EXPECT_NE(nullptr, EnabledButton(listing, GameNames::LevelListScene::kBackButton)) << "the level list's way back";
    EXPECT_EQ(0, player.Finish());
    const std::string& output = player.Output();
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;

    // Saved under the special's key; the last area's last level, whose challenges it plays, untouched.
    EXPECT_EQ(1, CloudMirrorValue(home.Path(), special + std::string(Progress::kChallengeStem) + "1"));
    EXPECT_EQ(1, CloudMirrorValue(home.Path(), special + std::string(GameNames::RunEnd::kFinishedSuffix)));
    for (const std::string& key : LevelCompletionKeys(GameNames::RunEnd::kSpecialRecordArea, GameNames::RunEnd::kSpecialRecordLevel))
        EXPECT_EQ(0, CloudMirrorValue(home.Path(), key)) << key;

    // The details panel names the first level: its title's light text on the dark panel, left of
    // the challenge column (which an empty panel leaves dark).
    Picture picture;
    ASSERT_TRUE(KeepPicture(pictures.Path(), listFrame, "level-list-from-special", picture));
    int32_t lit = 0;
    for (float y = 186.0f; y <= 200.0f; y += 1.0f)
        for (float x = 100.0f; x <= 220.0f; x += 1.0f)
        {
            const uint8_t* pixel = picture.At(x, y);
            lit += pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200 ? 1 : 0;
        }
    EXPECT_LT(40, lit) << "the details panel shows no level's title";
}
}
