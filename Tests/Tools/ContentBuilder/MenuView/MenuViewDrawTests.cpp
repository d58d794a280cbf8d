// The game's menus as the player sees them, read back from the game's own build on GLES at the
// game's 1136 x 640 screen, on the player's virtual clock, tapped through as a player taps them
// (touches at the game's points): the title, the garage, the settings screen and its reset's
// confirmation, the customisation before and after a part is painted, the garage again with the
// painted bike, the progress page, area 1's level list and its first level's ride. The suite taps
// through once and keeps a frame of each menu at rest with the labels its UI shows; each test
// reads the frames it is about and writes them as PNGs under frames/.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Classes/Input/TouchInput.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/ShellTouchTracker.h"
#include "Platform/Shell/ShellVirtualClock.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LabelReadBackForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/GameSuiteForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "Tools/ContentBuilder/Assets/AreaPictureContent.h"
#include "UIToolkit/UI/UITexture.h"
#include "UIToolkit/UI/UISprite.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/Rider/PartColourSet.h"
#include "Game/UI/ColourPicker.h"
#include "Game/UI/MainMenu.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "Tests/Tools/ContentBuilder/MeshBoundsForTests.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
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

// The frames after a back button before the next tap: the menus kept after it are the same from
// 85 frames on and differ with 80 (the view's close is not over), the rest is a margin.
constexpr int32_t kBackFrames = 120;
// The title's buttons, the garage's back button and the pages' back button to the title.
const ShellTouchPoint kAreaTile1{GameNames::TitleScene::kAreaTile1ScreenX * 0.5, GameNames::TitleScene::kAreaTile1ScreenY * 0.5};
const ShellTouchPoint kGarageButton = PointOf(-390.0f, -500.0f);
const ShellTouchPoint kProgressButton = PointOf(780.0f, -500.0f);
const ShellTouchPoint kGarageBack = PointOf(-880.0f, 480.0f);
const ShellTouchPoint kPageBack = PointOf(-954.0f, 531.0f);
// The settings screen (its panel rests 400 design pixels right of the centre): the title's
// settings button, the audio mode's button, the first switch, the reset button and the
// confirmation's button that keeps everything.
const ShellTouchPoint kSettingsButton = PointOf(390.0f, -500.0f);
const ShellTouchPoint kAudioModeButton = PointOf(400.0f, 330.0f);
const ShellTouchPoint kFirstSwitch = PointOf(400.0f, 234.0f);
const ShellTouchPoint kResetButton = PointOf(730.0f, -438.0f);
const ShellTouchPoint kKeepButton = PointOf(630.0f, -60.0f);
// The customisation: the title's bike button, the frame's button in the part list, the second
// palette's button (the blues) and a point on the palette.
const ShellTouchPoint kBikeButton = PointOf(0.0f, -500.0f);
const ShellTouchPoint kBluePalette = PointOf(-737.5f, -289.0f);
const ShellTouchPoint kFramePart = PointOf(-500.0f, -220.0f);
const ShellTouchPoint kPalettePoint = PointOf(-560.0f, -380.0f);

using meshbounds::ScreenRect;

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
    // A rider on its bike through the camera that draws it (the title's demo, the garage's
    // preview), and its bike alone.
    meshbounds::ScreenRect rider;
    meshbounds::ScreenRect bike;
    // The level list's challenge marks: each shown and its sprite's name ("" when not shown).
    std::string marks[4];
    // The customisation's part list's scroll bar.
    ScreenRect listBar;
};

// The sprite each challenge mark of the level list's details shows, "" for a mark not shown.
void FindChallengeMarks(Shot& shot)
{
    for (int32_t i = 0; i < 4; ++i)
    {
        Managed::Ref<VornaEngine::GameObject> mark =
            VornaEngine::GameObject::Find(System::String::New(GameNames::RunEnd::kChallengeSprites[i]).Get());
        Managed::Ref<UISprite> sprite = VornaEngine::Object::OperatorBool(mark.Get()) ? mark->GetComponent<UISprite>() : Managed::Ref<UISprite>();
        if (VornaEngine::Object::OperatorBool(sprite.Get()) && mark->GetActiveInHierarchy() && sprite->GetEnabled())
            shot.marks[i] = System::String::ToUTF8(sprite->spriteName.Get()).c_str();
    }
}

