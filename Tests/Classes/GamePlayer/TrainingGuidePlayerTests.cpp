// The real player started on each training scene of the game's own build, on a half-size screen
// and the virtual clock, taken through the scene's guided lesson by taps: the guide's button shows
// the lesson's first text on the menu panel, its OK slides the panel away and leaves the guide's
// button, the guide's button shows the second text, its OK gives the rider the controls, the ride
// button held rides to the lesson's zone, which ends the lesson with its last step on the panel,
// and that step's OK starts the lesson over with a new run (the panel gone, the guide's button
// back, which shows the first text again). Each step's picture is checked where the panel, the
// guide's button and the ride button stand; the three texts differ; no line reports an
// exception, an error or a warning. The pictures are kept under "frames/" for a person to look
// at. The four lessons are passed in turn by riding them with the jumps and tricks they teach,
// and tick their buttons on the progress page. The training's start scene passes on to the first
// lesson, which the progress page's first training button starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"
#include "Tests/PngFilesForTests.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"
#include "Tools/ContentBuilder/Scenes/TrainingGuides.h"

namespace trainingguideplayertests
{
using namespace playerbinary;
namespace Screen = GameNames::DataFolder;

constexpr int32_t kDivisor = 2;
// The places on the game's full-size screen (pixels from the top left): the guide's button at the
// bottom edge, the panel's OK under its text, and a corner of the panel and of the guide's button
// that no text covers; the panel's text box.
constexpr float kGuideButtonX = 568.0f, kGuideButtonY = 560.0f;
constexpr float kOkX = 568.0f, kOkY = 350.0f;
constexpr int32_t kPanelCornerX = 208, kPanelCornerY = 380;
constexpr int32_t kGuideCornerX = 318, kGuideCornerY = 560;
constexpr int32_t kTextLeft = 218, kTextTop = 210, kTextRight = 918, kTextBottom = 290;

// The taps' frames: the panel waits for the scene's first 20 frames, slides in within a fifth of a
// second and out again; the ride waits for the controls' fade after the second OK.
constexpr int32_t kFirstStep = 30, kClosed = 70, kSecondStep = 110, kRide = 150, kHold = 180;
constexpr int32_t kShown = 30;
// The headless player's 30 frames a second cover a metre of the held ride in about 3.2 frames;
// the end step's notice waits half a second before the panel.
constexpr float kFramesPerMetre = 3.2f;
constexpr int32_t kEndStepDelay = 70;

struct Picture
{
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* At(int32_t fullX, int32_t fullY) const { return pixels.data() + (size_t(fullY / kDivisor) * width + fullX / kDivisor) * 4; }
};

::testing::AssertionResult Load(const std::string& path, Picture& picture)
{
    bool alpha = false;
    if (!DecodePNG(path, picture.width, picture.height, alpha, picture.pixels))
        return ::testing::AssertionFailure() << "no picture " << path;
    return ::testing::AssertionSuccess();
}

// The dark blue-grey of the lesson's panels (and of the guide's button).
bool DarkPanel(const uint8_t* p)
{
    return p[0] < 60 && p[1] < 70 && p[2] < 90 && p[2] >= p[0];
}

bool OrangeRideButton(const uint8_t* p)
{
    return p[0] > 200 && p[1] > 80 && p[1] < 170 && p[2] < 90;
}

// How much the text boxes of two pictures differ (sum of channel differences).
int64_t TextDifference(const Picture& a, const Picture& b)
{
    int64_t sum = 0;
    for (int32_t y = kTextTop; y < kTextBottom; y += kDivisor)
        for (int32_t x = kTextLeft; x < kTextRight; x += kDivisor)
            for (int32_t c = 0; c < 3; ++c)
                sum += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
    return sum;
}

class TrainingGuidePlayer : public GameContentSuite<::testing::TestWithParam<const char*>>
{
};

TEST_P(TrainingGuidePlayer, TapsTakeTheLessonThroughEveryStepAndItsEndStartsItOver)
{
    namespace Scene = GameNames::RidingScene;
    ASSERT_TRUE(s_Built);
    const std::string scene = GetParam();
    const trainingguides::Guide* guide = trainingguides::FindGuide(scene.c_str());
    ASSERT_NE(nullptr, guide);
    const int32_t endStep = kHold + int32_t(guide->zoneX * kFramesPerMetre) + kEndStepDelay;
    const int32_t restarted = endStep + 60;
    const int32_t firstAgain = restarted + 10 + kShown;
    TemporaryFolder home;
    const ScopedHome scopedHome(home.Path());
    const std::string events = home.Path() + "/events.txt";
    std::ofstream(events) << TapLines(kFirstStep, 0, kGuideButtonX, kGuideButtonY, kDivisor) << TapLines(kClosed, 0, kOkX, kOkY, kDivisor)
                          << TapLines(kSecondStep, 0, kGuideButtonX, kGuideButtonY, kDivisor) << TapLines(kRide, 0, kOkX, kOkY, kDivisor)
                          << TouchLine(kHold, 1, "began", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, kDivisor)
                          << TouchLine(endStep - 5, 1, "ended", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, kDivisor)
                          << TapLines(endStep + 5, 0, kOkX, kOkY, kDivisor) << TapLines(restarted + 10, 0, kGuideButtonX, kGuideButtonY, kDivisor);
    const int32_t frames[] = {kFirstStep - 5, kFirstStep + kShown, kClosed + kShown, kSecondStep + kShown, kHold + 60, endStep, restarted, firstAgain};
    std::string list;
    for (int32_t frame : frames)
        list += (list.empty() ? "" : ",") + std::to_string(frame);
    const std::string shots = home.Path() + "/shots";
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(*s_Folder, DrawingOnlyPictures({"-scene", scene, "-screen", GameScreenArgument(kDivisor), "-frames",
                                                                    std::to_string(firstAgain + 1), "-events", events, "-screenshot-frames", list,
                                                                    "-screenshot-dir", shots})),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;

    std::vector<Picture> pictures(std::size(frames));
    std::error_code error;
    std::filesystem::create_directories("frames", error);
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frame-%05d.png", frames[i]);
        ASSERT_TRUE(Load(shots + "/" + name, pictures[i]));
        ASSERT_EQ(Screen::kScreenWidth / kDivisor, pictures[i].width);
        std::filesystem::copy_file(shots + "/" + name, "frames/TrainingGuide-" + scene + "-" + name, std::filesystem::copy_options::overwrite_existing, error);
    }
    const Picture &start = pictures[0], &first = pictures[1], &closed = pictures[2], &second = pictures[3], &riding = pictures[4], &end = pictures[5],
                  &again = pictures[6], &firstAgainPicture = pictures[7];
    struct Expectation
    {
        const Picture* picture;
        const char* step;
        bool panel, guideButton, rideButton;
    };
    const Expectation expectations[] = {
        {&start, "before the lesson", false, true, false}, {&first, "the first text", true, false, false},
        {&closed, "between the texts", false, true, false}, {&second, "the second text", true, false, false},
        {&riding, "riding", false, false, true},            {&end, "the end step", true, false, false},
        {&again, "the lesson over again", false, true, false},   {&firstAgainPicture, "the first text again", true, false, false},
    };
    for (const Expectation& e : expectations)
    {
        SCOPED_TRACE(scene + ": " + e.step);
        EXPECT_EQ(e.panel, DarkPanel(e.picture->At(kPanelCornerX, kPanelCornerY)));
        EXPECT_EQ(e.guideButton, DarkPanel(e.picture->At(kGuideCornerX, kGuideCornerY)));
        EXPECT_EQ(e.rideButton, OrangeRideButton(e.picture->At(Scene::kRideButtonCentreX - 60, Scene::kRideButtonCentreY)));
    }
    // Each step its own text.
    EXPECT_GT(TextDifference(first, second), 0);
    EXPECT_GT(TextDifference(second, end), 0);
    EXPECT_GT(TextDifference(first, end), 0);
    // The lesson over again starts at its first text (only the scene behind the panel differs).
    EXPECT_LT(TextDifference(first, firstAgainPicture) * 4, TextDifference(first, second));
}

