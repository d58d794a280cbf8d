// What the content builder writes, read back through the persistent manager with the classes the
// player registers: every global manager in its slot, the build settings naming the scenes, the
// assets files opening with their preload lists, the start scene's hierarchy, the sample scripts'
// assets in the script manager's set and every field of the ramp lip's script read back; the
// builder's refusal of a missing output folder argument.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "Classes/Registrations/ModuleClassRegistrations.h"
#include "Game/Controls/TouchButtonVariants.h"
#include "Game/Controls/TouchControl.h"
#include "Game/Controls/TouchInputManager.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/GroundSensor.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/WheelSensor.h"
#include "Game/World/Geometry/ProceduralMeshBuilder.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include <box2d/b2_world.h>
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/SceneManager/PreloadData.h"
#include "Runtime/Serialize/GameManagerLoading.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Fixtures/AudioContent.h"
#include "Tools/ContentBuilder/Fixtures/LightContent.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"
#include "Tools/ContentBuilder/Fixtures/MaterialContent.h"
#include "Tools/ContentBuilder/Fixtures/PhysicsContent.h"
#include "Tools/ContentBuilder/Fixtures/RampTuningContent.h"
#include "Tools/ContentBuilder/Fixtures/RideClipContent.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Tools/ContentBuilder/SampleScripts/AnimatorSample.h"
#include "Tools/ContentBuilder/SampleScripts/BundleLoad.h"
#include "Tools/ContentBuilder/SampleScripts/CameraPointer.h"
#include "Tools/ContentBuilder/SampleScripts/SwatchGraphic.h"
#include "Tools/ContentBuilder/SampleScripts/UIAnswer.h"
#include "Tools/ContentBuilder/SampleScripts/CanvasLabel.h"
#include "Tools/ContentBuilder/SampleScripts/ScrollReport.h"
#include "ScriptingAPI/UI/Controls/Button.h"
#include "ScriptingAPI/UI/Controls/Dropdown.h"
#include "ScriptingAPI/UI/Controls/InputField.h"
#include "ScriptingAPI/UI/Controls/Toggle.h"
#include "ScriptingAPI/UI/Controls/ScrollRect.h"
#include "ScriptingAPI/UI/Controls/Scrollbar.h"
#include "ScriptingAPI/UI/Graphics/RectMask2D.h"
#include "ScriptingAPI/UI/Layout/CanvasScaler.h"
#include "ScriptingAPI/UI/Layout/ContentSizeFitter.h"
#include "ScriptingAPI/UI/Layout/LayoutElement.h"
#include "ScriptingAPI/UI/Layout/VerticalLayoutGroup.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/EventTrigger.h"
#include "ScriptingAPI/UI/Events/PhysicsRaycaster.h"
#include "ScriptingAPI/UI/Events/StandaloneInputModule.h"
#include "ScriptingAPI/UI/Graphics/GraphicRaycaster.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/RawImage.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "Tools/ContentBuilder/SampleScripts/CrateLanding.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "Tools/ContentBuilder/SampleScripts/GUIForm.h"
#include "Tools/ContentBuilder/SampleScripts/GUIPanel.h"
#include "Tools/ContentBuilder/SampleScripts/HumanFigureSample.h"
#include "Tools/ContentBuilder/SampleScripts/LeaderboardCheck.h"
#include "Tools/ContentBuilder/SampleScripts/LipSignal.h"
#include "Tools/ContentBuilder/SampleScripts/MouseAnswer.h"
#include "Tools/ContentBuilder/SampleScripts/ParkCheck.h"
#include "Tools/ContentBuilder/SampleScripts/PropLook.h"
#include "Tools/ContentBuilder/SampleScripts/RampBall.h"
#include "Tools/ContentBuilder/SampleScripts/RawFetch.h"
#include "Tools/ContentBuilder/SampleScripts/RiderFlags.h"
#include "Tools/ContentBuilder/SampleScripts/SceneTour.h"
#include "Tools/ContentBuilder/SampleScripts/ScreenTint.h"
#include "Tools/ContentBuilder/SampleScripts/ScriptedMeshes.h"
#include "Tools/ContentBuilder/SampleScripts/SignBoard.h"
#include "Tools/ContentBuilder/SampleScripts/SignText.h"
#include "Tools/ContentBuilder/SampleScripts/StickTaps.h"
#include "Tools/ContentBuilder/SampleScripts/SunCurve.h"
#include "Tools/ContentBuilder/Fixtures/SceneTourContent.h"
#include "Tools/ContentBuilder/SampleScripts/ToneFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/TextureContent.h"
#include "Tools/ContentBuilder/Builder/ShaderAssetWriter.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Reads the built data folder back and compares it with the same constants, fixture values and
// templates that the content code exposes. Most tests load an object by file name and path ID with
// the Load helper of the base fixture, assert that it exists, then check its stored fields. Assets
// with no fixed path ID are looked up by class and name in the preload list at path ID 1 of their
// assets file. The recording device of the base fixture is shared state, so a test that counts
// uploads has to clear the record itself.
class ContentBuilderTest : public BuiltContentTest
{
};

// A manager's path ID is its slot plus one, because path IDs start at 1: slot 0 is read at path ID
// 1. The expected class comes from the manager context, so the test follows the slot table instead
// of holding a list of its own.
TEST_F(ContentBuilderTest, EveryGlobalManagerOfTheProgramSitsInItsSlot)
{
    const ManagerContext& context = GetManagerContext();
    int32_t written = 0;
    for (int32_t slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        // A class ID of -1 marks a slot with no class, and it is never looked up. A registered
        // type without a factory counts as absent too, since no object of it could be produced.
        const RuntimeTypeRecord* type = context.classIDs[slot] != -1 ? FindTypeByClassID(context.classIDs[slot]) : nullptr;
        const bool exists = type != nullptr && type->factory != nullptr;
        // The check works both ways: a slot whose class the program cannot create must read -1, so
        // a stray object in an unused slot fails just as a missing manager does.
        EXPECT_EQ(exists ? context.classIDs[slot] : -1, GetPersistentManager().GetClassIDAtPath("globalgamemanagers", slot + 1))
            << GetManagerContextClassName(slot);
        // The count keeps the loop from passing on nothing. If no class were registered, every
        // slot would expect -1 and an empty file would satisfy it.
        written += exists ? 1 : 0;
    }
    // At least the managers the player's first start-up step reads, and the time and tag managers.
    EXPECT_GE(written, 6);
    // The loop above accepts -1 where a class is not registered. These eight slots are compared
    // with the table directly, without that way out, so a lost registration shows up here.
    for (int32_t slot : {kPlayerSettingsSlot, kInputManagerSlot, kTagManagerSlot, kTimeManagerSlot, kBuildSettingsSlot,
                         kRuntimeInitializeOnLoadManagerSlot, kCloudWebServicesManagerSlot, kConnectSettingsSlot})
        EXPECT_EQ(context.classIDs[slot], GetPersistentManager().GetClassIDAtPath("globalgamemanagers", slot + 1)) << slot;
}