// The settings' preferences and screen state as the taps left them.
struct PaintState
{
    std::string pickedPart;
    VornaEngine::Color32 before{}, after{}, picked{};
};

struct SettingsState
{
    int32_t audioModeBefore = -1, audioModeAfter = -1;
    int32_t switchBefore = -1, switchAfter = -1;
    bool confirmShown = false, rowsHiddenWhileConfirming = false, rowsBackAfterKeep = false;
};

int32_t IntPreference(const char* key)
{
    return VornaEngine::PlayerPrefs::GetInt(System::String::New(key).Get(), -1);
}

bool ActiveObject(const char* name)
{
    Managed::Ref<VornaEngine::GameObject> object = VornaEngine::GameObject::Find(System::String::New(name).Get());
    return VornaEngine::Object::OperatorBool(object.Get()) && object->GetActiveInHierarchy();
}

// The first object of the name at or under the object, or null.
GameObject* NamedBelow(GameObject& object, const char* name)
{
    if (std::strcmp(object.GetName(), name) == 0)
        return &object;
    Transform& transform = *object.QueryComponent<Transform>();
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        if (GameObject* found = NamedBelow(transform.GetChild(i).GetGameObject(), name))
            return found;
    return nullptr;
}

// The meshes under the named object (or under its part of the name) through the named camera's
// own camera.
meshbounds::ScreenRect RiderOnScreen(const char* riderName, const char* cameraName, const char* partName = nullptr)
{
    Managed::Ref<VornaEngine::GameObject> rider = VornaEngine::GameObject::Find(System::String::New(riderName).Get());
    Managed::Ref<VornaEngine::GameObject> eye = VornaEngine::GameObject::Find(System::String::New(cameraName).Get());
    if (!VornaEngine::Object::OperatorBool(rider.Get()) || !VornaEngine::Object::OperatorBool(eye.Get()))
        return {};
    auto& riderObject = *static_cast<GameObject*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(rider.Get())));
    auto& eyeObject = *static_cast<GameObject*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(eye.Get())));
    const Camera* camera = eyeObject.QueryComponent<Camera>();
    GameObject* part = partName != nullptr ? NamedBelow(riderObject, partName) : &riderObject;
    return camera != nullptr && part != nullptr ? meshbounds::MeshesOnScreen(*part, *camera) : meshbounds::ScreenRect{};
}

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
        ASSERT_TRUE(litfixture::StartGameWithTouches(s_Suite, s_Touches, VORNA_CONTENT_BUILDER_PATH, kWidth, kHeight))
            << "the game's content could not be built";
        TapThrough();
    }
    static void TearDownTestSuite()
    {
        litfixture::StopGame(s_Suite);
        s_Shots.clear();
    }
    void SetUp() override { ASSERT_TRUE(s_Suite.IsRunning()); }

    // Frames whose pixels nothing reads, run undrawn (the same frames on the CPU with nothing
    // rasterized) unless drawn: the palette's tap reads the colour drawn under it.
    static void Frames(int32_t count, bool drawn = false)
    {
        for (int32_t n = 0; n < count; ++n)
        {
            litfixture::RunGameFrame(s_Suite, drawn);
            s_Drawn = drawn;
            ++s_Frame;
        }
    }
    // The frames of a menu's settling, the last one drawn to be kept.
    static void SettleAndDraw(int32_t count)
    {
        Frames(count - 1);
        Frames(1, true);
    }
    static void Tap(ShellTouchPoint at, bool drawn = false)
    {
        s_Touches.Report(0, kShellTouchBegan, at, ShellVirtualSeconds());
        s_Touches.Flush();
        Frames(3, drawn);
        s_Touches.Report(0, kShellTouchEnded, at, ShellVirtualSeconds());
        s_Touches.Flush();
    }
    // Frames until the named object is in the scene (a scene load), then the menu's tweens'
    // time to settle, the last frame drawn.
    static bool FramesUntil(const char* name, int32_t settle)
    {
        for (int32_t n = 0; n < 900 && !Exists(name); ++n)
            Frames(1);
        SettleAndDraw(settle);
        return Exists(name);
    }
    static void Keep(const char* name, const char* labelRoot)
    {
        if (!s_Drawn)
            ADD_FAILURE() << name << ": the frame kept was not drawn";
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
        // The demo's run starts after its wait: the frame is kept while the rider crosses.
        for (int32_t n = 0; n < 600 && RiderOnScreen(GameNames::TitleDemo::kRider, kMainCameraName).Empty(); ++n)
            Frames(1);
        SettleAndDraw(60);
        Keep("Title", GameNames::Controls::kMenuObject);
        FindTileArt(s_Shots["Title"]);
        s_Shots["Title"].rider = RiderOnScreen(GameNames::TitleDemo::kRider, kMainCameraName);
        KeepGarage("Garage");
        UseTheSettings();
        PaintAPart();
        KeepGarage("GaragePainted");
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
        FindChallengeMarks(s_Shots["LevelList"]);
        // The list's first entry rides area 1's first level.
        Tap({GameNames::LevelListScene::kFirstEntryCentreX * 0.5, GameNames::LevelListScene::kFirstEntryCentreY * 0.5});
        if (!FramesUntil(GameNames::Rider::kRiderObject, 60))
            return;
        Keep("Riding", GameNames::Rider::kRiderObject);
        s_Shots["Riding"].bike = RiderOnScreen(GameNames::Rider::kRiderObject, kMainCameraName, GameNames::GameRider::kBikeMesh);
    }

    // The garage opened from the title and kept at rest with its rider and the rider's bike
    // through the preview camera, then closed again.
    static void KeepGarage(const char* name)
    {
        Tap(kGarageButton);
        SettleAndDraw(90);
        Keep(name, GameNames::Controls::kMenuObject);
        s_Shots[name].rider = RiderOnScreen(GameNames::FrontMenu::kTurntable, GameNames::FrontMenu::kPreviewCamera);
        s_Shots[name].bike = RiderOnScreen(GameNames::FrontMenu::kTurntable, GameNames::FrontMenu::kPreviewCamera, GameNames::GameRider::kBikeMesh);
        Tap(kGarageBack);
        Frames(kBackFrames);
    }

    // The settings screen (its labels read over the panel, which hides the main view's): the audio
    // mode and the first switch pressed, the reset's confirmation opened and kept away, then back
    // to the title.
    static void UseTheSettings()
    {
        namespace Screen = GameNames::SettingsScreen;
        Tap(kSettingsButton);
        SettleAndDraw(90);
        Keep("Settings", GameNames::FrontMenu::kPanelView);
        s_Settings.audioModeBefore = IntPreference(GameNames::Audio::kSoundSettingKey);
        Tap(kAudioModeButton);
        Frames(10);
        s_Settings.audioModeAfter = IntPreference(GameNames::Audio::kSoundSettingKey);
        s_Settings.switchBefore = IntPreference(Screen::kSwitches[0].preference);
        Tap(kFirstSwitch);
        Frames(10);
        s_Settings.switchAfter = IntPreference(Screen::kSwitches[0].preference);
        Tap(kResetButton);
        SettleAndDraw(30);
        Keep("SettingsConfirm", GameNames::FrontMenu::kPanelView);
        s_Settings.confirmShown = ActiveObject(Screen::kConfirmQuestion) && ActiveObject(Screen::kConfirmButton) && ActiveObject(Screen::kCancelButton);
        s_Settings.rowsHiddenWhileConfirming = !ActiveObject(Screen::kRows);
        Tap(kKeepButton);
        Frames(30);
        s_Settings.rowsBackAfterKeep = ActiveObject(Screen::kRows) && !ActiveObject(Screen::kConfirmQuestion);
        Tap(kGarageBack);
        Frames(kBackFrames);
    }

    // The customisation: the blue palette chosen, the frame picked in the part list (the frame
    // kept before the paint), then a colour tapped on the palette (the frame kept after it).
    static void PaintAPart()
    {
        Managed::Ref<MainMenu> menu = VornaEngine::GameObject::Find(System::String::New(GameNames::Controls::kMenuObject).Get())->GetComponent<MainMenu>();
        constexpr int32_t kFrameSlot = GameNames::Appearance::kPartSlots[2];
        s_Paint.before = menu->appearance->colours->Slot(kFrameSlot);
        Tap(kBikeButton);
        Frames(90);
        // The palette is found once its view is open.
        Managed::Ref<VornaEngine::GameObject> palette = VornaEngine::GameObject::Find(System::String::New(GameNames::TitleScene::kPaletteObject).Get());
        if (!VornaEngine::Object::OperatorBool(palette.Get()))
            return;
        Managed::Ref<ColourPicker> picker = palette->GetComponent<ColourPicker>();
        Tap(kBluePalette);
        Frames(10);
        Tap(kFramePart);
        SettleAndDraw(10);
        Keep("CustomiseBefore", GameNames::FrontMenu::kCustomiseView);
        if (Managed::Ref<VornaEngine::GameObject> bar = VornaEngine::GameObject::Find(System::String::New(GameNames::FrontMenu::kListBar).Get());
            VornaEngine::Object::OperatorBool(bar.Get()))
            s_Shots["CustomiseBefore"].listBar = RectOf(*bar->GetComponent<UISprite>());
        s_Shots["CustomiseBefore"].bike =
            RiderOnScreen(GameNames::FrontMenu::kTurntable, GameNames::FrontMenu::kPreviewCamera, GameNames::GameRider::kBikeMesh);
        Tap(kPalettePoint, true);
        Frames(10, true);
        Keep("Customise", GameNames::FrontMenu::kCustomiseView);
        s_Shots["Customise"].rider = s_Shots["Customise"].bike =
            RiderOnScreen(GameNames::FrontMenu::kTurntable, GameNames::FrontMenu::kPreviewCamera, GameNames::GameRider::kBikeMesh);
        s_Paint.pickedPart = menu->pickedOption ? System::String::ToUTF8(menu->pickedOption.Get()).c_str() : "";
        s_Paint.after = menu->appearance->colours->Slot(kFrameSlot);
        s_Paint.picked = VornaEngine::Color32::FromColor(picker->pickedColour);
        Tap(kGarageBack);
        Frames(kBackFrames);
    }

    static const Shot& ShotOf(const char* name) { return litfixture::ShotNamed(s_Shots, name); }

    static inline litfixture::FixtureSuite s_Suite;
    static inline ShellTouchTracker s_Touches;
    static inline int32_t s_Frame = 0;
    static inline bool s_Drawn = false;
    static inline std::map<std::string, Shot> s_Shots;
    static inline SettingsState s_Settings;
    static inline PaintState s_Paint;
};

