// The gi fixture as the player shows it (OpenGLES 3 on llvmpipe, 96 x 96): the camera looks at
// system 0's light grey floor and the wall on its far edge, lit by a sun straight above, with the
// realtime GI atlas drawn through the lit shader's DYNAMICLIGHTMAP_ON variant. When the wall
// glows red at run time the floor beside it turns red, most near the wall; when the glow turns
// green the tint follows; without a glow the floor is grey again. The wall, out of the sun, shows
// the floor's bounced light (the albedo drawn by the lit shader's Meta pass): when the sun turns
// red so does the wall. The GI debug overlay, given a target, shows system 0's albedo framed, with
// the target's lightmap charts over it. Every frame read is written as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIDebugVisualization.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "Tools/ContentBuilder/Fixtures/GIFixtureContent.h"
#include "Tools/ContentBuilder/Fixtures/GIFixtureReceivers.h"

namespace
{
constexpr int32_t kSize = 96;
// Enough frames for a change to reach the kit, be solved on its thread and be uploaded.
constexpr int32_t kSettleFrames = 12;

struct Colour
{
    int32_t r, g, b;
};

class GIFixtureDraw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, "gi", kSize, kSize)) << "the content builder could not build the gi fixture";
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }

    // The frame after the settling frames, written as a PNG.
    std::vector<uint8_t> Frame(const char* name)
    {
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(s_Suite.RunFramesAndRead(kSettleFrames, pixels));
        EXPECT_TRUE(WriteFramePNG(name, kSize, kSize, pixels));
        return pixels;
    }
    // The colour where the camera sees a world point (the back buffer's rows from the bottom).
    static Colour At(const std::vector<uint8_t>& pixels, const Vector3f& world)
    {
        const Camera* camera = GetGameObjectCamera();
        const Vector3f screen = camera != nullptr ? camera->WorldToScreenPoint(world) : Vector3f(0.0f, 0.0f, 0.0f);
        const int32_t x = std::clamp(int32_t(screen.x), 0, kSize - 1), y = std::clamp(int32_t(screen.y), 0, kSize - 1);
        const uint8_t* p = pixels.data() + (size_t(y) * kSize + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    static const Camera* GetGameObjectCamera()
    {
        GameObject* object = FindGameObject(gifixture::kParkCameraName);
        return object != nullptr ? object->QueryComponent<Camera>() : nullptr;
    }
    static GameObject* FindGameObject(const char* name)
    {
        for (Object* object : FindAllObjectsOfType(GameObject::kClassID))
            if (!object->IsPersistent() && std::strcmp(object->GetName(), name) == 0)
                return static_cast<GameObject*>(object);
        return nullptr;
    }
    static std::vector<Object*> FindAllObjectsOfType(int32_t classID)
    {
        dynamic_array<Object*> found(kMemTempAlloc);
        Object::FindObjectsOfType(classID, found, false);
        return std::vector<Object*>(found.begin(), found.end());
    }

    static inline litfixture::FixtureSuite s_Suite;
};

// Floor points of system 0 beside the wall and at the open edge.
const Vector3f kNearWall{gifixture::kReceiverWidth * 0.5f, 0.0f, gifixture::kReceiverDepth - 0.25f};
const Vector3f kOpenEdge{gifixture::kReceiverWidth * 0.5f, 0.0f, 0.25f};
// A point of system 0's wall, low on it.
const Vector3f kOnWall{gifixture::kReceiverWidth * 0.5f, 0.5f, gifixture::kReceiverDepth};

TEST_F(GIFixtureDraw, AGlowingWallTintsTheFloorBesideItAndTheTintFollowsTheGlow)
{
    ASSERT_TRUE(s_Suite.IsRunning());
    LogCapture log;
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManagerInstance();
    ASSERT_NE(nullptr, manager);
    GameObject* wallObject = FindGameObject("GI System 0 Wall");
    ASSERT_NE(nullptr, wallObject);
    Renderer* wall = wallObject->QueryComponent<Renderer>();
    ASSERT_NE(nullptr, wall);

    const std::vector<uint8_t> plain = Frame("GIFixtureDrawPlain");
    const Colour plainNear = At(plain, kNearWall);
    // The floor is lit grey by the sun (the sky's bounce a little blue); the wall, which the sun
    // does not reach, is lit only by the floor's bounced light.
    EXPECT_GT(plainNear.r, 60);
    EXPECT_NEAR(plainNear.r, plainNear.g, 6);
    EXPECT_NEAR(plainNear.r, plainNear.b, 6);
    const Colour plainWall = At(plain, kOnWall);
    EXPECT_GT(plainWall.r, 15);
    EXPECT_LT(plainWall.r, plainNear.r);

    struct Glow
    {
        ColorRGBAf color;
        int32_t channel;
        const char* png;
    };
    for (const Glow& glow : {Glow{ColorRGBAf(1, 0, 0, 1), 0, "GIFixtureDrawRedGlow"}, Glow{ColorRGBAf(0, 1, 0, 1), 1, "GIFixtureDrawGreenGlow"}})
    {
        SCOPED_TRACE(glow.png);
        ASSERT_TRUE(manager->SetRendererEmissiveColor(wall, glow.color));
        const std::vector<uint8_t> frame = Frame(glow.png);
        const Colour nearWall = At(frame, kNearWall), openEdge = At(frame, kOpenEdge);
        auto channel = [](const Colour& c, int32_t i) { return i == 0 ? c.r : i == 1 ? c.g : c.b; };
        const int32_t other = 1 - glow.channel;
        // Tinted beside the wall: the glow's channel above the plain floor's, the others as they were.
        EXPECT_GT(channel(nearWall, glow.channel), channel(plainNear, glow.channel) + 20);
        EXPECT_NEAR(channel(nearWall, other), channel(plainNear, other), 3);
        EXPECT_NEAR(nearWall.b, plainNear.b, 3);
        // Less at the open edge, farther from the wall.
        EXPECT_GT(channel(nearWall, glow.channel) - channel(nearWall, other), channel(openEdge, glow.channel) - channel(openEdge, other));
    }
    ASSERT_TRUE(manager->SetRendererEmissiveColor(wall, ColorRGBAf(0, 0, 0, 1)));
    const Colour back = At(Frame("GIFixtureDrawGlowOff"), kNearWall);
    EXPECT_NEAR(plainNear.r, back.r, 3);
    EXPECT_NEAR(plainNear.g, back.g, 3);

    // The sun turns red: the floor's bounce reddens the wall, and turns back with the sun.
    GameObject* sunObject = FindGameObject(gifixture::kParkSunName);
    ASSERT_NE(nullptr, sunObject);
    Light* sun = sunObject->QueryComponent<Light>();
    ASSERT_NE(nullptr, sun);
    sun->SetColor(ColorRGBAf(1.0f, 0.2f, 0.2f, 1.0f));
    const Colour redWall = At(Frame("GIFixtureDrawRedSun"), kOnWall);
    EXPECT_GT(redWall.r, redWall.g + 10);
    EXPECT_LT(redWall.g, plainWall.g);
    sun->SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    const Colour whiteWall = At(Frame("GIFixtureDrawWhiteSunAgain"), kOnWall);
    EXPECT_NEAR(plainWall.r, whiteWall.r, 3);
    EXPECT_NEAR(plainWall.g, whiteWall.g, 3);
    for (const std::string& message : log.messages)
        ADD_FAILURE() << message;
}

// Nothing sets the overlay's target in the player: the test does, for the floor of system 0 and
// its system's albedo (the Meta pass's 0.8 grey), then clears it again. The run must also end
// cleanly: the overlay's debug texture once outlived the engine and crashed the exit.
TEST_F(GIFixtureDraw, TheDebugOverlayShowsTheTargetsSystemAlbedoFramedWithItsCharts)
{
    ASSERT_TRUE(s_Suite.IsRunning());
    LogCapture log;
    GIDebugVisualization* overlay = GetGIDebugVisualization();
    ASSERT_NE(nullptr, overlay);
    GameObject* floorObject = FindGameObject("GI System 0 Floor");
    ASSERT_NE(nullptr, floorObject);
    overlay->target = floorObject->QueryComponent<Renderer>()->GetInstanceID();
    overlay->systemHash = gifixture::SystemGuid(0);
    overlay->textureKind = 1;
    const std::vector<uint8_t> frame = Frame("GIFixtureDrawDebugOverlay");
    overlay->target = 0;
    auto pixel = [&](int32_t x, int32_t y) {
        const uint8_t* p = frame.data() + (size_t(y) * kSize + size_t(x)) * 4;
        return Colour{p[0], p[1], p[2]};
    };
    const Colour edge = pixel(4, kSize / 2), low = pixel(kSize / 2, kSize / 4), high = pixel(kSize / 2, kSize * 3 / 4);
    // The overlay fills the screen but a margin: its white frame at the edge, the albedo texture
    // (drawn top down) with the wall's 0.8 grey in the lower half, and over the upper half, where
    // the floor's lightmap rectangle lies, the target's charts in the box colour.
    struct Expected
    {
        Colour seen, wanted;
        const char* where;
    };
    for (const Expected& e : {Expected{edge, {255, 255, 255}, "frame"}, Expected{low, {204, 204, 204}, "wall albedo"},
                              Expected{high, {125, 176, 250}, "floor charts"}})
    {
        EXPECT_NEAR(e.wanted.r, e.seen.r, 3) << e.where;
        EXPECT_NEAR(e.wanted.g, e.seen.g, 3) << e.where;
        EXPECT_NEAR(e.wanted.b, e.seen.b, 3) << e.where;
    }
    for (const std::string& message : log.messages)
        ADD_FAILURE() << message;
}
} // namespace