// The order of the list matters because a scene's index gives its level file: index 0 is level0
// and index 1 is level1.
TEST_F(ContentBuilderTest, BuildSettingsNameTheScenesInBuildOrder)
{
    BuildSettings* settings = Load<BuildSettings>("globalgamemanagers", kBuildSettingsSlot + 1);
    ASSERT_NE(nullptr, settings);
    size_t count = 0;
    const BuildScene* scenes = GetStartFixtureScenes(count);
    // The sizes are asserted before the loop, which indexes the stored list with the fixture's
    // count and would run past its end if the list were shorter.
    ASSERT_EQ(count, settings->m_Scenes.size());
    ASSERT_GE(count, 1u);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(scenes[i].path, settings->m_Scenes[i]);
    EXPECT_EQ("level0", settings->GetLevelFileName(0));
    // The player's rendering API list: OpenGL ES 3 alone.
    ASSERT_EQ(1u, settings->m_GraphicsAPIs.size());
    EXPECT_EQ(11, settings->m_GraphicsAPIs[0]);
}

// The axes are checked by name, not by position, so adding an axis or reordering them does not
// break the test. What matters is that the default lean axis is still there next to the rider's
// own.
TEST_F(ContentBuilderTest, TheInputManagerCarriesTheRidersAxesBesideTheDefaults)
{
    InputManager* manager = Load<InputManager>("globalgamemanagers", kInputManagerSlot + 1);
    ASSERT_NE(nullptr, manager);
    namespace Names = GameNames::PlayerInput;
    // Gives the first axis with the name, or null when there is none. Later axes that share the
    // name are not looked at.
    const auto find = [&](const char* name) -> const InputAxis* {
        for (const InputAxis& axis : manager->GetAxes())
            if (axis.m_Name == name)
                return &axis;
        return nullptr;
    };
    ASSERT_NE(nullptr, find(Names::kLeanAxis)) << "the default lean axis";
    const InputAxis* ride = find(Names::kMainInput);
    ASSERT_NE(nullptr, ride);
    // The button is stored as a key code, so the expected value goes through the same name-to-code
    // translation instead of being compared as text.
    EXPECT_EQ(StringToKeyCode("up"), ride->m_PositiveButton);
    for (const char* name : {Names::kRotateAxis, Names::kControllerAxisX, Names::kControllerAxisY})
    {
        const InputAxis* axis = find(name);
        ASSERT_NE(nullptr, axis) << name;
        EXPECT_EQ(kInputAxisJoystick, axis->m_Type) << name;
    }
    // The X and Y axes have to read different joystick axes, or one stick direction would drive
    // both. The loop above has already asserted that both finds are non-null, so they can be
    // dereferenced here.
    EXPECT_NE(find(Names::kControllerAxisX)->m_Axis, find(Names::kControllerAxisY)->m_Axis);
}

// Two things are tied together: the values stored in the manager's slot, and the live physics
// scene that the engine start created.
TEST_F(ContentBuilderTest, ThePhysicsManagerIsStoredWithItsEngineDefaultsAndTheEngineHasALiveScene)
{
    PhysicsManager* manager = Load<PhysicsManager>("globalgamemanagers", kPhysicsManagerSlot + 1);
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(Vector3f(0.0f, -9.81f, 0.0f), manager->m_Gravity);
    EXPECT_EQ(2.0f, manager->m_BounceThreshold);
    EXPECT_EQ(0.005f, manager->m_SleepThreshold);
    EXPECT_EQ(0.01f, manager->m_DefaultContactOffset);
    EXPECT_EQ(6, manager->m_SolverIterationCount);
    EXPECT_EQ(1, manager->m_SolverVelocityIterations);
    EXPECT_TRUE(manager->m_QueriesHitTriggers);
    EXPECT_FALSE(manager->m_EnableAdaptiveForce);
    EXPECT_TRUE(manager->m_DefaultMaterial.IsNull());
    // The game's collision matrix is checked with the game's other manager settings.
    ASSERT_NE(nullptr, GetPhysicsScene());
    // This compares pointers, not values: the object loaded from the file must be the very one the
    // live scene reports its simulation events to, not a second copy with equal settings.
    EXPECT_EQ(manager, GetPhysicsScene()->getSimulationEventCallback());
}

// The stored 2D settings are checked first, then the running Box2D world, whose gravity has to
// agree with the stored -9.81.
TEST_F(ContentBuilderTest, The2DSettingsAreStoredWithTheirDefaultsAndThe2DWorldIsUp)
{
    Physics2DSettings* settings = Load<Physics2DSettings>("globalgamemanagers", kPhysics2DSettingsSlot + 1);
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(Vector2f(0.0f, -9.81f), settings->m_Gravity);
    EXPECT_EQ(8, settings->m_VelocityIterations);
    EXPECT_EQ(3, settings->m_PositionIterations);
    EXPECT_EQ(0.01f, settings->m_MinPenetrationForPenalty);
    EXPECT_EQ(360.0f, settings->m_MaxRotationSpeed);
    EXPECT_TRUE(settings->m_QueriesHitTriggers);
    EXPECT_TRUE(settings->m_QueriesStartInColliders);
    EXPECT_FALSE(settings->m_ChangeStopsCallbacks);
    EXPECT_TRUE(settings->m_DefaultMaterial.IsNull());
    // The matrix has 32 rows of 32 bits, one row and one bit per layer. All bits set means that
    // every pair of layers collides.
    EXPECT_EQ(std::vector<uint32_t>(32, 0xFFFFFFFFu), settings->m_LayerCollisionMatrix);
    ASSERT_NE(nullptr, GetPhysics2DB2World());
    EXPECT_EQ(-9.81f, GetPhysics2DB2World()->GetGravity().y);
}

// The other tests rely on this layout: they load path ID 1 of an assets file as its preload list
// and search it for the assets they need.
TEST_F(ContentBuilderTest, AssetsFilesBeginWithTheirPreloadList)
{
    for (const char* file : {"globalgamemanagers.assets", "sharedassets0.assets"})
    {
        PreloadData* preload = Load<PreloadData>(file, 1);
        ASSERT_NE(nullptr, preload) << file;
        // Get resolves the reference, so a listed asset that cannot be loaded fails here with the
        // name of its file. An empty list passes.
        for (const PPtr<Object>& asset : preload->m_Assets)
            EXPECT_NE(nullptr, asset.Get()) << file;
    }
}