const char* const kMenus[] = {"Title", "Garage", "Settings", "SettingsConfirm", "CustomiseBefore", "Customise", "GaragePainted", "Progress", "LevelList"};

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
// Each tile's dark bands (its top 72 and its bottom 112 of the picture's 268 design pixels) darken
// its picture all across their rows: they are glazed into the picture from its edges and drawn as
// sprites along their inner edges, and a row the glaze missed would show the picture bright all
// along it. In every row of a band, its fading ends and edges aside, a quarter of the pixels at
// least (the labels over the band take fewer) are no brighter than the band's colour at its alpha
// over white.
TEST_F(MenuViewDraw, EachTilesBandsDarkenItsPictureAllAcrossTheirRows)
{
    const Shot& title = ShotOf("Title");
    ASSERT_GE(title.frame, 0);
    // 255 × (0.92 × (0.06, 0.08, 0.13) + 0.08), and two steps for rounding.
    const int32_t limit[3] = {37, 42, 53};
    for (int32_t area = 1; area <= 6; ++area)
    {
        SCOPED_TRACE(area);
        const TileArt& art = title.art[area - 1];
        ASSERT_TRUE(art.found);
        const int32_t height = art.rect.y1 - art.rect.y0;
        const int32_t inset = (art.rect.x1 - art.rect.x0) / 8;
        ASSERT_GT(height, 100);
        // Rows from the bottom: the top band's, then the bottom band's, without the fade along each
        // band's edges (half a texel of its sprite, 8 texels high).
        const auto fade = [&](int32_t band) { return int32_t(std::ceil(float(band) / 16.0f * float(height) / 268.0f)); };
        const int32_t top = art.rect.y1 - int32_t(std::lround(float(height) * 72.0f / 268.0f));
        const int32_t bottom = art.rect.y0 + int32_t(std::lround(float(height) * 112.0f / 268.0f));
        const int32_t rows[2][2] = {{top + fade(72), art.rect.y1 - 1 - fade(72)}, {art.rect.y0 + fade(112), bottom - 1 - fade(112)}};
        int32_t checked = 0;
        for (const auto& band : rows)
            for (int32_t y = band[0]; y <= band[1]; ++y, ++checked)
            {
                std::array<std::vector<int32_t>, 3> channels;
                for (int32_t x = art.rect.x0 + inset; x < art.rect.x1 - inset; ++x)
                {
                    const labelreadback::Rgb c = labelreadback::PixelAt(title.pixels, kWidth, kHeight, x, y);
                    channels[0].push_back(c.r);
                    channels[1].push_back(c.g);
                    channels[2].push_back(c.b);
                }
                for (int32_t c = 0; c < 3; ++c)
                {
                    std::nth_element(channels[c].begin(), channels[c].begin() + channels[c].size() / 4, channels[c].end());
                    EXPECT_LE(channels[c][channels[c].size() / 4], limit[c]) << "row " << y << ", channel " << c;
                }
            }
        EXPECT_GT(checked, 60);
    }
}

