// The game's labels draw in the colour they are given, in this process on OpenGLES 3 at the
// game's screen: the title's heading (the game's dynamic font, over the light backdrop) turned
// pure red shows red glyphs in the drawn frame, not black ones, also once its panel clips.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"

namespace
{
namespace Folder = GameNames::DataFolder;

class TitleLabelDraw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, nullptr, Folder::kScreenWidth, Folder::kScreenHeight))
            << "the content builder could not build the game's content";
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }
    void SetUp() override { ASSERT_TRUE(s_Suite.IsRunning()); }

    static inline litfixture::FixtureSuite s_Suite;
};

// Pixels of the frame's top fifth (the heading's band, above the tiles; rows run from the bottom)
// that are plainly of the colour (each channel within the tolerance).
size_t CountNear(const std::vector<uint8_t>& pixels, uint8_t r, uint8_t g, uint8_t b)
{
    constexpr int32_t kTolerance = 60;
    size_t count = 0;
    for (size_t i = pixels.size() * 4 / 5 / 4 * 4; i + 3 < pixels.size(); i += 4)
        if (std::abs(pixels[i] - r) < kTolerance && std::abs(pixels[i + 1] - g) < kTolerance && std::abs(pixels[i + 2] - b) < kTolerance)
            ++count;
    return count;
}
}

// Nothing else in the heading's band is red or black; the heading's glyphs cover a few thousand pixels.
TEST_F(TitleLabelDraw, AHeadingTurnedRedShowsRedGlyphsAndNoBlackOnesAlsoWhenItsPanelClips)
{
    Managed::Ref<VornaEngine::GameObject> heading = VornaEngine::GameObject::Find(System::String::New(GameNames::TitleScene::kHeading).Get());
    ASSERT_TRUE(heading);
    Managed::Ref<UILabel> label = heading->GetComponent<UILabel>();
    ASSERT_TRUE(label);
    label->SetColor(VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(s_Suite.RunFramesAndRead(3, pixels));
    EXPECT_GT(CountNear(pixels, 255, 0, 0), 1000u);
    EXPECT_LT(CountNear(pixels, 0, 0, 0), 100u);

    // The main view's panel clips to a region round the whole screen: its draw calls take the
    // clipped versions of their shaders.
    Managed::Ref<VornaEngine::GameObject> view = VornaEngine::GameObject::Find(System::String::New(GameNames::FrontMenu::kMainView).Get());
    ASSERT_TRUE(view);
    Managed::Ref<UIPanel> panel = view->GetComponent<UIPanel>();
    ASSERT_TRUE(panel);
    panel->SetClipping(UIPanel::Soft);
    panel->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 4000.0f, 4000.0f});
    ASSERT_TRUE(s_Suite.RunFramesAndRead(3, pixels));
    EXPECT_GT(CountNear(pixels, 255, 0, 0), 1000u) << "clipped";
    EXPECT_LT(CountNear(pixels, 0, 0, 0), 100u) << "clipped";
}