// The scene holds other textures too (the fixture cube's texels).
Texture2D* FindGroundChecker(PreloadData& preload)
{
    // Returns the first texture in the list with the checker's name, or null, which the callers
    // assert on before using it.
    for (const PPtr<Object>& asset : preload.m_Assets)
    {
        Object* object = asset.Get();
        // The class test has to come before the cast: the list mixes textures, materials, clips
        // and other objects, and the static_cast itself checks nothing.
        if (object != nullptr && object->IsDerivedFromClassID(Texture2D::kClassID) &&
            std::string(static_cast<Texture2D*>(object)->GetName()) == kGroundCheckerName)
            return static_cast<Texture2D*>(object);
    }
    return nullptr;
}

// Follows the texture through both of its copies: the pixels kept in memory, then the upload that
// the recording device noted under the texture's ID.
TEST_F(ContentBuilderTest, TheGroundCheckerIsReadAndUploadedWhenItWakes)
{
    PreloadData* preload = Load<PreloadData>("sharedassets0.assets", 1);
    ASSERT_NE(nullptr, preload);
    Texture2D* texture = FindGroundChecker(*preload);
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ(kGroundCheckerName, texture->GetName());
    ASSERT_NE(nullptr, texture->GetTextureData());
    // Seven levels is a full chain for a side of 64 pixels: 64, 32, 16, 8, 4, 2, 1. The same count
    // is expected of the upload below, so no level may be lost on the way to the device.
    EXPECT_EQ(7, texture->GetMipCount());
    const ColorRGBAf light = texture->GetPixel(0, 0, 0);
    // An offset of one square's width lands on the first pixel of the neighbouring square, where
    // the colour must change from light to dark.
    const ColorRGBAf dark = texture->GetPixel(0, kGroundCheckerSquare, 0);
    // Bytes are expected to read as fractions of 255, so 255 gives 1.0 and 51 gives 0.2. The
    // comparison is exact, because the same division is made on the expected side.
    EXPECT_EQ(float(kGroundCheckerLight.r) / 255.0f, light.r);
    EXPECT_EQ(float(kGroundCheckerDark.r) / 255.0f, dark.r);
    const auto upload = s_Device->uploads.find(texture->GetMainTextureID());
    // The iterator is asserted before it is used; an ID without a recorded upload would leave it
    // at the end of the map.
    ASSERT_NE(s_Device->uploads.end(), upload);
    EXPECT_EQ(kGroundCheckerSize, upload->second.width);
    EXPECT_EQ(kGroundCheckerSize, upload->second.height);
    EXPECT_EQ(kTexFormatRGBA32, upload->second.format);
    EXPECT_EQ(7, upload->second.mipCount);
}

// Checks the chain from the material to its shader, its property sheet and its texture, each of
// which has to resolve before the next can be read.
TEST_F(ContentBuilderTest, TheFirstMaterialLoadsAndBuildsItsSheet)
{
    PreloadData* preload = Load<PreloadData>("sharedassets0.assets", 1);
    ASSERT_NE(nullptr, preload);
    Material* material = nullptr;
    for (const PPtr<Object>& asset : preload->m_Assets)
    {
        Object* object = asset.Get();
        // The scene holds other materials too (the dust particles').
        if (object != nullptr && object->IsDerivedFromClassID(Material::kClassID) &&
            std::string(static_cast<Material*>(object)->GetName()) == kFirstMaterialName)
            material = static_cast<Material*>(object);
    }
    ASSERT_NE(nullptr, material);
    ASSERT_NE(nullptr, material->GetShader());
    EXPECT_STREQ(kFirstMaterialShader, material->GetShader()->GetName());
    // The sheet is read straight from the shared data below, so the properties must already be
    // built at this point.
    ASSERT_TRUE(material->IsPropertiesBuilt());
    const ShaderPropertySheet& sheet = material->GetSharedData()->properties;
    // Properties are found by the ID of their name. A negative index means the sheet has no such
    // property, hence the assertion before the index is used to fetch the vector.
    const int32_t color = sheet.FindIndex(kShaderPropVector, ShaderPropertyName("_Color").id);
    ASSERT_GE(color, 0);
    const Vector4f value = sheet.GetVector(color);
    // The colour is held as a vector, with red in x and green in y, so the green component is
    // compared with y.
    EXPECT_EQ(kFirstMaterialColor.g, value.y);
    EXPECT_GE(sheet.FindIndex(kShaderPropTexture, ShaderPropertyName("_MainTex").id), 0);
    const Texture2D* checker = FindGroundChecker(*preload);
    ASSERT_NE(nullptr, checker);
    // The material refers to its texture by instance ID. Comparing it with the checker found
    // through the preload list shows that both references lead to the same loaded object.
    EXPECT_EQ(checker->GetInstanceID(), material->GetTexture(ShaderPropertyName("_MainTex").id));
}

// Puts the texture in the state where only its file still has the pixels, then recreates the
// device texture, which has to read them again.
TEST_F(ContentBuilderTest, ATextureThatDroppedItsPixelsReloadsThemFromItsFile)
{
    PreloadData* preload = Load<PreloadData>("sharedassets0.assets", 1);
    ASSERT_NE(nullptr, preload);
    Texture2D* texture = FindGroundChecker(*preload);
    ASSERT_NE(nullptr, texture);
    EXPECT_TRUE(texture->IsStoredInFile());
    // The readable flag is cleared before the upload, and after the upload no pixels may be left
    // in memory. Without this step the later checks would prove nothing, as the pixels would never
    // have been gone.
    texture->SetIsReadable(false);
    texture->UploadImageData();
    EXPECT_EQ(nullptr, texture->GetTextureData());
    EXPECT_TRUE(texture->CanReuploadTexture());
    // Clearing the record means that the upload counted at the end can only come from the
    // recreation below, not from the first load or from the upload just made.
    s_Device->uploads.clear();
    texture->ReleaseDeviceTexture(false);
    texture->CreateDeviceTexture();
    // The stored object comes back readable, with its pixels, and uploads as it wakes.
    ASSERT_NE(nullptr, texture->GetTextureData());
    EXPECT_TRUE(texture->IsReadable());
    // A pixel of a dark square is read, since a block of memory that was allocated but never
    // filled would pass the null check alone.
    EXPECT_EQ(float(kGroundCheckerDark.r) / 255.0f, texture->GetPixel(0, kGroundCheckerSquare, 0).r);
    EXPECT_EQ(1u, s_Device->uploads.count(texture->GetMainTextureID()));
}

// The level file starts with its level managers (the render settings, the lightmap settings),
// then the world.
constexpr int64_t kStartSceneWorldPathID = 3;

// The lightmap settings sit at path ID 2, after the render settings and before the world. The
// scene has no baked lightmaps, so the list is empty although the object itself is stored.
TEST_F(ContentBuilderTest, TheStartSceneCarriesLightmapSettings)
{
    LightmapSettings* settings = Load<LightmapSettings>("level0", 2);
    ASSERT_NE(nullptr, settings);
    EXPECT_TRUE(settings->GetLightmaps().empty());
    EXPECT_EQ(25, settings->GetRuntimeCPUUsage());
}

