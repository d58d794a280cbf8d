// The game's settings of the global managers, read back from the built folder as the player
// loads them: layers, the markers' tag, the collision matrix, the fixed step, the quality levels, the screen and
// the shaders every build keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "Game/GameNames.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"

namespace
{
namespace Folder = GameNames::DataFolder;

// On the game's own build.
class GameManagersContentTest : public BuiltContentTest
{
protected:
    // Runs once for the whole suite, so the tests below share one build. Null picks the game's own
    // build, where a name such as "ride" would pick a fixture's.
    static void SetUpTestSuite() { StartOnBuild(nullptr); }
};

TEST_F(GameManagersContentTest, TheLayersCarryTheGamesNamesAndTheOtherUserLayersStayUnnamed)
{
    // Path IDs in a built file start at 1, so a manager is loaded by its slot plus one.
    TagManager* tags = Load<TagManager>("globalgamemanagers", kTagManagerSlot + 1);
    ASSERT_NE(nullptr, tags);
    std::set<int32_t> named;
    for (const Folder::Layer& layer : Folder::kLayers)
    {
        // Both directions are checked, since code may look a layer up by number or by name.
        EXPECT_EQ(layer.name, tags->LayerIndexToName(uint32_t(layer.index)));
        EXPECT_EQ(layer.index, tags->LayerNameToIndex(layer.name));
        named.insert(layer.index);
    }
    // Starts past the engine's own layers, which have names the game does not set. An index the
    // game's table leaves out must read back as an empty name.
    for (int32_t index = TagManager::kBuiltinLayerCount; index < TagManager::kLayerCount; ++index)
        if (named.count(index) == 0)
        {
            EXPECT_EQ("", tags->LayerIndexToName(uint32_t(index))) << index;
        }
}

TEST_F(GameManagersContentTest, TheMarkersTagIsTheOnlyUserTag)
{
    TagManager* tags = Load<TagManager>("globalgamemanagers", kTagManagerSlot + 1);
    ASSERT_NE(nullptr, tags);
    // The marker's tag must take the first user value, and the value after it must have no name.
    EXPECT_EQ(TagManager::kFirstUserTag, tags->StringToTag(GameNames::SceneScripts::kMarkerTag));
    EXPECT_EQ("", tags->TagToString(TagManager::kFirstUserTag + 1));
}

TEST_F(GameManagersContentTest, EveryLayerPairCollidesButTheRiderWithTheBikeAndTheUIWithTheWorld)
{
    PhysicsManager* physics = Load<PhysicsManager>("globalgamemanagers", kPhysicsManagerSlot + 1);
    ASSERT_NE(nullptr, physics);
    EXPECT_EQ(Vector3f(0.0f, -9.81f, 0.0f), physics->GetGravity());
    // The loops below index 32 rows, so a matrix of another size has to end the test here.
    ASSERT_EQ(32u, physics->m_LayerCollisionMatrix.size());
    // True for a pair that must not collide, whichever layer comes first: 9 with 12 and 12 with 9
    // both match. The last term holds when exactly one of the two is layer 5, so 5 with 0 is
    // ignored while 5 with 5 still collides.
    const auto ignored = [](int32_t a, int32_t b) {
        const auto riderPass = [](int32_t layer) { return layer == 12 || layer == 16 || layer == 19; };
        return (a == 9 && riderPass(b)) || (b == 9 && riderPass(a)) || ((a == 5) != (b == 5));
    };
    for (int32_t a = 0; a < 32; ++a)
        for (int32_t b = 0; b < 32; ++b)
        {
            // Row a holds one bit for each layer b. The one is unsigned so that the shift by 31
            // stays well defined. Walking all 1024 ordered pairs also catches a matrix whose two
            // halves disagree.
            const bool collides = (physics->m_LayerCollisionMatrix[size_t(a)] & (1u << b)) != 0;
            EXPECT_EQ(!ignored(a, b), collides) << a << " with " << b;
        }
}

TEST_F(GameManagersContentTest, TheFixedStepIsASixtiethAndTheLongestFrameATenth)
{
    TimeManager* time = Load<TimeManager>("globalgamemanagers", kTimeManagerSlot + 1);
    ASSERT_NE(nullptr, time);
    EXPECT_FLOAT_EQ(1.0f / 60.0f, time->GetFixedDeltaTime());
    // At this cap one frame spans six fixed steps, 0.1 against 1/60.
    EXPECT_FLOAT_EQ(0.1f, time->GetMaximumDeltaTime());
}

TEST_F(GameManagersContentTest, TheQualityLevelsAreFastGoodAndBeautifulWithGoodTheDefault)
{
    QualitySettings* quality = Load<QualitySettings>("globalgamemanagers", kQualitySettingsSlot + 1);
    ASSERT_NE(nullptr, quality);
    ASSERT_EQ(3, quality->GetLevelCount());
    const char* const names[] = {"Fast", "Good", "Beautiful"};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(names[i], quality->m_QualitySettings[i].name);
        // Each keeps the engine's level of its name.
        for (const QualitySetting& engine : QualitySettings::BuildDefaultLevels())
            if (engine.name == names[i])
            {
                // The engine's level is matched by name, so its position in the engine's own list
                // does not matter.
                EXPECT_EQ(engine.pixelLightCount, quality->m_QualitySettings[i].pixelLightCount) << names[i];
                EXPECT_EQ(engine.shadows, quality->m_QualitySettings[i].shadows) << names[i];
            }
    }
    // The index counts from zero in the order of the names above, so 1 is "Good".
    EXPECT_EQ(1, quality->GetQualityLevel());
}

