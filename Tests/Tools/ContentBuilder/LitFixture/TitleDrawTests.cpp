// The game's title as the player shows it, in this process on OpenGLES 3 (llvmpipe, EGL pbuffer) at
// the game's 1136 x 640 screen: by its third frame the menu's UI covers the black its camera
// clears to, and area 1's tile lies where the touch scripts tap it; the menu's scripts hold the
// objects the builder gave them, and its views open and close over the title's objects (on a
// quarter-size screen, in a player of their own).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Game/Audio/MusicPlayer.h"
#include "Game/GameNames.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/UI/LanguageCycler.h"
#include "Game/UI/MainMenu.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"

namespace
{
namespace Folder = GameNames::DataFolder;
namespace Title = GameNames::TitleScene;

// The title in a player of the suite's own, on the game's screen or one `divisor` times smaller
// each way.
template <int32_t divisor>
class TitleSuite : public testing::Test
{
protected:
    // The third frame is read as the suite starts, before any case changes the menu's view.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, nullptr, Folder::kScreenWidth / divisor, Folder::kScreenHeight / divisor))
            << "the content builder could not build the game's content";
        ASSERT_TRUE(s_Suite.RunFramesAndRead(3, s_ThirdFrame));
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }
    void SetUp() override { ASSERT_TRUE(s_Suite.IsRunning()); }

    static inline litfixture::FixtureSuite s_Suite;
    static inline std::vector<uint8_t> s_ThirdFrame;
};

class TitleDraw : public TitleSuite<1>
{
};

// The menu's views driven through its own calls: their checks read no pixels, so they run on a
// quarter-size screen and the frames between the steps run undrawn.
class TitleViews : public TitleSuite<4>
{
};
}

TEST_F(TitleDraw, ByTheThirdFrameTheMenuCoversTheClearColourAndArea1sTileIsWhereItIsTapped)
{
    const std::vector<uint8_t>& pixels = s_ThirdFrame;
    ASSERT_EQ(size_t(Folder::kScreenWidth) * Folder::kScreenHeight * 4, pixels.size());
    size_t black = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] == 0 && pixels[i + 1] == 0 && pixels[i + 2] == 0)
            ++black;
    EXPECT_LT(black, pixels.size() / 4 / 10) << "a tenth or more of the screen is still the clear colour";
    // The tile's face is lighter than the dark backdrop round it (a few pixels left of the
    // tile); the read-back's rows run from the bottom.
    const int32_t x = int32_t(Title::kAreaTile1ScreenX);
    const int32_t y = Folder::kScreenHeight - 1 - int32_t(Title::kAreaTile1ScreenY);
    const uint8_t* tile = pixels.data() + (size_t(y) * Folder::kScreenWidth + x) * 4;
    const int32_t beside = x - int32_t(float(Title::kTileWidth) * 0.5f * float(Folder::kScreenWidth) / float(Title::kUIDesignWidth)) - 6;
    const uint8_t* backdrop = pixels.data() + (size_t(y) * Folder::kScreenWidth + beside) * 4;
    EXPECT_GT(tile[0] + tile[1] + tile[2], backdrop[0] + backdrop[1] + backdrop[2] + 60)
        << int(tile[0]) << " " << int(tile[1]) << " " << int(tile[2]) << " beside " << int(backdrop[0]) << " " << int(backdrop[1]) << " " << int(backdrop[2]);
}

// The references the builder gave the menu's scripts resolve in the loaded scene: the menu's step
// and garage tweens and hit area, its preview and the garage rider's appearance, the language
// cycler's caption and the music player's sources.
TEST_F(TitleDraw, TheMenusSceneReferencesResolveInTheLoadedScene)
{
    Managed::Ref<VornaEngine::GameObject> menuObject = VornaEngine::GameObject::Find(System::String::New(GameNames::Controls::kMenuObject).Get());
    ASSERT_TRUE(menuObject);
    Managed::Ref<MainMenu> menu = menuObject->GetComponent<MainMenu>();
    ASSERT_TRUE(menu);
    for (UITweenBase* tween : {menu->stepTween1.Get(), menu->stepTween2.Get(), menu->garageTweenB.Get(), menu->garageTweenC.Get(),
                               menu->garageTweenD.Get()})
        EXPECT_NE(nullptr, tween);
    EXPECT_NE(nullptr, menu->garageCollider.Get());
    EXPECT_NE(nullptr, menu->previewRenderer.Get());
    EXPECT_NE(nullptr, menu->appearance.Get());
    Managed::Ref<VornaEngine::GameObject> language = VornaEngine::GameObject::Find(System::String::New(Title::kLanguageButton).Get());
    ASSERT_TRUE(language);
    EXPECT_NE(nullptr, language->GetComponent<LanguageCycler>()->caption.Get());
    Managed::Ref<VornaEngine::GameObject> music = VornaEngine::GameObject::Find(System::String::New(Title::kMusicObject).Get());
    ASSERT_TRUE(music);
    EXPECT_NE(nullptr, music->GetComponent<MusicPlayer>()->leadSource.Get());
    EXPECT_NE(nullptr, music->GetComponent<MusicPlayer>()->delayedSource.Get());
}

// The menu's views open and close over what the title holds, as its buttons ask: the garage
// (stepping through its items), the customisation (switching tabs) and the side panel, each left
// again, frames running between the steps; a missing object or setting would raise.
TEST_F(TitleViews, TheGarageTheCustomisationAndTheSidePanelOpenAndCloseOverTheTitlesObjects)
{
    Managed::Ref<MainMenu> menu =
        VornaEngine::GameObject::Find(System::String::New(GameNames::Controls::kMenuObject).Get())->GetComponent<MainMenu>();
    ASSERT_TRUE(menu);
    std::vector<uint8_t> pixels;
    auto settle = [&]() { ASSERT_TRUE(s_Suite.RunFramesAndRead(90, pixels, false)); };
    // The garage opens on its first item whatever an earlier run stored (the last item is locked
    // and does not let the garage close).
    VornaEngine::PlayerPrefs::SetIntChecked(System::String::New(GameNames::Garage::kSelectedPositionKey).Get(), 1);
    menu->RefreshSelection(false);
    menu->OpenGarage();
    EXPECT_EQ(MainMenu::kGarageView, menu->view);
    settle();
    menu->SelectNext();
    settle();
    menu->SelectPreviewItem();
    settle();
    EXPECT_EQ(MainMenu::kMainView, menu->view);
    menu->OpenCustomise();
    EXPECT_EQ(MainMenu::kCustomiseView, menu->view);
    settle();
    menu->SelectPreviewItem();
    settle();
    menu->OpenPanel();
    EXPECT_EQ(MainMenu::kPanelView, menu->view);
    settle();
    menu->SelectPreviewItem();
    settle();
    EXPECT_EQ(MainMenu::kMainView, menu->view);
}