// The render settings have the fixed path ID 1, while the sun is an ordinary scene object and has
// to be searched for by name.
TEST_F(ContentBuilderTest, TheStartSceneCarriesRenderSettingsAndASun)
{
    RenderSettings* settings = Load<RenderSettings>("level0", 1);
    ASSERT_NE(nullptr, settings);
    EXPECT_FALSE(settings->GetFog());
    EXPECT_EQ(3, settings->GetFogMode());
    EXPECT_EQ(ColorRGBAf(0.212f, 0.227f, 0.259f, 1.0f), settings->GetAmbientSkyColor());
    EXPECT_EQ(0.5f, settings->GetHaloStrength());

    Light* sun = nullptr;
    // The scan starts at the world, after the level managers, and ends at the first object with
    // the sun's name that has a Light. The upper bound of 512 makes a missing sun end in the
    // assertion below; a scene that grows past it needs a larger bound.
    for (int64_t pathID = kStartSceneWorldPathID; pathID < 512 && sun == nullptr; ++pathID)
    {
        GameObject* gameObject = Load<GameObject>("level0", pathID);
        // If an object has the name but no Light, the pointer stays null and the scan goes on.
        if (gameObject != nullptr && std::string(gameObject->GetName()) == kSunLightName)
            sun = gameObject->QueryComponent<Light>();
    }
    ASSERT_NE(nullptr, sun);
    const SharedLightData& data = sun->GetLightData();
    EXPECT_EQ(kLightDirectional, data.m_Type);
    // The lit fixture's light: white, intensity 1, pointing straight down.
    EXPECT_EQ(kLitFixtureLightColor, data.m_Color);
    EXPECT_EQ(kLitFixtureLightIntensity, data.m_Intensity);
    // The shared light data names its owner by instance ID, which has to be the loaded component's
    // own.
    EXPECT_EQ(sun->GetInstanceID(), data.ownerInstanceID);
    Transform& transform = *sun->GetGameObject().QueryComponent<Transform>();
    EXPECT_EQ(kLitFixtureLightPosition, transform.GetLocalPosition());
    const Vector3f forward = transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    // The light shines along its local +Z, so straight down gives y = -1. Checking y alone is
    // enough: for a unit vector, y within 0.000001 of -1 leaves a sideways part of at most about
    // 0.0014.
    EXPECT_NEAR(-1.0f, forward.y, 1e-6f);
}

// The world is the root, without a parent, and the links are checked in both directions: each
// child found through the root must name the root as its parent.
TEST_F(ContentBuilderTest, TheStartSceneIsAHierarchyOfGameObjectsWithTransforms)
{
    GameObject* world = Load<GameObject>("level0", kStartSceneWorldPathID);
    ASSERT_NE(nullptr, world);
    EXPECT_STREQ("World", world->GetName());
    Transform* root = world->QueryComponent<Transform>();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(nullptr, root->GetParent());
    // The names are compared as a set, so the order in which the builder adds the children does
    // not matter, but a child with a new name has to be added here.
    EXPECT_EQ((std::set<std::string>{"Crate", "Ground", "Guide Line", "Lip Marker", "Ramp", "Spawn Point"}), ChildNames(*root));
    for (size_t i = 0; i < root->GetChildrenCount(); ++i)
    {
        Transform& child = root->GetChild(i);
        EXPECT_EQ(root, child.GetParent());
        if (std::string(child.GetGameObject().GetName()) == "Crate")
        {
            EXPECT_EQ(Vector3f(0.0f, GetPhysicsContentValues().crateHeight, 0.0f), child.GetLocalPosition());
        }
        // Only the ramp has a child that is checked further; the other children are done at this
        // point.
        if (std::string(child.GetGameObject().GetName()) != "Ramp")
            continue;
        ASSERT_EQ(1u, child.GetChildrenCount());
        Transform& lip = child.GetChild(0);
        EXPECT_STREQ("Ramp Lip", lip.GetGameObject().GetName());
        // The position is local, so it is the lip's offset from the ramp and does not change when
        // the ramp is moved.
        EXPECT_EQ(Vector3f(2.5f, 1.5f, 0.0f), lip.GetLocalPosition());
    }
}

// Covers the content added beside the start scene: a text asset reached by path through the
// resource manager, and the second entry of the scene list.
TEST_F(ContentBuilderTest, TheParkNotesLoadByAPathInOtherLetterCaseAndTheSecondSceneIsListed)
{
    ResourceManager* resources = GetResourceManager();
    ASSERT_NE(nullptr, resources);
    // The load is asked for the TextAsset class, which the static_cast below depends on.
    Object* notes = resources->Load("Texts\\PARK Notes", TextAsset::kClassID);
    ASSERT_NE(nullptr, notes);
    EXPECT_EQ(kParkNotesText, static_cast<TextAsset*>(notes)->GetScript());
    BuildSettings* settings = Load<BuildSettings>("globalgamemanagers", kBuildSettingsSlot + 1);
    ASSERT_NE(nullptr, settings);
    // The count is a literal here, unlike in the test of the build order, which follows the
    // fixture's own list. A third scene means changing this line.
    ASSERT_EQ(2u, settings->m_Scenes.size());
    EXPECT_EQ("Assets/Scenes/Second.scene", settings->m_Scenes[1]);
    EXPECT_EQ("level1", settings->GetLevelFileName(1));
}

