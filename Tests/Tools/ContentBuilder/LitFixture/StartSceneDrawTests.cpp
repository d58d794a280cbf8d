// The start fixture's content as the player shows it, in this process on OpenGLES 3 (llvmpipe, EGL
// pbuffer) at the player's default 1024 x 768, where the sample GUI panels in the top left stay
// clear of the cube: the start scene's eye and sun are the lit fixture's, so the fixture
// cube's top face shows its four texels lit as the CPU reference of the lit texture shader says,
// times the tint of the main camera's sample image effect, where the camera projects them; and the overlay canvas's swatch, whose sample script gives
// its element the stored quad, the default canvas material and its colour at Start, reads back in
// that exact colour in the lower right corner; and the skinned bars, whose upper bone the ride
// clip turns, are in view and skinned, the one without a blend shape by the device.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"
#include "Tools/ContentBuilder/Fixtures/CanvasContent.h"
#include "Tools/ContentBuilder/Fixtures/LipBarContent.h"
#include "Tools/ContentBuilder/SampleScripts/ScreenTint.h"

namespace
{
using namespace litfixturetest;

constexpr int32_t kStartScreenWidth = 1024;
constexpr int32_t kStartScreenHeight = 768;

class StartSceneDraw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, "start", kStartScreenWidth, kStartScreenHeight))
            << "the content builder could not build the game's content";
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_Suite.IsRunning());
        // Start has run in the start-up frames; these batch the canvas and draw.
        ASSERT_TRUE(s_Suite.RunFramesAndRead(3, m_Pixels));
    }
    Rgba At(int32_t x, int32_t y) const
    {
        const uint8_t* p = m_Pixels.data() + (size_t(y) * kStartScreenWidth + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    static inline litfixture::FixtureSuite s_Suite;
    std::vector<uint8_t> m_Pixels;
};

// The main camera's sample image effect multiplies its image by the tint.
Rgba Tinted(const Rgba& color)
{
    const VornaEngine::Color& tint = BmxSamples::kScreenTintColor;
    const auto times = [](int32_t channel, float factor) { return int32_t(std::lround(float(channel) * factor)); };
    return {times(color.r, tint.r), times(color.g, tint.g), times(color.b, tint.b), times(color.a, tint.a)};
}
} // namespace

TEST_F(StartSceneDraw, TheFixtureCubesTopFaceShowsItsLitTexelsThroughTheCamerasTint)
{
    EXPECT_TRUE(WriteFramePNG("StartSceneTinted", kStartScreenWidth, kStartScreenHeight, m_Pixels));
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    for (int32_t texelY = 0; texelY < 2; ++texelY)
        for (int32_t texelX = 0; texelX < 2; ++texelX)
        {
            // The top face (y 0.5) has u along +x and v along +z; the texel's centre.
            const Vector3f centre(0.5f * float(texelX) - 0.25f, 0.5f, 0.5f * float(texelY) - 0.25f);
            bool projected = false;
            const Vector3f screen = camera->WorldToScreenPoint(centre, &projected);
            ASSERT_TRUE(projected);
            const int32_t x = int32_t(screen.x), y = int32_t(screen.y);
            ASSERT_TRUE(x >= 0 && x < kStartScreenWidth && y >= 0 && y < kStartScreenHeight) << x << ", " << y;
            const Rgba lit = LitReferenceColor(kLitFixtureTexels[texelY * 2 + texelX], 1.0f);
            EXPECT_TRUE(Matches(Tinted(lit), At(x, y), 1))
                << "texel (" << texelX << ", " << texelY << ") at pixel (" << x << ", " << y << ")";
        }
}

TEST_F(StartSceneDraw, TheOverlaySwatchReadsBackItsColourExactly)
{
    const Rgba expected = {kStartSwatchColor.r, kStartSwatchColor.g, kStartSwatchColor.b, kStartSwatchColor.a};
    const int32_t x = kStartScreenWidth + int32_t(kStartSwatchOffset.x), y = int32_t(kStartSwatchOffset.y);
    const int32_t inset = int32_t(kStartSwatchHalfSize) - 1;
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{-inset, -inset}, std::pair{inset, inset}})
        EXPECT_TRUE(Matches(expected, At(x + dx, y + dy), 0)) << "pixel (" << x + dx << ", " << y + dy << ")";
    EXPECT_FALSE(Matches(expected, At(x + inset + 2, y), 0)) << "the swatch ends at its edge";
}

// Both bars are in view and skinned; the GPU bar, which has no blend shape, is skinned by the
// device (the start fixture turns GPU skinning on), the only renderer the device skins.
TEST_F(StartSceneDraw, TheSkinnedBarsAreInViewAndTheGpuBarIsSkinnedByTheDevice)
{
    for (const char* name : {kLipBarName, kGpuBarName})
    {
        Managed::Ref<VornaEngine::GameObject> bar = VornaEngine::GameObject::Find(System::String::New(name).Get());
        ASSERT_TRUE(VornaEngine::Object::OperatorBool(bar.Get())) << name;
        auto* native = static_cast<GameObject*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(bar.Get())));
        ASSERT_NE(nullptr, native);
        SkinnedMeshRenderer* renderer = native->QueryComponent<SkinnedMeshRenderer>();
        ASSERT_NE(nullptr, renderer);
        EXPECT_TRUE(renderer->IsVisibleSkinned()) << name;
        EXPECT_NE(nullptr, renderer->GetSkinnedBuffer()) << name;
        // The GLES device's pose buffer has a pose method once the device has skinned with it.
        auto* poses = static_cast<const TransformFeedbackSkinPoseBuffer*>(renderer->GetGpuPoseBuffer());
        ASSERT_NE(nullptr, poses) << name;
        EXPECT_EQ(name == kGpuBarName, poses->GetMethod() != nullptr) << name;
    }
}
