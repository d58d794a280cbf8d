// Area1 of the game's own content as the player shows it, in this process on OpenGLES 3, loaded
// from the title as the game loads it (so after the title's unused assets were unloaded): once its
// scripts have started, the theme switcher has put the first theme's pair on both kickers and its
// light and props into the scene, the lightmap switcher has placed the first set's landmark
// (drawn with its texture) and entered its lightmap, and the sky reads back, above the horizon, as
// the first theme's gradient at the height of the view direction through the pixel; the theme's
// glows stand along every course's whole run. An eye of the
// test's own, drawn last, looks from the course's start along +z, wherever the chase camera is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"
#include "Tools/ContentBuilder/Assets/ThemeSceneryContent.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"

namespace
{
using namespace litfixturetest;

constexpr int32_t kWidth = 128;
constexpr int32_t kHeight = 96;

class RidingSceneryDraw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, nullptr, kWidth, kHeight)) << "the game's content could not be built";
        VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::DataFolder::kAreaScenes[0]).Get());
    }
    static void TearDownTestSuite()
    {
        s_Eye = nullptr;
        s_Suite.Stop();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_Suite.IsRunning());
        if (s_Eye == nullptr)
        {
            // The load and the scripts' start, then the eye in the loaded scene.
            ASSERT_TRUE(s_Suite.RunFramesAndRead(2, m_Pixels));
            static const char* const kEyeComponents[] = {"Camera", nullptr};
            GameObject* eye = CreateGameObjectWithComponents("Scenery Eye", kEyeComponents);
            ASSERT_NE(nullptr, eye);
            s_Eye = eye->QueryComponent<Camera>();
            ASSERT_NE(nullptr, s_Eye);
            s_Eye->SetDepth(1000.0f);
            s_Eye->SetClearFlags(Camera::kClearSkybox);
        }
        ASSERT_TRUE(s_Suite.RunFramesAndRead(2, m_Pixels));
    }
    static GameObject* Find(const char* name)
    {
        Managed::Ref<VornaEngine::GameObject> found = VornaEngine::GameObject::Find(System::String::New(name).Get());
        return VornaEngine::Object::OperatorBool(found.Get())
                   ? static_cast<GameObject*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(found.Get())))
                   : nullptr;
    }
    Rgba At(int32_t x, int32_t y) const
    {
        const uint8_t* p = m_Pixels.data() + (size_t(y) * kWidth + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    static inline litfixture::FixtureSuite s_Suite;
    static inline Camera* s_Eye = nullptr;
    std::vector<uint8_t> m_Pixels;
};

TEST_F(RidingSceneryDraw, TheSwitchersDressTheSceneInTheFirstThemeAndLightmapSet)
{
    for (const char* kicker : GameNames::Course::kKickers)
    {
        GameObject* object = Find(kicker);
        ASSERT_NE(nullptr, object) << kicker;
        auto* renderer = object->QueryComponent<MeshRenderer>();
        ASSERT_NE(nullptr, renderer) << kicker;
        ASSERT_EQ(2, renderer->GetMaterialCount()) << kicker;
        const Material* sides = renderer->GetMaterials()[0];
        const Material* face = renderer->GetMaterials()[1];
        ASSERT_TRUE(sides != nullptr && face != nullptr) << kicker;
        EXPECT_STREQ("Theme1JumpSides", sides->GetName()) << kicker;
        EXPECT_STREQ("Theme1JumpFace", face->GetName()) << kicker;
    }
    // The theme's glows stand along the run, the last in reach of the longest course's end wall.
    GameObject* glows = Find("Theme1Light(Clone)");
    ASSERT_NE(nullptr, glows);
    const Transform& row = *glows->GetTransform();
    ASSERT_EQ(size_t(kThemeLightCount), row.GetChildrenCount());
    float longest = 0.0f;
    for (const ridingcourses::Layout& layout : ridingcourses::kLayouts)
        longest = std::max(longest, layout.length);
    for (size_t i = 0; i < row.GetChildrenCount(); ++i)
    {
        const Light* light = row.GetChild(i).GetGameObject().QueryComponent<Light>();
        ASSERT_NE(nullptr, light) << i;
        EXPECT_EQ(kLightPoint, light->GetLightData().m_Type) << i;
        if (i > 0)
        {
            EXPECT_LE(row.GetChild(i).GetPosition().x - row.GetChild(i - 1).GetPosition().x, 2.0f * light->GetLightData().m_Range) << i;
        }
    }
    EXPECT_GE(row.GetChild(row.GetChildrenCount() - 1).GetPosition().x + kThemeLightRange, longest);
    EXPECT_NE(nullptr, Find("Theme1Props(Clone)"));
    GameObject* landmark = Find("Set1Props(Clone)");
    ASSERT_NE(nullptr, landmark);
    EXPECT_FLOAT_EQ(-161.0f, landmark->GetTransform()->GetPosition().x);
    // Its tallest block stands in view at the left, lit and textured (an untextured draw is black).
    bool projected = false;
    const Vector3f screen = s_Eye->WorldToScreenPoint(landmark->GetTransform()->GetChild(0).GetPosition(), &projected);
    const int32_t x = int32_t(screen.x), y = int32_t(screen.y);
    ASSERT_TRUE(projected && x >= 0 && x < kWidth && y >= 0 && y < kHeight) << screen.x << ", " << screen.y;
    const Rgba block = At(x, y);
    EXPECT_GT(std::max({block.r, block.g, block.b}), 40) << "pixel (" << x << ", " << y << ")";
    LightmapSettings* lightmaps = GetLightmapSettings();
    ASSERT_NE(nullptr, lightmaps);
    ASSERT_EQ(1u, lightmaps->GetLightmaps().size());
    ASSERT_NE(nullptr, lightmaps->GetLightmaps()[0].m_Lightmap.Get());
    EXPECT_STREQ("Set1Lightmap", lightmaps->GetLightmaps()[0].m_Lightmap->GetName());
}

TEST_F(RidingSceneryDraw, TheSkyAboveTheHorizonIsTheFirstThemesGradient)
{
    const ThemeLook& look = kThemeLooks[0];
    // Across the top row's middle, clear of the first lightmap set's landmark far to the left.
    for (const int32_t x : {kWidth / 2, kWidth * 3 / 4, kWidth - 3})
    {
        const int32_t y = kHeight - 2;
        const Ray ray = s_Eye->ScreenPointToRay(Vector3f(float(x) + 0.5f, float(y) + 0.5f, 0.0f));
        const float height = ray.direction.y / std::sqrt(Dot(ray.direction, ray.direction));
        ASSERT_GT(height, 0.05f) << "the top row looks above the horizon";
        // The gradient's rows are sampled bilinearly between their centres and clamp at the ends.
        const float v = height * 0.5f + 0.5f;
        const float t = std::clamp((v * float(kThemeSkyRows) - 0.5f) / float(kThemeSkyRows - 1), 0.0f, 1.0f);
        auto mix = [t](uint8_t from, uint8_t to) { return int32_t(std::lround(float(from) + (float(to) - float(from)) * t)); };
        const Rgba expected = {mix(look.skyBottom.r, look.skyTop.r), mix(look.skyBottom.g, look.skyTop.g), mix(look.skyBottom.b, look.skyTop.b),
                               At(x, y).a};
        EXPECT_TRUE(Matches(expected, At(x, y), 4)) << "pixel (" << x << ", " << y << ")";
    }
}
}