// Compares the script manager's set with a full list of names and classes, and checks for each
// script its place in the preload list, its assembly and its type.
TEST_F(ContentBuilderTest, TheScriptManagerListsTheSampleScriptsKeptWithTheGlobalManagerAssets)
{
    GameScriptManager* manager = GetScriptingManager();
    ASSERT_NE(nullptr, manager);
    // The assembly names are compared as a vector, so their order counts as well as their
    // presence.
    EXPECT_EQ((std::vector<core::string>{"VornaEngine.dll", "VornaEngine.UI.dll", "UIToolkit.dll", "LocalizationKit.dll", "EffectsKit.dll",
                                         "Game.dll", "SampleScripts.dll"}),
              manager->GetAssemblyNames());
    PreloadData* preload = Load<PreloadData>("globalgamemanagers.assets", 1);
    ASSERT_NE(nullptr, preload);
    // Maps each full class name to the class object it must resolve to. The whole map is compared
    // at the end, so a script that the content starts or stops using has to be added or removed
    // here.
    const std::map<core::string, ScriptingClassPtr> expected = {
        {"BmxSamples.AnimatorSample", &BmxSamples::AnimatorSample::StaticClass()},
        {"BmxSamples.BundleLoad", &BmxSamples::BundleLoad::StaticClass()},
        {"BmxSamples.CameraPointer", &BmxSamples::CameraPointer::StaticClass()},
        {"BmxSamples.CrateLanding", &BmxSamples::CrateLanding::StaticClass()},
        {"BmxSamples.LipSignal", &BmxSamples::LipSignal::StaticClass()},
        {"BmxSamples.GUIForm", &BmxSamples::GUIForm::StaticClass()},
        {"BmxSamples.GUIPanel", &BmxSamples::GUIPanel::StaticClass()},
        {"BmxSamples.HumanFigureSample", &BmxSamples::HumanFigureSample::StaticClass()},
        {"BmxSamples.LeaderboardCheck", &BmxSamples::LeaderboardCheck::StaticClass()},
        {"BmxSamples.MouseAnswer", &BmxSamples::MouseAnswer::StaticClass()},
        {"BmxSamples.ParkCheck", &BmxSamples::ParkCheck::StaticClass()},
        {"BmxSamples.PropLook", &BmxSamples::PropLook::StaticClass()},
        {"BmxSamples.RampBall", &BmxSamples::RampBall::StaticClass()},
        {"BmxSamples.RampTuning", &BmxSamples::RampTuning::StaticClass()},
        {"BmxSamples.RawFetch", &BmxSamples::RawFetch::StaticClass()},
        {"BmxSamples.RiderFlags", &BmxSamples::RiderFlags::StaticClass()},
        {"BmxSamples.SceneTour", &BmxSamples::SceneTour::StaticClass()},
        {"BmxSamples.ScreenTint", &BmxSamples::ScreenTint::StaticClass()},
        {"BmxSamples.ScriptedMeshes", &BmxSamples::ScriptedMeshes::StaticClass()},
        {"BmxSamples.SignBoard", &BmxSamples::SignBoard::StaticClass()},
        {"BmxSamples.SignText", &BmxSamples::SignText::StaticClass()},
        {"BmxSamples.StickTaps", &BmxSamples::StickTaps::StaticClass()},
        {"BmxSamples.SunCurve", &BmxSamples::SunCurve::StaticClass()},
        {"BmxSamples.SwatchGraphic", &BmxSamples::SwatchGraphic::StaticClass()},
        {"BmxSamples.UIAnswer", &BmxSamples::UIAnswer::StaticClass()},
        {"BmxSamples.ScrollReport", &BmxSamples::ScrollReport::StaticClass()},
        {"BmxSamples.CanvasLabel", &BmxSamples::CanvasLabel::StaticClass()},
        {"BmxSamples.ToneFilter", &BmxSamples::ToneFilter::StaticClass()},
        {"GameDataManager", &GameDataManager::StaticClass()},
        {"GroundSensor", &GroundSensor::StaticClass()},
        {"ProceduralMeshBuilder", &ProceduralMeshBuilder::StaticClass()},
        {"RiderController", &RiderController::StaticClass()},
        {"GuiTouchButton", &GuiTouchButton::StaticClass()},
        {"TouchControl", &TouchControl::StaticClass()},
        {"TouchInputManager", &TouchInputManager::StaticClass()},
        {"VornaEngine.GUISkin", &VornaEngine::GUISkin::StaticClass()},
        {"VornaEngine.UI.EventTrigger", &VornaEngine::UI::EventTrigger::StaticClass()},
        {"VornaEngine.UI.GraphicRaycaster", &VornaEngine::UI::GraphicRaycaster::StaticClass()},
        {"VornaEngine.UI.RawImage", &VornaEngine::UI::RawImage::StaticClass()},
        {"VornaEngine.UI.Image", &VornaEngine::UI::Image::StaticClass()},
        {"VornaEngine.UI.Text", &VornaEngine::UI::Text::StaticClass()},
        {"VornaEngine.UI.Button", &VornaEngine::UI::Button::StaticClass()},
        {"VornaEngine.UI.InputField", &VornaEngine::UI::InputField::StaticClass()},
        {"VornaEngine.UI.Dropdown", &VornaEngine::UI::Dropdown::StaticClass()},
        {"VornaEngine.UI.Toggle", &VornaEngine::UI::Toggle::StaticClass()},
        {"VornaEngine.UI.EventSystem", &VornaEngine::UI::EventSystem::StaticClass()},
        {"VornaEngine.UI.StandaloneInputModule", &VornaEngine::UI::StandaloneInputModule::StaticClass()},
        {"VornaEngine.UI.PhysicsRaycaster", &VornaEngine::UI::PhysicsRaycaster::StaticClass()},
        {"VornaEngine.UI.CanvasScaler", &VornaEngine::UI::CanvasScaler::StaticClass()},
        {"VornaEngine.UI.RectMask2D", &VornaEngine::UI::RectMask2D::StaticClass()},
        {"VornaEngine.UI.VerticalLayoutGroup", &VornaEngine::UI::VerticalLayoutGroup::StaticClass()},
        {"VornaEngine.UI.ContentSizeFitter", &VornaEngine::UI::ContentSizeFitter::StaticClass()},
        {"VornaEngine.UI.LayoutElement", &VornaEngine::UI::LayoutElement::StaticClass()},
        {"VornaEngine.UI.Scrollbar", &VornaEngine::UI::Scrollbar::StaticClass()},
        {"VornaEngine.UI.ScrollRect", &VornaEngine::UI::ScrollRect::StaticClass()},
        {"WheelSensor", &WheelSensor::StaticClass()},
    };
    std::map<core::string, ScriptingClassPtr> found;
    for (const PPtr<GameScript>& reference : manager->GetScripts())
    {
        GameScript* script = reference.Get();
        ASSERT_NE(nullptr, script);
        // Exactly one: a count of 0 means the script is missing from the preload list, and 2 means
        // it was listed twice.
        EXPECT_EQ(1, std::count(preload->m_Assets.begin(), preload->m_Assets.end(), PPtr<Object>(script)));
        // The default skin's script is the engine's scriptable object; the start canvas's elements,
        // its button, name field, drop-down and the drop-down's entry toggle, the scroll view's
        // canvas scaler, mask, layout, bar and scroll rect, the event system and the raycasters are
        // the UI framework's behaviours; the builder ramp's, the rider rig's and the on-screen
        // controls' scripts are the game's; the others are samples.
        const core::string name = script->GetScriptFullClassName();
        // A result of 0 from find means the name begins with the prefix. The UI prefix is tested
        // first because those names also begin with the engine's. So VornaEngine.UI.Text is
        // framework, VornaEngine.GUISkin is engine, RiderController is game and
        // BmxSamples.LipSignal is a sample.
        const bool framework = name.find("VornaEngine.UI.") == 0;
        const bool engine = !framework && name.find("VornaEngine.") == 0;
        const bool game = !engine && !framework && name.find("BmxSamples.") != 0;
        EXPECT_EQ(framework ? "VornaEngine.UI.dll" : engine ? "VornaEngine.dll" : game ? "Game.dll" : "SampleScripts.dll", script->GetAssemblyName());
        EXPECT_EQ(engine ? 1 : 0, script->GetScriptType());
        // The resolved class is stored, not only the name, so a script whose name is right but
        // whose class was not found still makes the maps differ.
        found[script->GetScriptFullClassName()] = script->GetScriptClass();
    }
    EXPECT_EQ(expected, found);
}

