// The title's settings screen in the real player on the game's own build, at half the game's
// 1136 x 640 screen and on the virtual clock: the slow motion's switch tapped on shows its on mark
// and keeps its preference (which a riding scene's slow motion reads as it starts), the back
// button returns to the title, the screen opened again shows the switch as it was left, and in a
// later run on the same home it starts on and a tap turns it off; the big rider's switch turned on
// enlarges the rider's head on the course ridden next. The frames are kept under
// frames/ for a person to look at; no run logs an error, warning or exception line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"
#include "Tests/PngFilesForTests.h"

namespace settingsplayertests
{
using namespace playerbinary;

constexpr int32_t kDivisor = 2;
// On the full-size screen: the title's settings button, the slow motion's row and its mark, the
// back button, and a place of the settings panel's backdrop right of its rows.
constexpr int32_t kSettingsX = 768, kSettingsY = 576;
constexpr int32_t kRowX = 743, kRowY = 347;
constexpr int32_t kMarkX = 968, kMarkY = 347;
constexpr int32_t kBackX = 115, kBackY = 72;
constexpr int32_t kPanelX = 1010, kPanelY = 40;

struct Rgb
{
    int32_t r, g, b;
};
// The switch's on and off marks and the two backdrops behind the panel's corner.
constexpr Rgb kOnMark{237, 140, 46};
constexpr Rgb kOffMark{140, 145, 158};
constexpr Rgb kSettingsPanel{31, 41, 66};
constexpr Rgb kTitleBackdrop{23, 43, 79};

bool Near(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) <= 16 && std::abs(a.g - b.g) <= 16 && std::abs(a.b - b.b) <= 16;
}

std::string Tap(int32_t frame, int32_t fullX, int32_t fullY)
{
    return TapLines(frame, 0, float(fullX), float(fullY), kDivisor);
}

int SavedPreference(const std::string& home, const char* key)
{
    KeyValueFileStore store("Preferences.vprefs", "preferences");
    store.SetFilePath(home + "/.config/vorna3d/Library/Preferences.vprefs");
    return store.GetInt(key, -1);
}

class SettingsPlayer : public GameContentSuite<::testing::Test>
{
protected:
    // The title run with the events on the home; its frames by number, also kept under frames/.
    std::vector<std::vector<uint8_t>> Run(const std::string& home, const std::string& name, const std::string& events, const std::vector<int32_t>& shots)
    {
        const std::string file = home + "/events.txt";
        std::ofstream(file) << events;
        std::string list;
        for (int32_t frame : shots)
            list += (list.empty() ? "" : ",") + std::to_string(frame);
        const std::string folder = home + "/shots-" + name;
        std::string output;
        EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(*s_Folder, DrawingOnlyPictures({"-screen", GameScreenArgument(kDivisor), "-frames",
                                                                        std::to_string(shots.back() + 1), "-events", file, "-screenshot-frames",
                                                                        list, "-screenshot-dir", folder})),
                                kRunTimeoutMilliseconds, &output))
            << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
        std::error_code error;
        std::filesystem::create_directories("frames", error);
        std::vector<std::vector<uint8_t>> frames;
        for (int32_t frame : shots)
        {
            char png[32];
            std::snprintf(png, sizeof(png), "frame-%05d.png", frame);
            int32_t width = 0, height = 0;
            bool alpha = false;
            frames.emplace_back();
            EXPECT_TRUE(DecodePNG(folder + "/" + png, width, height, alpha, frames.back())) << png;
            m_Width = width;
            std::filesystem::copy_file(folder + "/" + png, "frames/Settings-" + name + "-" + png, std::filesystem::copy_options::overwrite_existing, error);
        }
        return frames;
    }
    Rgb At(const std::vector<uint8_t>& frame, int32_t fullX, int32_t fullY) const
    {
        const size_t i = (size_t(fullY / kDivisor) * size_t(m_Width) + size_t(fullX / kDivisor)) * 4;
        return i + 2 < frame.size() ? Rgb{frame[i], frame[i + 1], frame[i + 2]} : Rgb{-1, -1, -1};
    }
    int32_t m_Width = 0;
};