// The pixels inside the rectangle that differ from the colour (each channel by more than the
// tolerance), of those inside the frame.
int32_t CountUnlike(const Shot& shot, const ScreenRect& rect, labelreadback::Rgb colour, int32_t& inside)
{
    int32_t unlike = 0;
    inside = 0;
    for (int32_t y = std::max(rect.y0, 0); y < std::min(rect.y1, kHeight); ++y)
        for (int32_t x = std::max(rect.x0, 0); x < std::min(rect.x1, kWidth); ++x, ++inside)
        {
            const labelreadback::Rgb c = labelreadback::PixelAt(shot.pixels, kWidth, kHeight, x, y);
            unlike += std::abs(c.r - colour.r) > 12 || std::abs(c.g - colour.g) > 12 || std::abs(c.b - colour.b) > 12 ? 1 : 0;
        }
    return unlike;
}

// The title's demo rider rides in view on its stage: its bounds through the title's camera lie on
// screen, a fair size, and a good share of the pixels there are the rider and bike, not the
// backdrop the camera clears to; the garage's rider on its turntable likewise through the preview
// camera, over the garage's backdrop, and the bike alone in the customisation, beside its panel.
TEST_F(MenuViewDraw, TheDemoRiderAndTheGarageRiderAreDrawnWhereTheirCamerasSeeThem)
{
    const struct
    {
        const char* shot;
        labelreadback::Rgb backdrop;
    } cases[] = {{"Title", {23, 43, 79}}, {"Garage", {26, 31, 51}}, {"GaragePainted", {26, 31, 51}}, {"Customise", {41, 26, 51}}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.shot);
        const Shot& shot = ShotOf(test.shot);
        ASSERT_GE(shot.frame, 0);
        ASSERT_FALSE(shot.rider.Empty()) << "the rider is not in front of its camera";
        EXPECT_GE(shot.rider.x1, 0);
        EXPECT_LE(shot.rider.x0, kWidth);
        EXPECT_GE(shot.rider.y1 - shot.rider.y0, kHeight / 12) << shot.rider.y0 << " " << shot.rider.y1;
        int32_t inside = 0;
        const int32_t drawn = CountUnlike(shot, shot.rider, test.backdrop, inside);
        ASSERT_GT(inside, 100);
        EXPECT_GT(drawn, inside / 6) << drawn << " of " << inside;
    }
    // The customisation's panel fills the left half: the bike stands clear of it.
    EXPECT_GT(ShotOf("Customise").rider.x0, kWidth / 2);
}