// Walks from the world to the lip, takes the managed instance behind its behaviour and compares
// each field with the values the builder was given.
TEST_F(ContentBuilderTest, TheRampLipsScriptReadsBackEveryFieldTheBuilderStored)
{
    GameObject* world = Load<GameObject>("level0", kStartSceneWorldPathID);
    ASSERT_NE(nullptr, world);
    GameObject* lip = nullptr;
    Transform* spawnPoint = nullptr;
    Transform& root = *world->QueryComponent<Transform>();
    for (size_t i = 0; i < root.GetChildrenCount(); ++i)
    {
        Transform& child = root.GetChild(i);
        if (std::string(child.GetGameObject().GetName()) == "Spawn Point")
            spawnPoint = &child;
        // The lip is taken only when the ramp has exactly one child; with any other number it
        // stays null and the assertion below stops the test.
        if (std::string(child.GetGameObject().GetName()) == "Ramp" && child.GetChildrenCount() == 1)
            lip = &child.GetChild(0).GetGameObject();
    }
    ASSERT_NE(nullptr, lip);
    ASSERT_NE(nullptr, spawnPoint);
    GameBehaviour* behaviour = lip->QueryComponent<GameBehaviour>();
    ASSERT_NE(nullptr, behaviour);
    ASSERT_NE(nullptr, behaviour->GetScript());
    EXPECT_EQ("BmxSamples.RampTuning", behaviour->GetScript()->GetScriptFullClassName());
    ASSERT_NE(nullptr, behaviour->GetInstance());
    // Each class has one class object, so comparing addresses proves the exact type. This has to
    // hold before the static_cast on the next line, which would otherwise read the fields of some
    // other class.
    ASSERT_EQ(&BmxSamples::RampTuning::StaticClass(), &behaviour->GetInstance()->GetClass());
    const BmxSamples::RampTuning& tuning = *static_cast<BmxSamples::RampTuning*>(behaviour->GetInstance());

    const RampTuningValues& stored = GetLipTuning();
    // The managed string is converted to UTF-8 to compare it with the builder's native text.
    EXPECT_EQ(stored.label, System::String::ToUTF8(tuning.m_Label.Get()));
    EXPECT_EQ(stored.angle, tuning.m_Angle);
    EXPECT_EQ(stored.segments, tuning.m_Segments);
    EXPECT_EQ(stored.grindable, tuning.m_Grindable);
    // Exactly the stored values (the value types' own equality is tolerant).
    EXPECT_TRUE(stored.lipOffset.EqualsObject(Managed::Box(tuning.m_LipOffset).Get()));
    // EqualsObject takes a managed object, so the field is boxed first. The box is a temporary
    // that lives until the end of the statement, long enough for the call.
    EXPECT_TRUE(stored.tint.EqualsObject(Managed::Box(tuning.m_Tint).Get()));
    EXPECT_EQ(stored.surface, tuning.m_Surface);
    ASSERT_NE(nullptr, tuning.m_TrickScores.Get());
    // The count is asserted before the loop, which reads three scores from the list. The names
    // below are guarded in the same way, with a length of 2.
    ASSERT_EQ(3, tuning.m_TrickScores->GetCount());
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(stored.trickScores[i], (*tuning.m_TrickScores)[i]) << i;
    ASSERT_NE(nullptr, tuning.m_TrickNames.Get());
    ASSERT_EQ(2, tuning.m_TrickNames->GetLength());
    // The array hands out its elements as general object references, so each one is cast to a
    // string before the conversion.
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(stored.trickNames[i], System::String::ToUTF8(static_cast<System::String*>(tuning.m_TrickNames->GetRef(i)))) << i;
    // The reference arrives as the managed wrapper of the scene's own transform.
    ASSERT_NE(nullptr, tuning.m_Landing.Get());
    // The cached pointer is the native object behind the managed wrapper. Being equal to the
    // transform found in the hierarchy shows that the reference was resolved within the scene and
    // did not create another object.
    EXPECT_EQ(static_cast<Object*>(spawnPoint), tuning.m_Landing->GetCachedPtr());
    EXPECT_STREQ(stored.landing, spawnPoint->GetGameObject().GetName());
    EXPECT_EQ(stored.zone.length, tuning.m_Zone.length);
    EXPECT_EQ(stored.zone.points, tuning.m_Zone.points);
}

// The print hook is a plain function pointer and can carry no state, so the captured text lives in
// this static, which the hook and the test both reach. It is built on first use and keeps its text
// between uses.
std::string& ShaderConsole()
{
    static std::string s_Console;
    return s_Console;
}

// Matches the signature of the print hook. It ignores the first argument and appends the formatted
// message to the shared text.
bool CaptureShaderConsole(int, const char* format, va_list args)
{
    char text[4096];
    // The size limit makes vsnprintf cut a message after 4095 characters and still end it with a
    // zero, so appending the buffer is well defined for long messages too.
    vsnprintf(text, sizeof(text), format, args);
    ShaderConsole() += text;
    return false;
}

