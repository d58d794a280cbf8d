// The riding scenes' scenery read back from the game's own build: Area1 holds the sun, the level
// lighting, the sky it clears to, the backdrop under its device scaler, the drifting clouds, the
// veil its variant switcher fades, the theme and lightmap switchers and the music refresher, the
// theme switcher filled with six themes dressing the two kickers; every path the switchers load
// resolves through the resource manager; the drawn textures tile, stripe and run from bottom to
// top, refusing sizes they cannot draw; and a theme prefab unloaded as unused loads again with its
// texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Runtime/Transform/Transform.h"
#include "Tools/ContentBuilder/Assets/ThemeSceneryContent.h"
#include "Game/World/Level/DeviceQualityScaler.h"
#include "Game/World/Lighting/LevelLighting.h"
#include "Game/World/Level/LevelThemeSwitcher.h"
#include "Game/World/Level/LevelVariantSwitcher.h"
#include "Game/World/Lighting/LightFlicker.h"
#include "Game/World/Lighting/LightmapSwitcher.h"
#include "Game/World/Level/LowEndDeviceHider.h"
#include "Game/World/Level/MusicRefresher.h"
#include "Game/World/Movers/WorldMovers.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/UnloadUnusedAssets.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Assets/SceneryTextureContent.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"

namespace
{
namespace Scenery = GameNames::Scenery;
namespace Themes = GameNames::Themes;
// Area1 is the build list's fifth scene.
const char* const kArea1 = "level4";

// Every check here reads Area1's objects straight from the level file. The lookups answer null
// when nothing matches, so a test asserts on a result before it follows it. Script fields hold
// wrappers, which Native turns back into engine objects so that two routes to one object can be
// compared by pointer.
class RidingSceneryContentTest : public BuiltContentTest
{
protected:
    // gtest calls this once for the whole suite, so the cases share one started build and whatever
    // it has loaded.
    static void SetUpTestSuite() { StartOnBuild(nullptr); }