// The game's own chase camera at the run's start: the rider stands inside the frame, the track's
// dirt under the wheels, the grass field in front of the track and the sky in the top row.
TEST_F(RidingSceneryDraw, TheChaseCameraSeesTheRiderOnTheTrackOverTheFieldUnderTheSky)
{
    s_Eye->SetEnabled(false);
    const bool read = s_Suite.RunFramesAndRead(2, m_Pixels);
    s_Eye->SetEnabled(true);
    ASSERT_TRUE(read);
    EXPECT_TRUE(WriteFramePNG("RidingChaseViewAtTheStart", kWidth, kHeight, m_Pixels));
    GameObject* rider = Find(GameNames::Rider::kRiderObject);
    GameObject* eye = Find(kMainCameraName);
    ASSERT_NE(nullptr, rider);
    ASSERT_NE(nullptr, eye);
    const Camera& camera = *eye->QueryComponent<Camera>();
    const Vector3f riderAt = rider->QueryComponent<Transform>()->GetPosition();
    auto pixelOf = [&](const Vector3f& world) {
        const Vector3f viewport = camera.WorldToViewportPoint(world);
        return std::pair<int32_t, int32_t>(int32_t(viewport.x * kWidth), int32_t(viewport.y * kHeight));
    };
    const auto [riderX, riderY] = pixelOf(riderAt);
    EXPECT_TRUE(riderX > 0 && riderX < kWidth && riderY > 0 && riderY < kHeight) << riderX << ", " << riderY;
    // The track's top under the rider, the field between it and the camera, the sky above.
    const auto [trackX, trackY] = pixelOf(Vector3f(riderAt.x, 0.0f, -1.0f));
    const auto [fieldX, fieldY] = pixelOf(Vector3f(riderAt.x, -0.06f, -6.0f));
    ASSERT_TRUE(trackY >= 0 && fieldY >= 0 && trackY < kHeight && fieldY < kHeight) << trackY << " " << fieldY;
    const Rgba track = At(trackX, trackY);
    const Rgba field = At(fieldX, fieldY);
    const Rgba sky = At(kWidth / 2, kHeight - 1);
    EXPECT_TRUE(track.r > track.g && track.g > track.b) << "dirt: " << track.r << " " << track.g << " " << track.b;
    EXPECT_TRUE(field.g > field.r && field.g > field.b) << "grass: " << field.r << " " << field.g << " " << field.b;
    EXPECT_TRUE(sky.b > sky.r && sky.b > sky.g) << "sky: " << sky.r << " " << sky.g << " " << sky.b;
}