// Loads each shader the builder lists and checks it against the template it was written from:
// name, script text, number of passes and number of variants. The console is watched meanwhile, as
// some problems show only as a warning.
TEST_F(ContentBuilderTest, EveryShaderOfTheDataFolderReadsBackAndParsesSupported)
{
    ShaderConsole().clear();
    // The hook goes in before the first shader is fetched, so that warnings printed while loading
    // are captured.
    SetPrintConsoleHook(&CaptureShaderConsole);
    for (const ContentShader& content : GetContentShaders())
    {
        // A mapped shader is fetched by name through the script mapper, the others by file and
        // path ID. Both ways must give a shader that passes the same checks.
        const ShaderTemplate& shaderTemplate = content.shaderTemplate();
        Shader* shader = content.mapped ? GetScriptMapper()->FindShader(shaderTemplate.name)
                                        : Load<Shader>(content.file, content.pathID);
        ASSERT_NE(nullptr, shader) << shaderTemplate.name;
        EXPECT_TRUE(shader->IsSupported()) << shaderTemplate.name;
        EXPECT_STREQ(shaderTemplate.name, shader->GetName());
        ShaderAssetWriter writer;
        // The template is written out again and compared with the stored script, so the expected
        // text is never kept by hand and follows any change of a template.
        EXPECT_EQ(EmitShaderTemplate(shaderTemplate, writer), shader->GetScript());
        ASSERT_NE(nullptr, shader->GetRuntimeShader());
        const Lumisyn::SubShader& subShader = shader->GetRuntimeShader()->GetSubShader(0);
        // A device without deferred shading drops the passes tagged for it at load.
        std::vector<const ShaderTemplatePass*> kept;
        // With deferred shading every pass is kept. Without it, a template of three passes with
        // one tagged Deferred leaves two. The tag is searched as literal text, so a template that
        // spaced it differently would not match and its pass would be counted.
        for (const ShaderTemplatePass& pass : shaderTemplate.passes)
            if (GetDeviceCapabilities().supportsDeferredShading || pass.state.find("\"LightMode\"=\"Deferred\"") == core::string::npos)
                kept.push_back(&pass);
        // The counts must agree before the loop, which pairs pass p of the loaded shader with the
        // pass p that was kept.
        ASSERT_EQ(int32_t(kept.size()), subShader.GetPassCount()) << shaderTemplate.name;
        for (size_t p = 0; p < kept.size(); ++p)
        {
            // Only the GLES entries are taken: one variant per keyword set.
            const Lumisyn::Program* vertex = subShader.GetPass(int32_t(p))->state.GetProgram(Lumisyn::kProgramStageVertex);
            ASSERT_NE(nullptr, vertex);
            EXPECT_EQ(int32_t(kept[p]->variants.size()), vertex->GetVariantCount());
        }
    }
    SetPrintConsoleHook(nullptr);
    // The whole captured text is printed on failure, so the shader that was warned about can be
    // read from the test's output.
    EXPECT_EQ(std::string::npos, ShaderConsole().find("WARNING: Shader")) << ShaderConsole();
}

// Looks for the two objects of the sound setup by name, then follows the source to its clip and
// its filter script.
TEST_F(ContentBuilderTest, TheStartSceneHearsTheToneThroughItsListenerFromALooping2DSourceWithAFilter)
{
    GameObject* ears = nullptr;
    GameObject* tone = nullptr;
    // Stops as soon as both objects are found. The bound of 1000 ends the scan when one is
    // missing, which the assertions below then report.
    for (int64_t pathID = 1; pathID < 1000 && (!ears || !tone); ++pathID)
    {
        // The class is read from the file first, so only game objects are loaded. That is why a
        // null result below is a failure and not an ID to skip.
        if (GetPersistentManager().GetClassIDAtPath("level0", pathID) != GameObject::kClassID)
            continue;
        GameObject* gameObject = Load<GameObject>("level0", pathID);
        ASSERT_NE(nullptr, gameObject);
        if (std::string(gameObject->GetName()) == "Ears")
            ears = gameObject;
        else if (std::string(gameObject->GetName()) == "Tone Source")
            tone = gameObject;
    }
    ASSERT_NE(nullptr, ears);
    ASSERT_NE(nullptr, tone);
    EXPECT_NE(nullptr, ears->QueryComponent<AudioListener>());
    AudioSource* source = tone->QueryComponent<AudioSource>();
    ASSERT_NE(nullptr, source);
    EXPECT_TRUE(source->GetPlayOnAwake());
    EXPECT_TRUE(source->GetLoop());
    ASSERT_EQ(1, source->GetPanLevelCustomCurve().GetKeyCount());
    // The curve has a single key of value 0, so it gives 0 at every distance and the source stays
    // fully 2D.
    EXPECT_EQ(0.0f, source->GetPanLevelCustomCurve().GetKey(0).value);
    ASSERT_NE(nullptr, source->GetAudioClip());
    EXPECT_STREQ(kToneClipName, source->GetAudioClip()->GetName());
    GameBehaviour* filter = tone->QueryComponent<GameBehaviour>();
    ASSERT_NE(nullptr, filter);
    EXPECT_EQ(&BmxSamples::ToneFilter::StaticClass(), filter->GetScriptClass());
}

// Checks the stored settings of the clip, then plays it once through the real mixer and measures
// the output: the tone at its expected level first, silence after its end.
TEST_F(ContentBuilderTest, TheToneClipReadsBackFromTheResourceFileAndPlaysToItsEnd)
{
    PreloadData* preload = Load<PreloadData>("sharedassets0.assets", 1);
    ASSERT_NE(nullptr, preload);
    AudioClip* clip = nullptr;
    for (const PPtr<Object>& asset : preload->m_Assets)
        if (Object* object = asset.Get(); object && object->IsDerivedFromClassID(AudioClip::kClassID))
            clip = static_cast<AudioClip*>(object);
    ASSERT_NE(clip, nullptr);
    EXPECT_STREQ(clip->GetName(), kToneClipName);
    EXPECT_EQ(clip->m_Resource.m_Source, "sharedassets0.resource");
    EXPECT_EQ(clip->m_LoadType, AudioClip::kDecompressOnLoad);
    EXPECT_EQ(clip->m_CompressionFormat, 0);
    EXPECT_TRUE(clip->m_PreloadAudioData);
    EXPECT_EQ(clip->GetFrequency(), kToneClipRate);
    // The sound data has to be loaded before a channel is created from it, so the test stops here
    // if it is not.
    ASSERT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateLoaded);

    FMOD::System* system = GetFMODSystem();
    ASSERT_NE(system, nullptr);
    // Clips open looping; a source plays a one-shot by switching the channel's loop off.
    SoundChannel channel = clip->CreateChannel(true, 0);
    ASSERT_TRUE(channel.IsValid());
    channel->SetLoop(false);
    // Clearing the flag alone does not reach the channel; UpdatePauseState applies it. Both must
    // come before the rendering, or the blocks would be rendered with the channel still paused.
    channel->m_Paused = false;
    channel->UpdatePauseState();
    std::vector<float> samples;
    // Sixteen blocks of 1024 stereo frames give 16384 frames. At 48000 Hz the quarter second takes
    // 12000 frames, so the tone covers the first 8 blocks, which are measured below, and is over
    // before block 14, where silence is expected.
    ASSERT_EQ(system->renderBlocks(16, &samples), FMOD::kResultOK);
    // The end of playback is handled in the update, so the channel can be checked for having ended
    // only after this call.
    system->update();
    EXPECT_FALSE(channel.IsValid()); // the end of playback ended the channel
    double sum = 0.0;
    // The samples of the two channels alternate, so a step of 2 reads only the first channel, 8192
    // samples in all.
    for (size_t i = 0; i < 8 * 1024 * 2; i += 2)
        sum += double(samples[i]) * samples[i];
    // The root mean square of a sine of amplitude 0.5 is 0.5 / sqrt(2), about 0.354. The tolerance
    // accepts 0.324 to 0.384, so a tone at the wrong volume fails, while small differences from
    // resampling or a partial last period do not.
    EXPECT_NEAR(std::sqrt(sum / (8 * 1024)), 0.5 / std::sqrt(2.0), 0.03);
    float last = 0.0f;
    // Takes the loudest sample of both channels over the last two blocks, so even one stray value
    // makes the exact comparison with zero fail.
    for (size_t i = 14 * 1024 * 2; i < samples.size(); ++i)
        last = std::max(last, std::fabs(samples[i]));
    EXPECT_EQ(last, 0.0f); // silent after its quarter second
}