TEST_F(GameManagersContentTest, ThePlayerStartsOnALandscapeScreenOfTheGamesSize)
{
    PlayerSettings* player = Load<PlayerSettings>("globalgamemanagers", kPlayerSettingsSlot + 1);
    ASSERT_NE(nullptr, player);
    EXPECT_EQ(1136, player->m_DefaultScreenWidth);
    EXPECT_EQ(640, player->m_DefaultScreenHeight);
    EXPECT_FALSE(player->IsOrientationAllowed(kPortrait));
    EXPECT_FALSE(player->IsOrientationAllowed(kPortraitUpsideDown));
    EXPECT_TRUE(player->IsOrientationAllowed(kLandscapeLeft));
    EXPECT_TRUE(player->IsOrientationAllowed(kLandscapeRight));
}

TEST_F(GameManagersContentTest, TheToolkitShadersTheirClipVariantsAndTheLitShaderAreAlwaysIncluded)
{
    GraphicsSettings* graphics = Load<GraphicsSettings>("globalgamemanagers", kGraphicsSettingsSlot + 1);
    ASSERT_NE(nullptr, graphics);
    std::set<std::string> included;
    for (const PPtr<Object>& pointer : graphics->m_AlwaysIncludedShaders)
    {
        Object* object = pointer;
        ASSERT_NE(nullptr, object);
        // The cast below is unchecked, so the class has to be proved first.
        ASSERT_TRUE(object->IsDerivedFromClassID(Shader::kClassID));
        included.insert(static_cast<Shader*>(object)->GetName());
    }
    // A set counts a name as 0 or 1, so a shader listed twice still passes, as do further shaders
    // not named here.
    for (const char* name : {"Vorna/Lit Texture", "Vorna/UI Colored", "Hidden/Vorna/UI Colored 1", "Hidden/Vorna/UI Colored 2",
                             "Hidden/Vorna/UI Colored 3", "Hidden/Vorna/UI Colored (TextureClip)"})
        EXPECT_EQ(1u, included.count(name)) << name;
}

TEST_F(GameManagersContentTest, LightsDrawTheirHalosWithTheBuildsAdditiveHaloShader)
{
    GraphicsSettings* graphics = Load<GraphicsSettings>("globalgamemanagers", kGraphicsSettingsSlot + 1);
    ASSERT_NE(nullptr, graphics);
    // The cast gives null both for an unset shader and for an object of another type, so the one
    // assertion after it covers both.
    const auto* shader = dynamic_cast<Shader*>(graphics->GetBuiltinShaderSetting(kBuiltinShaderLightHalo).m_Shader.Get());
    ASSERT_NE(nullptr, shader);
    EXPECT_STREQ("Hidden/Internal-Halo", shader->GetName());
    EXPECT_TRUE(shader->IsSupported());
    // Both blend factors are one, which adds the halo to what is already drawn: 0.5 over 0.25
    // gives 0.75.
    EXPECT_NE(std::string::npos, std::string(shader->GetScript().c_str()).find("Blend One One"));
}
}