    // The level file's first object of the class (and name, for game objects).
    template<class T>
    static T* FindInLevel(const char* name = nullptr)
    {
        // The scan covers path IDs 1 to 4095 and steps over null results, so a gap in the IDs does
        // not end it. The lowest matching ID wins, and an object stored at 4096 or above would not
        // be found.
        for (int64_t pathID = 1; pathID < 4096; ++pathID)
            if (T* object = Load<T>(kArea1, pathID); object != nullptr && (name == nullptr || std::strcmp(object->GetName(), name) == 0))
                return object;
        return nullptr;
    }
    // The script instance on the named object of Area1, when it is of the class.
    template<class Script>
    static Script* ScriptOn(const char* name)
    {
        GameObject* object = FindInLevel<GameObject>(name);
        // This takes a single GameBehaviour from the object, so it suits objects that carry one
        // script. The clouds carry two, which is why their test walks the components itself.
        GameBehaviour* behaviour = object != nullptr ? object->QueryComponent<GameBehaviour>() : nullptr;
        // The class pointers must be equal, so a script of a derived class does not count. That
        // equality is also what makes the static_cast valid.
        return behaviour != nullptr && behaviour->GetScriptClass() == &Script::StaticClass() ? static_cast<Script*>(behaviour->GetInstance())
                                                                                            : nullptr;
    }
    // The cast is unchecked: the caller has to name the class the wrapper really stands for. A
    // null wrapper gives null.
    template<class T>
    static T* Native(VornaEngine::Object* wrapper)
    {
        return wrapper != nullptr ? static_cast<T*>(wrapper->GetCachedPtr()) : nullptr;
    }
    // Takes a null material or one without a shader, so a caller can compare the name of an
    // unchecked material and get a failed expectation instead of a crash.
    static std::string ShaderOf(const Material* material)
    {
        return material != nullptr && material->GetShader() != nullptr ? material->GetShader()->GetName() : "";
    }
};

TEST_F(RidingSceneryContentTest, Area1HoldsTheSunTheLevelLightingAndTheSkyTheCameraClearsTo)
{
    GameObject* sun = FindInLevel<GameObject>(Scenery::kSun);
    ASSERT_NE(nullptr, sun);
    Light* light = sun->QueryComponent<Light>();
    ASSERT_NE(nullptr, light);
    EXPECT_EQ(kLightDirectional, light->GetLightData().m_Type);
    EXPECT_NE(nullptr, ScriptOn<LevelLighting>(Scenery::kLevelLighting));

    RenderSettings* settings = FindInLevel<RenderSettings>();
    ASSERT_NE(nullptr, settings);
    // Compared by pointer: the settings must refer to the very light component on the sun object,
    // not merely to some directional light.
    EXPECT_EQ(light, settings->GetSun());
    EXPECT_EQ(Scenery::kSkyShader, ShaderOf(settings->GetSkyboxMaterial()));
    GameObject* eye = FindInLevel<GameObject>(kMainCameraName);
    ASSERT_NE(nullptr, eye);
    ASSERT_NE(nullptr, eye->QueryComponent<Camera>());
    // The sky material in the render settings shows behind the scene only if the camera clears to
    // the skybox, so both halves are checked together.
    EXPECT_EQ(Camera::kClearSkybox, eye->QueryComponent<Camera>()->GetClearFlags());
}

TEST_F(RidingSceneryContentTest, TheThemeSwitcherDressesBothKickersWithEachOfItsSixThemes)
{
    auto* switcher = ScriptOn<LevelThemeSwitcher>(Scenery::kThemeSwitcher);
    ASSERT_NE(nullptr, switcher);
    EXPECT_EQ(1, switcher->theme) << "Area1 rides in the first theme";
    // Pointers to members let one loop pair each kicker with its field: kicker 0 with rendererA,
    // kicker 1 with rendererB. Swapped references would fail.
    const Managed::Ref<VornaEngine::Renderer> LevelThemeSwitcher::*renderers[] = {&LevelThemeSwitcher::rendererA,
                                                                                  &LevelThemeSwitcher::rendererB};
    for (size_t i = 0; i < 2; ++i)
    {
        GameObject* kicker = FindInLevel<GameObject>(GameNames::Course::kKickers[i]);
        ASSERT_NE(nullptr, kicker);
        EXPECT_EQ(kicker->QueryComponent<MeshRenderer>(), Native<MeshRenderer>((switcher->*renderers[i]).Get())) << i;
    }
    RenderSettings* settings = FindInLevel<RenderSettings>();
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(settings->GetSkyboxMaterial(), Native<Material>(switcher->skybox1.Get())) << "the scene starts under the first sky";
    // Each group in themeswitcher is a table of member pointers, so index i picks the path,
    // lights, sky and jump materials of one theme. The tables count from 0, while the switcher's
    // own theme number is 1 for the first theme.
    for (int32_t i = 0; i < Scenery::kThemeCount; ++i)
    {
        namespace Groups = themeswitcher;
        EXPECT_EQ(Scenery::kThemePrefabPaths[i], System::String::ToUTF8((switcher->*Groups::kPrefabPaths[i]).Get())) << i;
        auto* light = Native<GameObject>((switcher->*Groups::kLightObjects[i]).Get());
        ASSERT_NE(nullptr, light) << i;
        // A row of flickering point lights.
        const Transform& row = *light->GetTransform();
        ASSERT_EQ(size_t(kThemeLightCount), row.GetChildrenCount()) << i;
        for (size_t k = 0; k < row.GetChildrenCount(); ++k)
        {
            GameObject& glow = row.GetChild(k).GetGameObject();
            ASSERT_NE(nullptr, glow.QueryComponent<Light>()) << i << " " << k;
            EXPECT_EQ(kLightPoint, glow.QueryComponent<Light>()->GetLightData().m_Type) << i << " " << k;
            ASSERT_NE(nullptr, glow.QueryComponent<GameBehaviour>()) << i << " " << k;
            EXPECT_EQ(&LightFlicker::StaticClass(), glow.QueryComponent<GameBehaviour>()->GetScriptClass()) << i << " " << k;
        }
        EXPECT_EQ(Scenery::kSkyShader, ShaderOf(Native<Material>((switcher->*Groups::kSkyboxes[i]).Get()))) << i;
        auto* sides = Native<Material>((switcher->*Groups::kJumpMaterialsA[i]).Get());
        auto* face = Native<Material>((switcher->*Groups::kJumpMaterialsB[i]).Get());
        // The sides and the face must be two different materials, not one shared by both slots.
        ASSERT_TRUE(sides != nullptr && face != nullptr && sides != face) << i;
        EXPECT_EQ("Vorna/Lit Texture", ShaderOf(face)) << i;
    }
}

TEST_F(RidingSceneryContentTest, TheVariantSwitcherFadesTheVeilAndTheScalerHoldsTheBackdrop)
{
    auto* variant = ScriptOn<LevelVariantSwitcher>(Scenery::kVariantSwitcher);
    GameObject* veil = FindInLevel<GameObject>(Themes::kVariantFadeObject);
    ASSERT_TRUE(variant != nullptr && veil != nullptr);
    auto* renderer = Native<MeshRenderer>(variant->tintRenderer.Get());
    ASSERT_EQ(veil->QueryComponent<MeshRenderer>(), renderer);
    Material* material = renderer->GetMaterialAt(0);
    EXPECT_EQ(Scenery::kVeilShader, ShaderOf(material));
    ASSERT_NE(nullptr, material);
    // Material properties are looked up by a numeric ID made from the name, so a property renamed
    // in the shader alone would show up here.
    EXPECT_TRUE(material->HasProperty(ShaderPropertyName(Themes::kVariantTintProperty).id));
    EXPECT_TRUE(material->HasProperty(ShaderPropertyName(Themes::kVariantFadeProperty).id)) << "without it the veil never fades";
    EXPECT_NE(nullptr, ScriptOn<DeviceQualityScaler>(Scenery::kBackdrop));
    EXPECT_NE(nullptr, ScriptOn<LightmapSwitcher>(Scenery::kLightmapSwitcher));
    EXPECT_NE(nullptr, ScriptOn<MusicRefresher>(Scenery::kMusicRefresher));
}

// Each cloud drifts by its mover and goes under the low-end group, which the scene holds, to be
// hidden on old devices.
TEST_F(RidingSceneryContentTest, TheCloudsDriftAndHideOnOldDevicesUnderTheLowEndGroup)
{
    EXPECT_NE(nullptr, FindInLevel<GameObject>(GameNames::World::kLowEndGroup));
    int32_t clouds = 0;
    for (int64_t pathID = 1; pathID < 4096; ++pathID)
    {
        GameObject* object = Load<GameObject>(kArea1, pathID);
        if (object == nullptr || object->QueryComponent<GameBehaviour>() == nullptr)
            continue;
        // All of the object's script classes are gathered first, because the two looked for sit
        // side by side on one object.
        std::vector<ScriptingClassPtr> scripts;
        for (size_t i = 0; i < object->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<GameBehaviour*>(&object->GetComponentAtIndex(i)))
                scripts.push_back(behaviour->GetScriptClass());
        const bool hides = std::find(scripts.begin(), scripts.end(), &LowEndDeviceHider::StaticClass()) != scripts.end();
        const bool drifts = std::find(scripts.begin(), scripts.end(), &RandomSpinMover::StaticClass()) != scripts.end();
        // Both scripts or neither: an object that only drifts, or only hides, fails under its own
        // name. Objects with other scripts pass with false on both sides.
        EXPECT_EQ(hides, drifts) << object->GetName();
        clouds += hides ? 1 : 0;
    }
    // Without this, a level with no clouds at all would pass, since the equality above holds for
    // every object that has neither script.
    EXPECT_GT(clouds, 0);
}

TEST_F(RidingSceneryContentTest, EveryPathTheSwitchersLoadResolvesThroughTheResourceManager)
{
    ResourceManager* resources = GetResourceManager();
    ASSERT_NE(nullptr, resources);
    // Theme prefabs and lightmap objects go into one list because they have to meet the same
    // conditions.
    std::vector<const char*> prefabs(std::begin(Scenery::kThemePrefabPaths), std::end(Scenery::kThemePrefabPaths));
    prefabs.insert(prefabs.end(), std::begin(Themes::kLightmapObjectPaths), std::end(Themes::kLightmapObjectPaths));
    for (const char* path : prefabs)
    {
        auto* prefab = static_cast<GameObject*>(resources->Load(path, GameObject::kClassID));
        ASSERT_NE(nullptr, prefab) << path;
        ASSERT_NE(nullptr, prefab->GetTransform()) << path;
        // A root without children would load and still bring nothing into the scene, so at least
        // one child is required.
        EXPECT_GT(prefab->GetTransform()->GetChildrenCount(), 0u) << path;
    }
    // The lightmap switcher takes only an object that is exactly a 2D texture.
    for (const char* path : Themes::kLightmapTexturePaths)
    {
        Object* lightmap = resources->Load(path, Texture2D::kClassID);
        ASSERT_NE(nullptr, lightmap) << path;
        // The class IDs must be equal, so an object of a class derived from Texture2D would fail.
        EXPECT_EQ(Texture2D::kClassID, lightmap->GetClassID()) << path;
    }
}

// Collects every message logged during its lifetime. The callback is registered with this object's
// address and removed with the same pair, so the object must stay where it is until its scope
// ends.
struct LogLines
{
    LogLines() { RegisterLogMessageCallback(&LogLines::Collect, this); }
    ~LogLines() { UnregisterLogMessageCallback(&LogLines::Collect, this); }
    static void Collect(const void* self, const char* message, const char*, LogType, bool)
    {
        // The callback hands its context back as const. Casting that away is valid only while the
        // LogLines itself is declared non-const, as it is below. The message is copied into a
        // string, so its pointer need not outlive the call.
        const_cast<LogLines*>(static_cast<const LogLines*>(self))->lines.emplace_back(message);
    }
    std::vector<std::string> lines;
};

// Reads one texel as four bytes, so the texture must store its pixels in ColorRGBA32's layout: x =
// 3 reads bytes 12 to 15 of row y. The coordinates are not checked against the size.
ColorRGBA32 Texel(Texture2D& texture, int32_t x, int32_t y)
{
    ImageView level;
    EXPECT_TRUE(texture.GetWritableImageView(0, 0, level));
    ColorRGBA32 color;
    std::memcpy(&color, level.GetRowPtr(y) + x * 4, 4);
    return color;
}

TEST_F(RidingSceneryContentTest, TheDrawnTexturesTileStripeAndRunFromBottomToTop)
{
    // The noise wraps: across the seam it changes no more than between any two neighbours inside.
    const int32_t size = 64;
    // The largest step between horizontal neighbours, kept apart for pairs inside the row and for
    // the pair that meets when the texture repeats.
    float inside = 0.0f, seam = 0.0f;
    for (int32_t y = 0; y < size; ++y)
    {
        // Stops at the pair 62 and 63. The pair 63 and 0 is the seam, measured once per row below.
        for (int32_t x = 0; x + 1 < size; ++x)
        {
            const float value = SceneryNoiseValue(x, y, size, 3u);
            ASSERT_TRUE(value >= 0.0f && value <= 1.0f) << x << ", " << y;
            inside = std::fmax(inside, std::fabs(value - SceneryNoiseValue(x + 1, y, size, 3u)));
        }
        seam = std::fmax(seam, std::fabs(SceneryNoiseValue(size - 1, y, size, 3u) - SceneryNoiseValue(0, y, size, 3u)));
    }
    // Noise that did not wrap would be free to jump between column 63 and column 0 by more than
    // any step inside.
    EXPECT_LE(seam, inside);
    EXPECT_NE(SceneryNoiseValue(5, 9, size, 3u), SceneryNoiseValue(5, 9, size, 4u)) << "the seed picks the pattern";

    const ColorRGBA32 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    Texture2D* stripes = MakeStripeTexture("Stripes", 32, 4, red, blue);
    ASSERT_NE(nullptr, stripes);
    // The bands are four texels wide, red where x / 4 is even: 27 / 4 = 6 is red, 28 / 4 = 7 is
    // blue. The last band is blue and the first red, so the alternation carries on when the
    // texture repeats.
    for (int32_t x : {0, 3, 8, 27})
        EXPECT_EQ(red.GetUInt32(), Texel(*stripes, x, 17).GetUInt32()) << x;
    for (int32_t x : {4, 7, 28, 31})
        EXPECT_EQ(blue.GetUInt32(), Texel(*stripes, x, 2).GetUInt32()) << x;

    Texture2D* gradient = MakeGradientTexture("Gradient", 16, red, blue);
    ASSERT_NE(nullptr, gradient);
    // The end rows must hold the two colours exactly, with red in row 0 and blue in row 15, not a
    // blend close to them.
    EXPECT_EQ(red.GetUInt32(), Texel(*gradient, 0, 0).GetUInt32());
    EXPECT_EQ(blue.GetUInt32(), Texel(*gradient, 0, 15).GetUInt32());
    // With a repeating wrap, filtering at the top edge would mix in the bottom colour.
    EXPECT_EQ(kTexWrapClamp, gradient->GetSettings().m_WrapMode) << "a sky keeps its ends";

    // Registered only now, so that just the messages of the three refusals are counted.
    LogLines log;
    // Each call has a size that does not work out: 48 is not a power of two, 5 does not divide 32,
    // and a single row cannot hold both end colours. Each must return null and log one line.
    EXPECT_EQ(nullptr, MakeNoiseTexture("Odd Noise", 48, red, blue, 1u));
    EXPECT_EQ(nullptr, MakeStripeTexture("Odd Stripes", 32, 5, red, blue));
    EXPECT_EQ(nullptr, MakeGradientTexture("Flat Gradient", 1, red, blue));
    // An assertion, because the loop below indexes three lines.
    ASSERT_EQ(3u, log.lines.size());
    // The lines are joined before the search, so each refused texture must be named somewhere but
    // the order of the messages does not matter.
    for (const char* name : {"Odd Noise", "Odd Stripes", "Flat Gradient"})
        EXPECT_NE(std::string::npos, (log.lines[0] + log.lines[1] + log.lines[2]).find(name)) << name;
}
}