TEST_F(ContentBuilderTest, WithoutAnOutputFolderTheBuilderStopsWithItsUsage)
{
    std::string output;
    // The program is started without arguments and must end with exit code 2, which tells a wrong
    // call from a completed build. The timeout keeps the test from waiting forever if it does not
    // stop.
    EXPECT_EQ(2, RunProgram({VORNA_CONTENT_BUILDER_PATH}, kBuildTimeoutMilliseconds, &output));
    EXPECT_NE(std::string::npos, output.find("Usage: vorna-content-builder -output <folder> [-archive]")) << output;
}
}

namespace
{
// The expected clip is made in memory by the same function that fills the stored one, so the
// comparison shows what writing and reading did to it. Some values are also checked against
// literals, which would catch a change in that function.
TEST_F(ContentBuilderTest, TheStartScenesClipReadsBackEveryFieldTheBuilderStored)
{
    PreloadData* preload = Load<PreloadData>("sharedassets0.assets", 1);
    ASSERT_NE(nullptr, preload);
    const GameScript* tuning = nullptr;
    // The float curve refers to the script of the field it animates, so the script asset is needed
    // both to fill the expected clip and to compare the reference.
    for (const PPtr<GameScript>& script : GetScriptingManager()->GetScripts())
        if (script.Get() != nullptr && script->GetScriptClass() == &BmxSamples::RampTuning::StaticClass())
            tuning = script.Get();
    ASSERT_NE(nullptr, tuning);

    auto* expected = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    FillRideClip(*expected, tuning);
    // The scene's legacy clip (the animator's clip is another).
    AnimationClip* clip = nullptr;
    // Matches on the name as well as the class, since the preload list holds more than one
    // animation clip.
    for (const PPtr<Object>& asset : preload->m_Assets)
        if (Object* object = asset.Get(); object != nullptr && object->IsDerivedFromClassID(AnimationClip::kClassID) &&
                                           std::string(object->GetName()) == expected->GetName())
            clip = static_cast<AnimationClip*>(object);
    ASSERT_NE(nullptr, clip);
    EXPECT_STREQ(expected->GetName(), clip->GetName());
    EXPECT_EQ(expected->IsLegacy(), clip->IsLegacy());
    EXPECT_EQ(expected->m_WrapMode, clip->m_WrapMode);
    EXPECT_EQ(expected->m_SampleRate, clip->m_SampleRate);
    // The number of curves is asserted before the first one is taken; the key count below protects
    // the loop over the three keys in the same way.
    ASSERT_EQ(1u, clip->m_RotationCurves.size());
    const QuaternionCurve& turn = clip->m_RotationCurves[0];
    EXPECT_EQ(expected->m_RotationCurves[0].path, turn.path);
    EXPECT_EQ(kCurveWrapRepeat, turn.curve.GetPostInfinity());
    ASSERT_EQ(3, turn.curve.GetKeyCount());
    for (int i = 0; i < 3; ++i)
    {
        // Times and values must match exactly: the curve is stored as its keys, so reading it back
        // should not round anything.
        EXPECT_EQ(expected->m_RotationCurves[0].curve.GetKey(i).time, turn.curve.GetKey(i).time);
        EXPECT_EQ(expected->m_RotationCurves[0].curve.GetKey(i).value, turn.curve.GetKey(i).value);
    }
    ASSERT_EQ(1u, clip->m_FloatCurves.size());
    const FloatCurve& angle = clip->m_FloatCurves[0];
    EXPECT_EQ("m_Angle", angle.attribute);
    // The path is relative to the object that plays the clip. The ramp plays it, so the path is
    // just the name of its child.
    EXPECT_EQ("Ramp Lip", angle.path);
    EXPECT_EQ(114, angle.classID);
    EXPECT_EQ(tuning, angle.script.Get());
    EXPECT_EQ(35.0f, angle.curve.GetKey(1).value);
    ASSERT_EQ(1u, clip->m_Events.size());
    // The event lies at 0.5 in a clip of length 1, so it fires halfway through and calls
    // OnLipRaised with the integer 1.
    EXPECT_EQ(0.5f, clip->m_Events[0].time);
    EXPECT_EQ("OnLipRaised", clip->m_Events[0].functionName);
    EXPECT_EQ(1, clip->m_Events[0].intParameter);
    EXPECT_FLOAT_EQ(1.0f, clip->GetLength());
    // The expected clip was produced by this test and belongs to no file, so the test destroys it.
    DestroySingleObject(expected);
}
}

namespace
{
// Joins the pieces that the clip needs in the scene: the Animation that plays it and, on the same
// object, the behaviour that receives its event.
TEST_F(ContentBuilderTest, TheRampPlaysTheRideClipAndCarriesTheScriptItsEventCalls)
{
    GameObject* world = Load<GameObject>("level0", kStartSceneWorldPathID);
    ASSERT_NE(nullptr, world);
    GameObject* ramp = nullptr;
    Transform& root = *world->QueryComponent<Transform>();
    for (size_t i = 0; i < root.GetChildrenCount(); ++i)
        if (std::string(root.GetChild(i).GetGameObject().GetName()) == "Ramp")
            ramp = &root.GetChild(i).GetGameObject();
    ASSERT_NE(nullptr, ramp);
    Animation* animation = ramp->QueryComponent<Animation>();
    ASSERT_NE(nullptr, animation);
    EXPECT_TRUE(animation->GetPlayAutomatically());
    AnimationClip* clip = animation->GetClip().Get();
    ASSERT_NE(nullptr, clip);
    EXPECT_STREQ("Lip Wobble", clip->GetName());
    ASSERT_EQ(1u, animation->GetClips().size());
    // The default clip must also be the only entry of the clip list, and the same object, not a
    // second clip with the same name.
    EXPECT_EQ(clip, animation->GetClips()[0].Get());
    // The behaviour is looked for on the ramp itself and not on the lip, because an animation
    // event is sent to the object that plays the clip.
    GameBehaviour* signal = ramp->QueryComponent<GameBehaviour>();
    ASSERT_NE(nullptr, signal);
    ASSERT_NE(nullptr, signal->GetScript());
    EXPECT_EQ("BmxSamples.LipSignal", signal->GetScript()->GetScriptFullClassName());
}
}
