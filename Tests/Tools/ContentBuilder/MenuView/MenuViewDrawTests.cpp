// The game's menus as the player sees them, read back from the game's own build on GLES at the
// game's 1136 x 640 screen, on the player's virtual clock, tapped through as a player taps them
// (touches at the game's points): the title, the garage, the progress page and area 1's level
// list. The suite taps through once and keeps a frame of each menu at rest with the labels its UI
// shows; each test reads the frames it is about and writes them as PNGs under frames/.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Classes/TouchInput.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/ShellTouchTracker.h"
#include "Platform/Shell/ShellVirtualClock.h"
#include "Runtime/Misc/PlatformClock.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LabelReadBackForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "Tools/ContentBuilder/Assets/AreaPictureContent.h"
#include "UIToolkit/UI/UITexture.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace menuview
{
using labelreadback::LabelShot;
namespace Folder = GameNames::DataFolder;

constexpr int32_t kWidth = Folder::kScreenWidth;
constexpr int32_t kHeight = Folder::kScreenHeight;
// The menus' UI roots.
constexpr const char kProgressRoot[] = "ProgressUI";
constexpr const char kLevelListRoot[] = "LevelListUI";

// The game's point (screen pixels halved, from the top left) of a place in the menus' design
// pixels (from the screen's centre, y up).
ShellTouchPoint PointOf(float designX, float designY)
{
    const float scale = float(kWidth) / float(GameNames::TitleScene::kUIDesignWidth);
    return {(float(kWidth) * 0.5f + designX * scale) * 0.5, (float(kHeight) * 0.5f - designY * scale) * 0.5};
}

// The title's buttons, the garage's back button and the pages' back button to the title.
const ShellTouchPoint kAreaTile1{GameNames::TitleScene::kAreaTile1ScreenX * 0.5, GameNames::TitleScene::kAreaTile1ScreenY * 0.5};
const ShellTouchPoint kGarageButton = PointOf(-390.0f, -500.0f);
const ShellTouchPoint kProgressButton = PointOf(780.0f, -500.0f);
const ShellTouchPoint kGarageBack = PointOf(-880.0f, 480.0f);
const ShellTouchPoint kPageBack = PointOf(-954.0f, 531.0f);

// A widget's rectangle on screen, in pixels from the bottom left.
struct ScreenRect
{
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TileArt
{
    bool found = false;
    int32_t textureWidth = 0, textureHeight = 0;
    ScreenRect rect;
};

struct Shot
{
    int32_t frame = -1;
    std::vector<uint8_t> pixels;
    std::vector<LabelShot> labels;
    TileArt art[6];
};

// The widget's rectangle through the UI camera.
ScreenRect RectOf(UIWidget& widget)
{
    const Camera* camera = labelreadback::UICameraFor(GameNames::DataFolder::kUILayer);
    System::Array& corners = *widget.GetCornersWorld();
    if (camera == nullptr)
        return {};
    const VornaEngine::Vector3 a = corners.At<VornaEngine::Vector3>(0);
    const VornaEngine::Vector3 b = corners.At<VornaEngine::Vector3>(2);
    const Vector3f low = camera->WorldToScreenPoint(Vector3f(a.x, a.y, a.z));
    const Vector3f high = camera->WorldToScreenPoint(Vector3f(b.x, b.y, b.z));
    return {int32_t(low.x), int32_t(low.y), int32_t(high.x), int32_t(high.y)};
}

// Each area tile's picture: its texture's size and where it is drawn.
void FindTileArt(Shot& shot)
{
    namespace Title = GameNames::TitleScene;
    for (int32_t area = 1; area <= 6; ++area)
    {
        Managed::Ref<VornaEngine::GameObject> tile = VornaEngine::GameObject::Find(System::String::New(Title::kAreaTiles[area - 1]).Get());
        Managed::Ref<VornaEngine::Transform> art = VornaEngine::Object::OperatorBool(tile.Get())
                                                       ? tile->GetTransform()->Find(System::String::New(Title::kTileArt).Get())
                                                       : Managed::Ref<VornaEngine::Transform>();
        Managed::Ref<UITexture> picture = VornaEngine::Object::OperatorBool(art.Get()) ? art->GetGameObject()->GetComponent<UITexture>()
                                                                                          : Managed::Ref<UITexture>();
        if (!VornaEngine::Object::OperatorBool(picture.Get()) || !VornaEngine::Object::OperatorBool(picture->texture.Get()))
            continue;
        TileArt& found = shot.art[area - 1];
        found.found = true;
        found.textureWidth = picture->texture->GetWidth();
        found.textureHeight = picture->texture->GetHeight();
        found.rect = RectOf(*picture);
    }
}

bool Exists(const char* name)
{
    return VornaEngine::Object::OperatorBool(VornaEngine::GameObject::Find(System::String::New(name).Get()).Get());
}

class MenuViewDraw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, nullptr, kWidth, kHeight)) << "the game's content could not be built";
        SetPlatformClock(&ShellVirtualSeconds);
        s_Touches.SetCallback(&ForwardTouches);
        s_Touches.SetView(&GetMainTouchView());
        TapThrough();
    }
    static void TearDownTestSuite()
    {
        SetPlatformClock(nullptr);
        s_Suite.Stop();
        s_Shots.clear();
    }
    void SetUp() override { ASSERT_TRUE(s_Suite.IsRunning()); }

    static void Frames(int32_t count)
    {
        for (int32_t n = 0; n < count; ++n)
        {
            ShellAdvanceVirtualSeconds(1.0 / 60.0);
            s_Suite.Player().RunFrame();
            ++s_Frame;
        }
    }
    static void Tap(ShellTouchPoint at)
    {
        s_Touches.Report(0, kShellTouchBegan, at, ShellVirtualSeconds());
        s_Touches.Flush();
        Frames(3);
        s_Touches.Report(0, kShellTouchEnded, at, ShellVirtualSeconds());
        s_Touches.Flush();
    }
    // Frames until the named object is in the scene (a scene load), then the menu's tweens'
    // time to settle.
    static bool FramesUntil(const char* name, int32_t settle)
    {
        for (int32_t n = 0; n < 900 && !Exists(name); ++n)
            Frames(1);
        Frames(settle);
        return Exists(name);
    }
    static void Keep(const char* name, const char* labelRoot)
    {
        Shot shot;
        shot.frame = s_Frame;
        s_Suite.Player().ReadBackBuffer(shot.pixels);
        shot.labels = labelreadback::LabelsUnder(labelRoot, kWidth, kHeight);
        s_Shots[name] = std::move(shot);
    }

    // Title, garage and back; the progress page and back; area 1's level list.
    static void TapThrough()
    {
        if (!FramesUntil(GameNames::Controls::kMenuObject, 90))
            return;
        Keep("Title", GameNames::Controls::kMenuObject);
        FindTileArt(s_Shots["Title"]);
        Tap(kGarageButton);
        Frames(90);
        Keep("Garage", GameNames::Controls::kMenuObject);
        Tap(kGarageBack);
        Frames(150);
        Tap(kProgressButton);
        if (!FramesUntil(kProgressRoot, 90))
            return;
        Keep("Progress", kProgressRoot);
        Tap(kPageBack);
        if (!FramesUntil(GameNames::Controls::kMenuObject, 90))
            return;
        Tap(kAreaTile1);
        if (!FramesUntil(kLevelListRoot, 120))
            return;
        Keep("LevelList", kLevelListRoot);
    }

    static const Shot& ShotOf(const char* name)
    {
        static const Shot s_None;
        const auto found = s_Shots.find(name);
        return found != s_Shots.end() ? found->second : s_None;
    }

    static inline litfixture::FixtureSuite s_Suite;
    static inline ShellTouchTracker s_Touches;
    static inline int32_t s_Frame = 0;
    static inline std::map<std::string, Shot> s_Shots;
};