// While the settings are open the title's bar of buttons is faded out of sight and reach: no
// Garage, Bike or Settings button beside the panel, where the menu would open nothing until it is
// back at its main view; the panel's Back brings the bar back and its buttons go on again. Through the player's
// button listing, and in the pictures, where the bar's Garage button stood, its light face gives
// way to the backdrop.
TEST_F(SettingsPlayer, TheTitlesViewButtonsFadeAwayWhileTheSettingsAreOpenAndComeBackWithBack)
{
    namespace Title = GameNames::TitleScene;
    ASSERT_TRUE(s_Built);
    const TemporaryFolder home, pictures;
    std::error_code error;
    std::filesystem::create_directories(home.Path() + "/.config/vorna3d", error);
    const ScopedHome scopedHome(home.Path());
    PipedPlayer player;
    ASSERT_TRUE(player.Start(*s_Folder, pictures.Path(), DrawingOnlyPictures({"-screen", GameScreenArgument(kDivisor), "-screenshot-dir", pictures.Path()})));
    const char* const kViewButtons[] = {Title::kGarageButton, Title::kCustomiseButton, Title::kPanelButton};
    // The title, the settings opened (the panel's slide at rest) and the title again after Back
    // (the bar's fade back in ends 2.3 s after the tap): the button tapped to get there, the frames
    // it settles for and whether the view buttons are on the screen.
    struct Step
    {
        const char* step;
        const char* tapped;
        uint64_t settle;
        bool viewButtons;
    };
    const Step steps[] = {{"the title", nullptr, 120, true},
                          {"the settings", Title::kPanelButton, 150, false},
                          {"back at the title", GameNames::FrontMenu::kBackButton, 200, true}};
    ButtonListing listing;
    std::vector<uint64_t> shots;
    float garageX = 0.0f, garageY = 0.0f;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.step);
        std::string lines;
        uint64_t frame = step.settle;
        if (step.tapped != nullptr)
        {
            const ListedButton* button = EnabledButton(listing, step.tapped);
            ASSERT_NE(nullptr, button) << player.Output();
            lines = ButtonTouchLine(listing.frame + 1, 0, "began", *button) + ButtonTouchLine(listing.frame + 5, 0, "ended", *button);
            frame += listing.frame;
        }
        listing = player.ListAt(lines, frame);
        ASSERT_TRUE(listing.valid) << player.Output();
        EXPECT_NE(nullptr, EnabledButton(listing, step.viewButtons ? Title::kPanelButton : GameNames::FrontMenu::kBackButton));
        for (const char* name : kViewButtons)
            EXPECT_EQ(step.viewButtons, std::any_of(listing.buttons.begin(), listing.buttons.end(), [&](const ListedButton& b) { return b.name == name; }))
                << name;
        if (step.tapped == nullptr)
        {
            // The listing's points are two of the picture's pixels.
            const ListedButton* garage = EnabledButton(listing, Title::kGarageButton);
            ASSERT_NE(nullptr, garage);
            garageX = garage->tapX * 2.0f * float(kDivisor);
            garageY = garage->tapY * 2.0f * float(kDivisor);
        }
        const uint64_t shot = listing.frame + 2;
        listing = player.ListAt(std::to_string(shot) + " picture\n", shot + 1);
        shots.push_back(shot);
    }
    EXPECT_EQ(0, player.Finish());
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(player.Output())) << player.Output();
    // The pictures, written as the player goes on and read once it has ended.
    std::filesystem::create_directories("frames", error);
    Rgb garageFace{};
    for (size_t i = 0; i < shots.size(); ++i)
    {
        SCOPED_TRACE(steps[i].step);
        char png[32];
        std::snprintf(png, sizeof(png), "frame-%05llu.png", (unsigned long long)shots[i]);
        std::vector<uint8_t> picture;
        int32_t width = 0, height = 0;
        bool alpha = false;
        ASSERT_TRUE(DecodePNG(pictures.Path() + "/" + png, width, height, alpha, picture)) << png;
        m_Width = width;
        std::filesystem::copy_file(pictures.Path() + "/" + png, std::string("frames/Settings-view-buttons-") + png,
                                   std::filesystem::copy_options::overwrite_existing, error);
        // Left of the caption, on the button's face.
        const Rgb at = At(picture, int32_t(garageX) - 60, int32_t(garageY));
        if (i == 0)
            garageFace = at;
        EXPECT_EQ(steps[i].viewButtons, Near(garageFace, at)) << at.r << " " << at.g << " " << at.b;
    }
}