// The settings screen works as tapped: the audio mode's button moves the stored mode on (the
// first press from the default to sounds only), a switch stores its option, the reset button
// swaps the rows for the confirmation and its keep button brings them back with nothing deleted.
TEST_F(MenuViewDraw, TheSettingsScreensButtonsAndSwitchesDoWhatTheySay)
{
    ASSERT_GE(ShotOf("Settings").frame, 0);
    EXPECT_LE(s_Settings.audioModeBefore, 1) << "nothing or the first mode stored";
    EXPECT_EQ(2, s_Settings.audioModeAfter);
    EXPECT_NE(1, s_Settings.switchBefore);
    EXPECT_EQ(1, s_Settings.switchAfter);
    EXPECT_TRUE(s_Settings.confirmShown);
    EXPECT_TRUE(s_Settings.rowsHiddenWhileConfirming);
    EXPECT_TRUE(s_Settings.rowsBackAfterKeep);
}
// Area 1's level list opens on level 1's details: its title, its best score, the two goals' lines
// and the four challenges, each shown with its mark (all still open on a fresh start), over the
// dark panel along the bottom.
TEST_F(MenuViewDraw, TheLevelListsDetailsShowTheLevelItsBestItsGoalsAndItsChallengesWithTheirState)
{
    namespace RunEnd = GameNames::RunEnd;
    const Shot& shot = ShotOf("LevelList");
    ASSERT_GE(shot.frame, 0);
    std::map<std::string, std::string> texts;
    for (const LabelShot& label : shot.labels)
        texts[label.name] = label.text;
    EXPECT_EQ("LEVEL 1-1", texts[RunEnd::kTitleLabel]);
    EXPECT_NE(std::string::npos, texts[RunEnd::kBestLabel].find('0')) << texts[RunEnd::kBestLabel];
    EXPECT_FALSE(texts[RunEnd::kGoalLabelA].empty());
    EXPECT_FALSE(texts[RunEnd::kGoalLabelB].empty());
    for (int32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(texts[RunEnd::kChallengeLabels[i]].empty());
        EXPECT_EQ(RunEnd::kMarkOpenSprite, shot.marks[i]);
    }
}
// The customisation's part list and palette paint the bike: the frame's button picks the frame,
// and a tap on the palette reads the colour drawn there (a palette colour: saturated, not the
// panel's; a blue, the palette its button turned the picture to) and paints the frame with it.
TEST_F(MenuViewDraw, APickedPartIsPaintedWithTheColourTappedOnThePalette)
{
    EXPECT_EQ("Frame", s_Paint.pickedPart);
    const VornaEngine::Color32& c = s_Paint.picked;
    EXPECT_GT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 80) << int(c.r) << " " << int(c.g) << " " << int(c.b);
    EXPECT_GT(int(c.b), int(c.r) + 60) << int(c.r) << " " << int(c.g) << " " << int(c.b);
    EXPECT_GT(int(c.b), int(c.g) + 60);
    EXPECT_EQ(c.r, s_Paint.after.r);
    EXPECT_EQ(c.g, s_Paint.after.g);
    EXPECT_EQ(c.b, s_Paint.after.b);
    EXPECT_FALSE(s_Paint.before.r == s_Paint.after.r && s_Paint.before.g == s_Paint.after.g && s_Paint.before.b == s_Paint.after.b);
}