// An animation culled by its renderers asks the renderers whether a camera sees them: a cube in
// front of the chase camera counts as visible, moved far behind it, as not.
TEST_F(RidingSceneryDraw, AnAnimationCulledByItsRendererFollowsTheRenderersVisibility)
{
    s_Eye->SetEnabled(false);
    GameObject* cube = CreatePrimitive(kPrimitiveCube);
    ASSERT_NE(nullptr, cube);
    GameObject* rider = Find(GameNames::Rider::kRiderObject);
    ASSERT_NE(nullptr, rider);
    Transform& transform = *cube->QueryComponent<Transform>();
    transform.SetPosition(rider->QueryComponent<Transform>()->GetPosition() + Vector3f(0.0f, 1.0f, 0.0f));
    auto* animation = static_cast<Animation*>(AddComponentByClassID(*cube, Animation::kClassID));
    ASSERT_NE(nullptr, animation);
    animation->SetCullingType(Animation::kCullBasedOnRenderers);
    ASSERT_TRUE(s_Suite.RunFramesAndRead(2, m_Pixels));
    EXPECT_TRUE(animation->IsVisible());
    transform.SetPosition(Vector3f(0.0f, 0.0f, -500.0f));
    ASSERT_TRUE(s_Suite.RunFramesAndRead(2, m_Pixels));
    EXPECT_FALSE(animation->IsVisible());
    DestroyObjectHighLevel(cube);
    s_Eye->SetEnabled(true);
}

// A joint's reset anchor stands on top of its renderer's world bounds: a capsule (2 high) at
// height 3 gets its hinge's anchor at 4.
TEST_F(RidingSceneryDraw, AJointAddedToARenderedObjectAnchorsOnTopOfItsBounds)
{
    GameObject* capsule = CreatePrimitive(kPrimitiveCapsule);
    ASSERT_NE(nullptr, capsule);
    capsule->QueryComponent<Transform>()->SetPosition(Vector3f(20.0f, 3.0f, 0.0f));
    auto* hinge = static_cast<Vorna::Joint*>(AddComponentByClassID(*capsule, HingeJoint::kClassID));
    ASSERT_NE(nullptr, hinge);
    EXPECT_NEAR(4.0f, hinge->GetAnchor().y, 1e-4f);
    EXPECT_EQ(0.0f, hinge->GetAnchor().x);
    DestroyObjectHighLevel(capsule);
}