TEST_F(SettingsPlayer, TheSlowMotionSwitchShowsItsStateKeepsItsPreferenceAndBackReturnsToTheTitle)
{
    ASSERT_TRUE(s_Built);
    TemporaryFolder home;
    const ScopedHome scopedHome(home.Path());
    const char* key = GameNames::Settings::kSlowMotionPreference;
    {
        // Opened (200), switched on (300), back to the title (480), opened again (640).
        const auto frames = Run(home.Path(), "switched-on",
                                Tap(60, kSettingsX, kSettingsY) + Tap(220, kRowX, kRowY) + Tap(320, kBackX, kBackY) + Tap(500, kSettingsX, kSettingsY),
                                {200, 300, 480, 640});
        ASSERT_EQ(4u, frames.size());
        const struct
        {
            const char* step;
            Rgb panel;
            const Rgb* mark;
        } kSteps[] = {{"opened", kSettingsPanel, &kOffMark}, {"switched on", kSettingsPanel, &kOnMark},
                      {"back at the title", kTitleBackdrop, nullptr}, {"opened again", kSettingsPanel, &kOnMark}};
        for (size_t i = 0; i < std::size(kSteps); ++i)
        {
            SCOPED_TRACE(kSteps[i].step);
            const Rgb panel = At(frames[i], kPanelX, kPanelY), mark = At(frames[i], kMarkX, kMarkY);
            EXPECT_TRUE(Near(kSteps[i].panel, panel)) << panel.r << " " << panel.g << " " << panel.b;
            if (kSteps[i].mark != nullptr)
                EXPECT_TRUE(Near(*kSteps[i].mark, mark)) << mark.r << " " << mark.g << " " << mark.b;
        }
        EXPECT_EQ(1, SavedPreference(home.Path(), key));
    }
    {
        // A later run starts with the switch on; a tap turns it off.
        const auto frames = Run(home.Path(), "switched-off", Tap(60, kSettingsX, kSettingsY) + Tap(220, kRowX, kRowY), {200, 300});
        ASSERT_EQ(2u, frames.size());
        const Rgb before = At(frames[0], kMarkX, kMarkY), after = At(frames[1], kMarkX, kMarkY);
        EXPECT_TRUE(Near(kOnMark, before)) << before.r << " " << before.g << " " << before.b;
        EXPECT_TRUE(Near(kOffMark, after)) << after.r << " " << after.g << " " << after.b;
        EXPECT_EQ(0, SavedPreference(home.Path(), key));
    }
}

// The big rider's switch tapped on, then back to the title, area 1's tile and level 1's entry: on
// the course the rider's helmet covers well over twice the pixels it covers in the same run with
// the switch left off (the head grows 1.85 times each way), and the head stays in view.
TEST_F(SettingsPlayer, TheBigRiderSwitchEnlargesTheRidersHeadOnTheCourse)
{
    ASSERT_TRUE(s_Built);
    constexpr int32_t kBigRiderY = 248, kAreaX = 228, kAreaY = 278, kLevelX = 140, kLevelY = 222;
    // The lit helmet's colour, and the screen's part above the rider's shoulders at the start.
    constexpr Rgb kHelmet{214, 136, 26};
    constexpr int32_t kX0 = 440, kY0 = 40, kX1 = 640, kY1 = 320;
    int32_t helmet[2] = {};
    for (const bool on : {false, true})
    {
        SCOPED_TRACE(on ? "switched on" : "left off");
        TemporaryFolder home;
        const ScopedHome scopedHome(home.Path());
        const std::string toggle = on ? Tap(200, kRowX, kBigRiderY) : "";
        const auto frames = Run(home.Path(), on ? "big-rider-on" : "big-rider-off",
                                Tap(60, kSettingsX, kSettingsY) + toggle + Tap(300, kBackX, kBackY) + Tap(400, kAreaX, kAreaY) + Tap(640, kLevelX, kLevelY),
                                {999});
        ASSERT_EQ(1u, frames.size());
        for (int32_t y = kY0; y < kY1; y += kDivisor)
            for (int32_t x = kX0; x < kX1; x += kDivisor)
            {
                const Rgb c = At(frames[0], x, y);
                helmet[on ? 1 : 0] += std::abs(c.r - kHelmet.r) <= 20 && std::abs(c.g - kHelmet.g) <= 20 && std::abs(c.b - kHelmet.b) <= 20 ? 1 : 0;
            }
    }
    EXPECT_GT(helmet[0], 20) << "no helmet in view";
    EXPECT_GT(helmet[1], 2 * helmet[0]) << helmet[0] << " " << helmet[1];
}
}