// The customisation's part list shows three of its seventeen parts and that it goes on: beside it
// a scroll bar whose light thumb stands at the top of its dark track, about three seventeenths of
// its height.
TEST_F(MenuViewDraw, ThePartListsScrollBarShowsThatTheListGoesOn)
{
    const Shot& shot = ShotOf("CustomiseBefore");
    ASSERT_GE(shot.frame, 0);
    const ScreenRect& bar = shot.listBar;
    ASSERT_FALSE(bar.Empty()) << "no scroll bar beside the part list";
    EXPECT_GT(bar.y1 - bar.y0, 100);
    // Down the bar's middle, from the top (rows count up from the bottom): the light rows.
    const int32_t x = (bar.x0 + bar.x1) / 2;
    int32_t light = 0, firstLight = -1, lastLight = -1;
    for (int32_t y = bar.y1 - 1; y >= bar.y0; --y)
        if (labelreadback::Luminance(labelreadback::PixelAt(shot.pixels, kWidth, kHeight, x, y)) > 0.5f)
        {
            ++light;
            firstLight = firstLight < 0 ? bar.y1 - 1 - y : firstLight;
            lastLight = bar.y1 - 1 - y;
        }
    const float share = float(light) / float(bar.y1 - bar.y0);
    EXPECT_GT(share, 0.1f);
    EXPECT_LT(share, 0.3f);
    // The light rows are the thumb's, in one run at the top (the rectangle's edge row may be
    // blended); the rest is the track's dark.
    EXPECT_LE(firstLight, 2);
    EXPECT_EQ(light, lastLight - firstLight + 1);
}

