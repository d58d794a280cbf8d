// The riding-scene UI as the player runs it on a 64 x 64 headless GLES screen: after the UI
// manager's start-up, a forced score draws text inside the score label's screen rectangle, and a
// score of 0 empties it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UILabel.h"

namespace
{
using litfixture::kScreenSize;

// Grey (0.5, 0.5, 0.5): the clear colour of a UI camera made where no other camera draws.
constexpr int32_t kBackground = 128;

struct ScreenRect
{
    int32_t x0, y0, x1, y1;
};

class RidingUIFixtureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Fixture.Start(VORNA_CONTENT_BUILDER_PATH, "ridingui")) << "the content builder could not build the riding-scene UI fixture";
        ASSERT_TRUE(m_Fixture.IsRunning());
    }
    void TearDown() override { m_Fixture.Stop(); }

    // The label's world corners through its layer's camera, in whole screen pixels.
    static ScreenRect ScreenRectOf(UILabel& label)
    {
        Managed::Ref<VornaEngine::Camera> camera = XeloTools::CameraForLayer(label.GetGameObject()->GetLayer());
        EXPECT_TRUE(camera) << "no camera draws the score label's layer";
        System::Array& corners = *label.GetCornersWorld();
        ScreenRect rect {kScreenSize, kScreenSize, 0, 0};
        for (int32_t i = 0; i < corners.GetLength(); ++i)
        {
            const VornaEngine::Vector3 p = camera->WorldToScreenPoint(corners.At<VornaEngine::Vector3>(i));
            rect.x0 = std::min(rect.x0, int32_t(std::floor(p.x)));
            rect.y0 = std::min(rect.y0, int32_t(std::floor(p.y)));
            rect.x1 = std::max(rect.x1, int32_t(std::ceil(p.x)));
            rect.y1 = std::max(rect.y1, int32_t(std::ceil(p.y)));
        }
        return rect;
    }

    // The pixels of the rectangle that differ from the background, after two frames.
    int32_t DrawnPixelsIn(const ScreenRect& rect)
    {
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(m_Fixture.RunFramesAndRead(2, pixels));
        int32_t drawn = 0;
        for (int32_t y = std::max(rect.y0, 0); y < std::min(rect.y1, kScreenSize); ++y)
            for (int32_t x = std::max(rect.x0, 0); x < std::min(rect.x1, kScreenSize); ++x)
            {
                const uint8_t* p = pixels.data() + (size_t(y) * kScreenSize + x) * 4;
                drawn += std::abs(p[0] - kBackground) > 1 || std::abs(p[1] - kBackground) > 1 || std::abs(p[2] - kBackground) > 1 ? 1 : 0;
            }
        return drawn;
    }

    litfixture::FixtureSuite m_Fixture;
};

TEST_F(RidingUIFixtureTest, AForcedScoreDrawsInsideTheScoreLabelAndZeroEmptiesIt)
{
    for (int32_t frame = 0; frame < 3; ++frame)
        m_Fixture.Player().RunFrame();
    Managed::Ref<VornaEngine::GameObject> uiObject = VornaEngine::GameObject::Find(System::String::New(GameNames::Scoring::kUIObjectName).Get());
    ASSERT_TRUE(uiObject);
    Managed::Ref<UIController> ui = uiObject->GetComponent<UIController>();
    ASSERT_TRUE(ui && ui->scoreLabel) << "the UI manager's start-up did not find the score label";
    const ScreenRect rect = ScreenRectOf(*ui->scoreLabel);
    // The label's area (240 x 80 virtual pixels at 5 a screen pixel) at the screen's centre.
    EXPECT_EQ((std::vector<int32_t> {8, 24, 56, 40}), (std::vector<int32_t> {rect.x0, rect.y0, rect.x1, rect.y1}));

    ui->ShowScore(1234, true);
    EXPECT_EQ("1234", System::String::ToUTF8(ui->scoreLabel->GetText().Get()));
    EXPECT_GT(DrawnPixelsIn(rect), 20) << "the score's text pixels";
    ui->ShowScore(0, true);
    EXPECT_EQ(0, DrawnPixelsIn(rect));
}
}