// Under the lesson's card only its OK takes taps: the guide's bar leaves the screen while a text is
// up and comes back with the card's OK until both texts are shown, and the ride has no bar. Every
// lesson, through the player's button listing and the pictures of the two texts (the bar's corner
// no longer its dark panel).
TEST_F(TrainingGuidePlayer, TheGuidesBarGoesWhileTheLessonsCardIsUpAndComesBackWithItsOk)
{
    namespace Guide = GameNames::MenuSequence;
    ASSERT_TRUE(s_Built);
    for (const char* scene : Screen::kIntroScenes)
    {
        if (trainingguides::FindGuide(scene) == nullptr)
            continue;
        SCOPED_TRACE(scene);
        const TemporaryFolder home, pictures;
        const ScopedHome scopedHome(home.Path());
        PipedPlayer player;
        ASSERT_TRUE(player.Start(*s_Folder, pictures.Path(),
                                 DrawingOnlyPictures({"-scene", scene, "-screen", GameScreenArgument(kDivisor), "-screenshot-dir", pictures.Path()})));
        ButtonListing listing = player.ListAt("", kFirstStep - 5);
        // Each step: the button tapped, and whether the card's OK and the guide's bar take taps after it.
        struct Step
        {
            const char* tapped;
            bool ok, bar;
        };
        const Step steps[] = {
            {Guide::kGuideButton, true, false}, {Guide::kRunButton, false, true}, {Guide::kGuideButton, true, false}, {Guide::kRunButton, false, false}};
        // The cards' pictures, written as the player goes on and read once it has ended.
        std::vector<std::string> cards;
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.tapped);
            const ListedButton* button = EnabledButton(listing, step.tapped);
            ASSERT_NE(nullptr, button) << player.Output();
            const uint64_t tap = listing.frame + 1;
            listing = player.ListAt(ButtonTouchLine(tap, 0, "began", *button) + ButtonTouchLine(tap + 4, 0, "ended", *button), tap + kShown + 10);
            ASSERT_TRUE(listing.valid) << player.Output();
            EXPECT_EQ(step.ok, EnabledButton(listing, Guide::kRunButton) != nullptr);
            EXPECT_EQ(step.bar, EnabledButton(listing, Guide::kGuideButton) != nullptr);
            if (!step.ok)
                continue;
            const uint64_t frame = listing.frame + 2;
            listing = player.ListAt(std::to_string(frame) + " picture\n", frame + 1);
            char name[32];
            std::snprintf(name, sizeof(name), "frame-%05llu.png", (unsigned long long)frame);
            cards.push_back(name);
        }
        EXPECT_EQ(0, player.Finish());
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(player.Output())) << player.Output();
        // Each card's picture: the panel up, the bar's place empty.
        std::error_code error;
        std::filesystem::create_directories("frames", error);
        for (const std::string& name : cards)
        {
            Picture picture;
            ASSERT_TRUE(Load(pictures.Path() + "/" + name, picture));
            std::filesystem::copy_file(pictures.Path() + "/" + name, std::string("frames/TrainingGuideCard-") + scene + "-" + name,
                                       std::filesystem::copy_options::overwrite_existing, error);
            EXPECT_TRUE(DarkPanel(picture.At(kPanelCornerX, kPanelCornerY))) << name;
            EXPECT_FALSE(DarkPanel(picture.At(kGuideCornerX, kGuideCornerY))) << name;
        }
    }
}