// The pixels inside the rectangle within the tolerance of the colour on every channel.
int32_t CountLike(const Shot& shot, const ScreenRect& rect, const VornaEngine::Color32& colour)
{
    int32_t like = 0;
    for (int32_t y = std::max(rect.y0, 0); y < std::min(rect.y1, kHeight); ++y)
        for (int32_t x = std::max(rect.x0, 0); x < std::min(rect.x1, kWidth); ++x)
        {
            const labelreadback::Rgb c = labelreadback::PixelAt(shot.pixels, kWidth, kHeight, x, y);
            like += std::abs(c.r - colour.r) <= 12 && std::abs(c.g - colour.g) <= 12 && std::abs(c.b - colour.b) <= 12 ? 1 : 0;
        }
    return like;
}

// The paint shows at once where the bike is drawn: the customisation's preview, read in the bike's
// rectangle through the preview camera, has no pixel of the tapped colour before the tap and the
// painted frame's tubes in it after; the garage's bike the same when the garage opens next; and
// the level ridden next (its bike reads the saved colours at its start) draws its frame in it too
// through the level's camera.
TEST_F(MenuViewDraw, ThePaintedPartShowsAtOnceOnThePreviewAndTheGaragesBikeAndInTheLevel)
{
    const struct
    {
        const char* before;
        const char* after;
    } views[] = {{"CustomiseBefore", "Customise"}, {"Garage", "GaragePainted"}, {nullptr, "Riding"}};
    for (const auto& view : views)
    {
        SCOPED_TRACE(view.after);
        const Shot& after = ShotOf(view.after);
        ASSERT_GE(after.frame, 0) << "the tap-through never reached the view";
        EXPECT_TRUE(WriteFramePNG(std::string("MenuView") + view.after, kWidth, kHeight, after.pixels));
        ASSERT_FALSE(after.bike.Empty()) << "the bike is not in front of its camera";
        const int32_t area = (after.bike.x1 - after.bike.x0) * (after.bike.y1 - after.bike.y0);
        EXPECT_GT(CountLike(after, after.bike, s_Paint.picked), std::max(40, area / 200)) << "of " << area;
        if (view.before == nullptr)
            continue;
        const Shot& before = ShotOf(view.before);
        ASSERT_GE(before.frame, 0);
        EXPECT_TRUE(WriteFramePNG(std::string("MenuView") + view.before, kWidth, kHeight, before.pixels));
        EXPECT_EQ(0, CountLike(before, before.bike, s_Paint.picked));
    }
}

// The progress page's level rows name their levels in the current language (never by the term
// their records hold): each area's card reads Level 1 to Level 10 on screen.
TEST_F(MenuViewDraw, TheProgressPagesLevelRowsShowTheirLevelsTitles)
{
    const Shot& page = ShotOf("Progress");
    ASSERT_GE(page.frame, 0);
    std::map<std::string, int32_t> titles;
    for (const LabelShot& label : page.labels)
    {
        if (label.name != GameNames::LevelButtons::kTitleChild)
            continue;
        EXPECT_NE(0u, label.text.rfind(GameNames::LevelTitles::kLevelTermPrefix, 0)) << label.text;
        ++titles[label.text];
    }
    // The four cards in view.
    for (int32_t level = 1; level <= 10; ++level)
        EXPECT_EQ(4, titles["Level " + std::to_string(level)]) << level;
}
} // namespace menuview