const char* const kMenus[] = {"Title", "Garage", "Progress", "LevelList"};

// Each menu at rest shows labels, and every one of them reads at a contrast of at least 4.5:1
// against what is drawn behind its glyphs.
TEST_F(MenuViewDraw, EveryLabelOfEachMenuReadsAtAContrastOfAtLeast4point5)
{
    for (const char* menu : kMenus)
    {
        SCOPED_TRACE(menu);
        const Shot& shot = ShotOf(menu);
        ASSERT_GE(shot.frame, 0) << "the tap-through never reached the menu";
        EXPECT_TRUE(WriteFramePNG(std::string("MenuView") + menu, kWidth, kHeight, shot.pixels));
        EXPECT_FALSE(shot.labels.empty());
        for (const LabelShot& label : shot.labels)
            EXPECT_GE(labelreadback::LabelContrast(shot.pixels, kWidth, kHeight, label), 4.5f) << label.name << " \"" << label.text << "\"";
    }
}
// Each area tile carries the picture of its area's course the build rendered (the scene's track
// under a sky in the area's theme, no UI): the strip of it between the tile's name band and its
// footer shows many colours, none of it the tile's plain face; area 1's grass and dirt are green
// and brown, and no two areas' pictures have the same mean colour (each its own theme).
TEST_F(MenuViewDraw, EachAreaTileShowsThePictureOfItsCourse)
{
    const Shot& title = ShotOf("Title");
    ASSERT_GE(title.frame, 0);
    std::vector<std::array<int64_t, 3>> means;
    for (int32_t area = 1; area <= 6; ++area)
    {
        SCOPED_TRACE(area);
        const TileArt& art = title.art[area - 1];
        ASSERT_TRUE(art.found) << "no picture on the tile";
        EXPECT_EQ(kAreaPictureWidth, art.textureWidth);
        EXPECT_EQ(kAreaPictureHeight, art.textureHeight);
        // The middle fifth of the picture's height lies between the bands.
        const int32_t midY = (art.rect.y0 + art.rect.y1) / 2;
        const int32_t band = (art.rect.y1 - art.rect.y0) / 10;
        std::map<int32_t, int32_t> colours;
        int32_t green = 0, brown = 0, samples = 0;
        std::array<int64_t, 3> sum = {0, 0, 0};
        for (int32_t y = midY - band; y <= midY + band; ++y)
            for (int32_t x = art.rect.x0 + 4; x < art.rect.x1 - 4; ++x, ++samples)
            {
                const labelreadback::Rgb c = labelreadback::PixelAt(title.pixels, kWidth, kHeight, x, y);
                ++colours[(c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16];
                green += c.g > c.r + 15 && c.g > c.b + 15 ? 1 : 0;
                brown += c.r > c.g && c.g > c.b && c.r - c.b > 30 ? 1 : 0;
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
            }
        ASSERT_GT(samples, 500);
        EXPECT_GT(colours.size(), 20u);
        means.push_back({sum[0] / samples, sum[1] / samples, sum[2] / samples});
        if (area == 1)
        {
            EXPECT_GT(green, samples / 10) << green << " of " << samples;
            EXPECT_GT(brown, samples / 50) << brown << " of " << samples;
        }
    }
    for (size_t a = 0; a < means.size(); ++a)
        for (size_t b = a + 1; b < means.size(); ++b)
        {
            const int64_t difference =
                std::abs(means[a][0] - means[b][0]) + std::abs(means[a][1] - means[b][1]) + std::abs(means[a][2] - means[b][2]);
            EXPECT_GT(difference, 30) << "areas " << a + 1 << " and " << b + 1 << " look alike";
        }
}
} // namespace menuview
