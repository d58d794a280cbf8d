// The toolkit fixture as the player runs it on a 64 x 64 headless GLES screen: the UI tree that
// CreateUIHierarchy makes (active height 320, scale 2/320, widgets in depth order), the pixels of
// a sprite, the background, a soft-clipped list with nothing past its clip edge and alpha falling
// across the soft edge, and the title fading in to alpha 1 with one finish callback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixture.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UISprite.h"

namespace
{
using BmxSamples::ToolkitFixture;
using litfixture::kScreenSize;

constexpr int32_t kActiveHeight = 320;
// Virtual pixels per screen pixel on the 64-pixel-high screen.
constexpr float kVirtualPerPixel = float(kActiveHeight) / float(kScreenSize);
// Grey (0.5, 0.5, 0.5): the clear colour of a UI camera made where no other camera draws.
constexpr int32_t kBackground = 128;

struct Rgb
{
    int32_t r, g, b;
};

// The screen column or row (from the bottom) of a virtual coordinate around the centre.
int32_t ScreenOf(float virtualPixels)
{
    return int32_t(virtualPixels / kVirtualPerPixel + float(kScreenSize) * 0.5f);
}

bool Near(const Rgb& pixel, int32_t r, int32_t g, int32_t b)
{
    return std::abs(pixel.r - r) <= 1 && std::abs(pixel.g - g) <= 1 && std::abs(pixel.b - b) <= 1;
}

class ToolkitFixtureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = litfixture::BuildFixtureFolder(VORNA_CONTENT_BUILDER_PATH, "toolkit");
        ASSERT_FALSE(m_Folder.empty()) << "the content builder could not build the toolkit fixture";
        m_Player = std::make_unique<litfixture::InProcessPlayer>(m_Folder);
        ASSERT_TRUE(m_Player->IsRunning());
    }
    void TearDown() override
    {
        m_Player.reset();
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
    }
    Rgb At(int32_t x, int32_t y) const
    {
        const uint8_t* p = m_Pixels.data() + (size_t(y) * kScreenSize + x) * 4;
        return {p[0], p[1], p[2]};
    }
    static Managed::Ref<VornaEngine::GameObject> Named(const char* name)
    {
        return VornaEngine::GameObject::Find(System::String::New(name).Get());
    }

    std::string m_Folder;
    std::unique_ptr<litfixture::InProcessPlayer> m_Player;
    std::vector<uint8_t> m_Pixels;
};
}

TEST_F(ToolkitFixtureTest, ThePlayerShowsTheFixturesUIAndItsTitleFadesIn)
{
    for (int32_t frame = 0; frame < 3; ++frame)
        m_Player->RunFrame();
    ASSERT_TRUE(m_Player->ReadBackBuffer(m_Pixels));

    // The tree: one root at virtual pixels, its panel's widgets in depth order.
    ASSERT_EQ(1, UIRoot::GetList().size);
    UIRoot& root = *UIRoot::GetList()[0];
    EXPECT_EQ(kActiveHeight, root.GetActiveHeight());
    EXPECT_FLOAT_EQ(2.0f / kActiveHeight, root.GetTransform()->GetLocalScale().x);
    Managed::Ref<UIPanel> panel = root.GetGameObject()->GetComponent<UIPanel>();
    ASSERT_TRUE(panel);
    ASSERT_EQ(3, panel->widgetList->size);
    for (int32_t i = 1; i < panel->widgetList->size; ++i)
        EXPECT_LE((*panel->widgetList)[i - 1]->depth, (*panel->widgetList)[i]->depth);

    // The sprite's colour inside its rectangle, the background around it.
    const VornaEngine::Vector4 sprite = ToolkitFixture::kSpriteArea;
    int32_t inside = 0, total = 0;
    for (int32_t y = ScreenOf(sprite.y); y < ScreenOf(sprite.w); ++y)
        for (int32_t x = ScreenOf(sprite.x); x < ScreenOf(sprite.z); ++x, ++total)
            inside += Near(At(x, y), 255, 128, 0) ? 1 : 0;
    EXPECT_EQ(total, inside) << "sprite pixel " << At(ScreenOf(sprite.x), ScreenOf(sprite.y)).g;
    for (int32_t y = ScreenOf(sprite.y); y < ScreenOf(sprite.w); ++y)
    {
        EXPECT_TRUE(Near(At(ScreenOf(sprite.x) - 1, y), kBackground, kBackground, kBackground)) << y;
        EXPECT_TRUE(Near(At(ScreenOf(sprite.z), y), kBackground, kBackground, kBackground)) << y;
    }
    EXPECT_TRUE(Near(At(kScreenSize / 2, kScreenSize / 2), kBackground, kBackground, kBackground));

    // The list item: green inside the clip region, alpha falling over the soft edge, nothing past it.
    const float clipRight = ToolkitFixture::kClipRegion.x + ToolkitFixture::kClipRegion.z * 0.5f;
    const int32_t edge = ScreenOf(clipRight);
    const int32_t soft = int32_t(ToolkitFixture::kClipSoftness / kVirtualPerPixel);
    const int32_t row = (ScreenOf(ToolkitFixture::kListItemArea.y) + ScreenOf(ToolkitFixture::kListItemArea.w)) / 2;
    std::string line;
    for (int32_t x = ScreenOf(ToolkitFixture::kListItemArea.x); x < kScreenSize; ++x)
        line += std::to_string(At(x, row).r) + "/" + std::to_string(At(x, row).g) + " ";
    for (int32_t x = ScreenOf(ToolkitFixture::kListItemArea.x); x < edge - soft; ++x)
        EXPECT_TRUE(Near(At(x, row), 0, 255, 0)) << x << ": " << line;
    for (int32_t x = edge; x < kScreenSize; ++x)
        EXPECT_TRUE(Near(At(x, row), kBackground, kBackground, kBackground)) << x << ": " << line;
    // Green over grey: red rises from 0 to the background's as alpha falls to 0.
    for (int32_t x = edge - soft; x < edge; ++x)
    {
        EXPECT_LT(At(x - 1, row).r, At(x, row).r) << x << ": " << line;
        EXPECT_LT(At(x, row).r, kBackground - 1) << x << ": " << line;
    }

    // The title fades in on the unscaled clock to alpha 1, with one finish callback.
    Managed::Ref<VornaEngine::GameObject> titleObject = Named("Title");
    ASSERT_TRUE(titleObject);
    Managed::Ref<UISprite> title = titleObject->GetComponent<UISprite>();
    Managed::Ref<TweenAlpha> fade = titleObject->GetComponent<TweenAlpha>();
    Managed::Ref<ToolkitFixture> script = Named("Toolkit Fixture")->GetComponent<ToolkitFixture>();
    ASSERT_TRUE(title && fade && script);
    float last = title->GetAlpha();
    EXPECT_LT(last, 1.0f);
    for (int32_t frame = 0; frame < 100000 && fade->GetEnabled(); ++frame)
    {
        m_Player->RunFrame();
        EXPECT_GE(title->GetAlpha(), last);
        last = title->GetAlpha();
    }
    EXPECT_FALSE(fade->GetEnabled());
    EXPECT_EQ(1.0f, title->GetAlpha());
    EXPECT_EQ(1, script->titleFadeFinishes);
    m_Player->RunFrame();
    EXPECT_EQ(1, script->titleFadeFinishes);
}