// The progress page's first training button starts the first lesson: through the loading scene
// to the training's start scene, whose level set-up passes on through the loading scene again to
// the lesson (on the wall clock: the loading scene loads asynchronously).
TEST_F(TrainingGuidePlayer, TheFirstTrainingButtonStartsTheFirstLessonThroughTheTrainingsStart)
{
    namespace Progress = GameNames::ProgressScene;
    ASSERT_TRUE(s_Built);
    TemporaryFolder home;
    const ScopedHome scopedHome(home.Path());
    const std::string events = home.Path() + "/events.txt";
    std::ofstream(events) << TapLines(30, 0, Progress::kTraining1ScreenX, Progress::kTraining1ScreenY, 4);
    std::string output;
    EXPECT_EQ(0, RunProgram(PlayerArguments(*s_Folder, DrawingOnlyPictures({"-scene", GameNames::Scenes::kAreaMenu, "-screen", GameScreenArgument(4), "-frames", "300",
                                                        "-events", events})),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_TRUE(LinesInOrder(output, {SceneLoadedLine(GameNames::Scenes::kAreaMenu), SceneLoadedLine(GameNames::Scenes::kLoading),
                                      SceneLoadedLine(GameNames::Themes::kSetupScene1), SceneLoadedLine(GameNames::Scenes::kLoading),
                                      SceneLoadedLine(Screen::kIntroScenes[0])}))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
}

// A scripted jump off a kicker, in frames of the virtual clock: the ride button let go on the
// kicker's face (held, the pedalling pulls the bike down in the air), the stick pushed that far
// from its centre (full-size screen pixels) before the lip and let go in the air, so the trick
// starts at take-off and is over before the landing, and the ride button held again after it. A
// second push (frame 0: none) starts a second trick in the same air once the first is over.
struct StickPush
{
    int32_t frame;
    float x, y;
};
struct Jump
{
    int32_t release;
    StickPush pushes[2];
    int32_t regain;
};
constexpr float kSupermanX = -60.0f, kSupermanY = 0.0f;
constexpr float kCanCanX = 44.0f, kCanCanY = -44.0f;
constexpr float kXUpX = -44.0f, kXUpY = -44.0f;
constexpr int32_t kStickHeld = 9;
// The frames from the end step's OK until the lesson is kept: the fourth's OK ends the run, whose
// results panel keeps it.
constexpr int32_t kKeptAfterOk = 40;

// A lesson ridden as taught: both its texts, the ride held from kHold, its jumps, and the tap on
// its end step's OK that keeps the lesson (0: the finish's results panel keeps it, at that frame).
// The fourth lesson's launch ramp, after a long run-up, gives the air for an x-up and a can-can.
struct LessonRide
{
    int32_t jumpCount;
    Jump jumps[3];
    int32_t end;
    // A frame high in a jump's air (0: none kept), while the lesson's hint shows.
    int32_t airborne = 0;
};
constexpr LessonRide kLessonRides[] = {
    {0, {}, 0},
    {3,
     {{287, {{294, kSupermanX, kSupermanY}}, 331}, {433, {{443, kSupermanX, kSupermanY}}, 481}, {581, {{591, kSupermanX, kSupermanY}}, 631}},
     711},
    {2, {{297, {{306, kCanCanX, kCanCanY}}, 344}, {464, {{472, kCanCanX, kCanCanY}}, 514}}, 593},
    {1, {{432, {{443, kXUpX, kXUpY}, {465, kCanCanX, kCanCanY}}, 513}}, 673, 475},
};

// The notice panel's dark pixels in a rectangle of the full-size screen, as a fraction of it.
float DarkShare(const Picture& picture, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    int32_t dark = 0, all = 0;
    for (int32_t y = top; y < bottom; y += kDivisor)
        for (int32_t x = left; x < right; x += kDivisor, ++all)
            dark += DarkPanel(picture.At(x, y)) ? 1 : 0;
    return all > 0 ? float(dark) / float(all) : 0.0f;
}

std::string LessonEvents(const LessonRide& ride)
{
    namespace Scene = GameNames::RidingScene;
    std::string events = TapLines(kFirstStep, 0, kGuideButtonX, kGuideButtonY, kDivisor) + TapLines(kClosed, 0, kOkX, kOkY, kDivisor) +
                         TapLines(kSecondStep, 0, kGuideButtonX, kGuideButtonY, kDivisor) + TapLines(kRide, 0, kOkX, kOkY, kDivisor) +
                         TouchLine(kHold, 1, "began", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, kDivisor);
    const float x = float(Scene::kTrickStickCentreX), y = float(Scene::kTrickStickCentreY);
    for (int32_t j = 0; j < ride.jumpCount; ++j)
    {
        const Jump& jump = ride.jumps[j];
        events += TouchLine(jump.release, 1, "ended", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, kDivisor);
        for (const StickPush& push : jump.pushes)
            if (push.frame > 0)
                events += TouchLine(push.frame, 2, "began", x, y, kDivisor) + TouchLine(push.frame + 1, 2, "moved", x + push.x, y + push.y, kDivisor) +
                          TouchLine(push.frame + kStickHeld, 2, "ended", x + push.x, y + push.y, kDivisor);
        events += TouchLine(jump.regain, 1, "began", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, kDivisor);
    }
    if (ride.jumpCount > 0)
        events += TapLines(ride.end, 0, kOkX, kOkY, kDivisor);
    return events;
}

// The progress page of the build on the home at frame 60, kept under frames/ by the name.
::testing::AssertionResult ProgressPage(const TemporaryFolder& build, const std::string& home, const std::string& name, Picture& page)
{
    const std::string shots = home + "/progress-shots";
    std::string output;
    const int status = RunProgram(VirtualClockPlayerArguments(build,
                                                              DrawingOnlyPictures({"-scene", GameNames::Scenes::kAreaMenu, "-screen", GameScreenArgument(kDivisor),
                                                                                   "-frames", "62", "-screenshot-frames", "60", "-screenshot-dir", shots})),
                                  kRunTimeoutMilliseconds, &output);
    if (status != 0 || !ErrorLines(output).empty())
        return ::testing::AssertionFailure() << "the progress page's run failed\n" << output;
    std::error_code error;
    std::filesystem::copy_file(shots + "/frame-00060.png", "frames/TrainingLesson-progress-" + name + ".png", std::filesystem::copy_options::overwrite_existing,
                               error);
    return Load(shots + "/frame-00060.png", page);
}

// A lesson button's centre on the full-size screen.
int32_t TrainingButtonX(size_t button)
{
    const float scale = float(Screen::kScreenWidth) / float(GameNames::TitleScene::kUIDesignWidth);
    return int32_t(GameNames::ProgressScene::kTraining1ScreenX + GameNames::ProgressScene::kTrainingSpacing * float(button) * scale);
}

// A locked lesson's button is greyed: its face left of the number mid-grey, an open one's white.
bool GreyedButton(const Picture& page, size_t button)
{
    const uint8_t* p = page.At(TrainingButtonX(button) - 20, int32_t(GameNames::ProgressScene::kTraining1ScreenY));
    return p[0] > 90 && p[0] < 170 && std::abs(int(p[0]) - int(p[2])) < 20;
}

// The hint right of the row: its white text pixels, and their places as a fingerprint of the text.
std::vector<int32_t> HintPixels(const Picture& page)
{
    std::vector<int32_t> lit;
    const int32_t top = int32_t(GameNames::ProgressScene::kTraining1ScreenY) - 24, bottom = top + 48;
    for (int32_t y = top; y < bottom; y += kDivisor)
        for (int32_t x = TrainingButtonX(4) + 60; x < Screen::kScreenWidth - 4; x += kDivisor)
        {
            const uint8_t* p = page.At(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                lit.push_back(y * Screen::kScreenWidth + x);
        }
    return lit;
}

// The lessons ridden in turn on one home, each as taught (the first over its kickers to the
// finish, whose results panel keeps it; the second with a superman off three kickers, the third
// with a can-can off both, the fourth with an x-up and a can-can in the launch ramp's air, each
// kept by its end step's OK): each passes its challenge of the training level and keeps it with
// the ones before as the scene's objectives, and no later one; high in the launch ramp's air the
// lesson's hint leaves the rider in view. The progress page then ticks the four lessons' buttons
// and not the fifth's. Before the first lesson and after each, the progress page greys the lessons
// that cannot count yet (the fifth, which keeps no lesson, never) and its hint names the next one
// to pass: a lesson passed in order opens the next, and the hint changes with it and goes once
// the fourth is open.
TEST_F(TrainingGuidePlayer, RidingTheLessonsInTurnPassesEachAndTicksTheirButtons)
{
    namespace Progress = GameNames::ProgressScene;
    ASSERT_TRUE(s_Built);
    TemporaryFolder home;
    const ScopedHome scopedHome(home.Path());
    const std::string shots = home.Path() + "/shots";
    const std::string training = std::string(GameNames::Progress::kLevelKeyPrefix) + std::to_string(GameNames::Progress::kTrainingArea) +
                                 GameNames::Progress::kLevelKeySeparator + std::to_string(GameNames::Progress::kTrainingLevel) +
                                 GameNames::Progress::kChallengeStem;
    std::error_code error;
    std::filesystem::create_directories("frames", error);
    std::vector<int32_t> hintBefore;
    // The page after this many lessons passed.
    auto checkLocks = [&](size_t passed) {
        SCOPED_TRACE("the progress page after " + std::to_string(passed) + " lessons");
        Picture page;
        ASSERT_TRUE(ProgressPage(*s_Folder, home.Path(), "after-" + std::to_string(passed), page));
        for (size_t button = 0; button < std::size(GameNames::MenuSequence::kLevelButtons); ++button)
        {
            const bool locked = button >= 1 && button < size_t(GameNames::MenuSequence::kLessonCount) && button > passed;
            EXPECT_EQ(locked, GreyedButton(page, button)) << "button " << button + 1;
        }
        const std::vector<int32_t> hint = HintPixels(page);
        if (passed + 1 < size_t(GameNames::MenuSequence::kLessonCount))
        {
            EXPECT_GT(hint.size(), 100u) << "the hint names the lesson to pass";
            EXPECT_NE(hintBefore, hint) << "the hint names the next lesson";
        }
        else
            EXPECT_EQ(0u, hint.size()) << "no hint once every lesson is open";
        hintBefore = hint;
    };
    checkLocks(0);
    for (size_t lesson = 0; lesson < std::size(kLessonRides); ++lesson)
    {
        const std::string scene = Screen::kIntroScenes[lesson];
        SCOPED_TRACE(scene);
        const LessonRide& ride = kLessonRides[lesson];
        const ridingcourses::Layout* layout = ridingcourses::FindLayout(scene.c_str());
        ASSERT_NE(nullptr, layout);
        const int32_t last = ride.jumpCount > 0 ? ride.end + kKeptAfterOk : kHold + int32_t(layout->finishX * kFramesPerMetre) + 150;
        // The picture kept: the end step's panel before its OK, or the finish's results panel.
        const int32_t shot = ride.jumpCount > 0 ? ride.end - 5 : last;
        const std::string events = home.Path() + "/events.txt";
        std::ofstream(events) << LessonEvents(ride);
        const std::string shotList = std::to_string(shot) + (ride.airborne > 0 ? "," + std::to_string(ride.airborne) : "");
        std::string output;
        EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(*s_Folder, DrawingOnlyPictures({"-scene", scene, "-screen", GameScreenArgument(kDivisor), "-frames",
                                                                        std::to_string(last + 1), "-events", events, "-screenshot-frames",
                                                                        shotList, "-screenshot-dir", shots})),
                                kRunTimeoutMilliseconds, &output))
            << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
        char name[32];
        std::snprintf(name, sizeof(name), "frame-%05d.png", shot);
        std::filesystem::copy_file(shots + "/" + name, "frames/TrainingLesson-" + scene + "-passed.png", std::filesystem::copy_options::overwrite_existing,
                                   error);
        if (ride.airborne > 0)
        {
            // High in the air the chase view holds the rider in the middle column's upper part;
            // the lesson's hint stands in the left column and leaves the rider in view.
            std::snprintf(name, sizeof(name), "frame-%05d.png", ride.airborne);
            Picture air;
            ASSERT_TRUE(Load(shots + "/" + name, air));
            std::filesystem::copy_file(shots + "/" + name, "frames/TrainingLesson-" + scene + "-in-the-air.png",
                                       std::filesystem::copy_options::overwrite_existing, error);
            EXPECT_GT(DarkShare(air, 40, 160, 430, 220), 0.5f) << "the hint's panel in the left column";
            EXPECT_LT(DarkShare(air, Screen::kScreenWidth / 3, 0, Screen::kScreenWidth * 2 / 3, Screen::kScreenHeight / 2), 0.08f)
                << "no panel over the rider";
        }
        const std::string objective = std::string(GameNames::UIManager::kObjectiveKeyPrefix) + scene;
        for (size_t k = 0; k < std::size(GameNames::Hud::kObjectiveFlagSuffixes); ++k)
        {
            const int expected = k <= lesson ? 1 : 0;
            EXPECT_EQ(expected, CloudMirrorValue(home.Path(), training + std::to_string(k + 1))) << "challenge " << k + 1 << "\n" << output;
            EXPECT_EQ(expected, CloudMirrorValue(home.Path(), objective + GameNames::Hud::kObjectiveFlagSuffixes[k])) << "objective " << k + 1;
        }
        EXPECT_EQ(std::string(GameNames::MenuSequence::kLevelButtons[lesson]), objective + GameNames::Hud::kObjectiveFlagSuffixes[lesson]);
        checkLocks(lesson + 1);
    }

    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(*s_Folder, DrawingOnlyPictures({"-scene", GameNames::Scenes::kAreaMenu, "-screen", GameScreenArgument(kDivisor),
                                                                    "-frames", "62", "-screenshot-frames", "60", "-screenshot-dir", shots})),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    Picture page;
    ASSERT_TRUE(Load(shots + "/frame-00060.png", page));
    std::filesystem::copy_file(shots + "/frame-00060.png", "frames/TrainingLesson-progress-page.png", std::filesystem::copy_options::overwrite_existing, error);
    // The green of the tick over a lesson button's lower right.
    const float scale = float(Screen::kScreenWidth) / float(GameNames::TitleScene::kUIDesignWidth);
    auto greenAt = [&](size_t button) {
        const int32_t centreX = int32_t(Progress::kTraining1ScreenX + (Progress::kTrainingSpacing * float(button) + 40.0f) * scale);
        const int32_t centreY = int32_t(Progress::kTraining1ScreenY + 40.0f * scale);
        int32_t count = 0;
        for (int32_t y = centreY - 14; y <= centreY + 14; y += kDivisor)
            for (int32_t x = centreX - 14; x <= centreX + 14; x += kDivisor)
            {
                const uint8_t* p = page.At(x, y);
                count += p[1] > p[0] + 50 && p[1] > p[2] + 50 ? 1 : 0;
            }
        return count;
    };
    for (size_t button = 0; button <= std::size(kLessonRides); ++button)
    {
        SCOPED_TRACE(button);
        if (button < std::size(kLessonRides))
            EXPECT_GT(greenAt(button), 10);
        else
            EXPECT_EQ(0, greenAt(button));
    }
}

// The lessons whose zone ends them (the first ends at its finish).
INSTANTIATE_TEST_SUITE_P(EveryTrainingScene, TrainingGuidePlayer,
                         ::testing::Values(Screen::kIntroScenes[1], Screen::kIntroScenes[2], Screen::kIntroScenes[3]),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
}
