// The realtime-GI fixture loaded as the player loads it: the park's two systems are read from its
// GI folder and registered with the kit, the probe set writes its coefficients and raises the
// light-probes event once a light is sent; the atlas holds indirect light only: a wall glowing red,
// then green, tints the floor beside it (most near the wall) and nothing else; a directional light of
// the scene is sent through the manager's frames and taken back when it no longer bounces; the
// annex loaded on top opens only its own files, and unloading it frees them again.
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"

#include <filesystem>

#include "Platform/GIKit/EnlightenCommands.h"
#include "Runtime/Camera/Cameras/Probes/LightProbes.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/HLRTManager.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tools/ContentBuilder/Fixtures/GIFixtureContent.h"
#include "Tools/ContentBuilder/Fixtures/GIFixtureReceivers.h"

namespace
{
int s_ProbeEvents = 0;

void CountProbeEvent()
{
    ++s_ProbeEvents;
}

class GIFixtureTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite()
    {
        StartOnBuild("gi");
        // An earlier suite's engine clean-up took the manager with it.
        InitializeRealtimeGI();
    }

    static void TearDownTestSuite()
    {
        // The probes go with the suite: nothing may keep pointing at them.
        if (LightmapSettings* settings = GetLightmapSettings())
            settings->SetLightProbes(nullptr);
        s_Probes.ClearRealtimeCoefficients();
        BuiltContentTest::TearDownTestSuite();
    }

    static EnlightenRuntimeManager& Manager() { return *GetEnlightenRuntimeManagerInstance(); }

    // Updates (each one queued, then waited for) until the output of one that was queued after
    // the call has been uploaded.
    static void UpdateAndUpload()
    {
        for (int32_t i = 0; i < 3; ++i)
        {
            Manager().Update();
            Manager().GetUpdateManager()->FlushCommands();
        }
    }

    static inline LightProbes s_Probes;
};

TEST_F(GIFixtureTest, TheParksSystemsLightTheirAtlasAndTheAnnexComesAndGoesWithItsOwnFiles)
{
    using namespace gifixture;
    ASSERT_NE(nullptr, GetEnlightenRuntimeManagerInstance());
    {
        LogCapture log;
        LoadFirstScene();
        EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    }
    EnlightenRuntimeManager& manager = Manager();
    ASSERT_NE(nullptr, manager.GetUpdateManager());
    EXPECT_EQ(2u, manager.GetRegisteredSystemCount());
    EXPECT_EQ(2u, manager.GetDataStore().GetSystemEntryCount());
    EXPECT_EQ(1u, manager.GetDataStore().GetProbeSetEntryCount());
    // No probes yet: the set is loaded but not registered.
    EXPECT_EQ(0u, manager.GetRegisteredProbeSetCount());

    // The scene's probes (no class loads them: the owner hands them over), then the scene again.
    LightProbes& probes = s_Probes;
    // An earlier run of the case left its probes.
    probes.m_Data.m_Positions.clear();
    probes.m_Data.m_ProbeSets.clear();
    for (int32_t i = 0; i < kProbeCount; ++i)
        probes.m_Data.m_Positions.push_back(Vector3f(float(i), 1.0f, 0.0f));
    probes.m_Data.m_ProbeSets.push_back(ProbeSetInfo{ProbeSetHash(), 0, kProbeCount});
    LightmapSettings& settings = *GetLightmapSettings();
    settings.SetLightProbes(&probes);
    SceneRecord& park = *GetSceneManager().GetActiveScene();
    manager.LoadSceneData(park.handle);
    EXPECT_EQ(1u, manager.GetRegisteredProbeSetCount());
    ASSERT_EQ(size_t(kProbeCount), manager.GetProbeCoefficients().size());

    Enlighten::DirectionalLight light{};
    light.header.type = Enlighten::kDirectionalLightType;
    light.direction[1] = -1.0f;
    light.colour[0] = light.colour[1] = light.colour[2] = 1.0f;
    light.beforeRadius = -1;
    light.id = Geo::GeoGuid{1, 2};
    manager.GetUpdateManager()->EnqueueCommand(Enlighten::UpdateLightCommandGeneric<Enlighten::DirectionalLight>(light));
    s_ProbeEvents = 0;
    GetEngineCallbackRegistry().lightProbesUpdated.Register(&CountProbeEvent);
    UpdateAndUpload();
    GetEngineCallbackRegistry().lightProbesUpdated.Unregister(&CountProbeEvent);
    EXPECT_GT(manager.GetOutputUploadCount(), 0);
    EXPECT_GT(s_ProbeEvents, 0);

    Texture2D* atlas = manager.GetAtlasTexture(SystemDataHash(0), 0);
    ASSERT_NE(nullptr, atlas);
    EXPECT_EQ(atlas, manager.GetAtlasTexture(SystemDataHash(1), 0));
    EXPECT_EQ(kAtlasSize, atlas->GetDataWidth());
    const uint8_t* pixels = atlas->GetTextureData()->GetImagePixels(0);
    // The light falls on the floors straight from above and has nothing to bounce from (the
    // test device draws no albedo): the atlas holds no light of it.
    for (int32_t i = 0; i < kAtlasSize * kAtlasSize * 4; ++i)
        ASSERT_EQ(0, pixels[i]) << i;

    // System 0's wall glows red, then green: the floor beside it takes the colour, most where it
    // is nearest the wall; the wall itself and system 1 do not.
    const EnlightenSceneMapping& mapping = settings.GetGISceneData();
    ASSERT_EQ(size_t(2 * kReceiverCount), mapping.m_Renderers.size());
    Renderer* wall = dynamic_cast<Renderer*>(Object::IDToPointer(mapping.m_Renderers[kWallReceiver].renderer.GetInstanceID()));
    ASSERT_NE(nullptr, wall);
    struct Glow
    {
        ColorRGBAf color;
        int32_t channel;
        const char* png;
    };
    for (const Glow& glow : {Glow{ColorRGBAf(1, 0, 0, 1), 0, "GIFixtureAtlasRedWall"}, Glow{ColorRGBAf(0, 1, 0, 1), 1, "GIFixtureAtlasGreenWall"}})
    {
        SCOPED_TRACE(glow.png);
        ASSERT_TRUE(manager.SetRendererEmissiveColor(wall, glow.color));
        UpdateAndUpload();
        pixels = atlas->GetTextureData()->GetImagePixels(0);
        WriteFramePNG(glow.png, kAtlasSize, kAtlasSize, std::vector<uint8_t>(pixels, pixels + size_t(kAtlasSize) * kAtlasSize * 4));
        auto texel = [&](int32_t x, int32_t y) { return pixels + (size_t(y) * kAtlasSize + size_t(x)) * 4; };
        // RGBM: the colour times the multiplier in alpha.
        auto value = [&](int32_t x, int32_t y, int32_t channel) { return int32_t(texel(x, y)[channel]) * int32_t(texel(x, y)[3]); };
        for (int32_t y = 0; y < kAtlasSize; ++y)
            for (int32_t x = 0; x < kAtlasSize; ++x)
            {
                const bool floor = x < kSystemSize && y < kSystemSize / 2;
                const int32_t other = 1 - glow.channel;
                if (floor)
                {
                    EXPECT_GT(value(x, y, glow.channel), 0) << x << ", " << y;
                    EXPECT_EQ(0, value(x, y, other)) << x << ", " << y;
                    EXPECT_EQ(0, value(x, y, 2)) << x << ", " << y;
                }
                else
                    EXPECT_EQ(0, value(x, y, glow.channel)) << x << ", " << y;
            }
        for (int32_t y = 1; y < kSystemSize / 2; ++y)
            EXPECT_GT(value(kSystemSize / 2, y, glow.channel), value(kSystemSize / 2, y - 1, glow.channel)) << y;
    }
    ASSERT_TRUE(manager.SetRendererEmissiveColor(wall, ColorRGBAf(0, 0, 0, 1)));
    UpdateAndUpload();
    // The light arrives from above: every probe's constant term is lit.
    for (const SphericalHarmonicsL2& sh : manager.GetProbeCoefficients())
        EXPECT_GT(sh.sh[0], 0.0f);
    EXPECT_EQ(manager.GetProbeCoefficients().data(), probes.GetRealtimeCoefficients());
    // The lightmap settings hand the atlas out as the realtime lightmaps.
    ASSERT_EQ(3u, settings.GetSharedData().m_RealtimeAtlasTextureIDs.size());
    EXPECT_EQ(atlas->GetTextureID(), settings.GetSharedData().m_RealtimeAtlasTextureIDs[0]);

    // A light of the scene instead of the kit's own: sent by the manager's frame, taken back when
    // it no longer bounces, the atlas as it was without it.
    manager.GetUpdateManager()->RemoveLight(light.id);
    UpdateAndUpload();
    const size_t sentBefore = manager.GetLights().Size();
    const uint32_t kitBefore = manager.GetUpdateManager()->GetLightCount();
    const std::vector<uint8_t> unlit(pixels, pixels + size_t(kAtlasSize) * kAtlasSize * 4);
    // Tilted from the park's own sun, which would hash alike.
    GameObject* sunObject = CreateGameObject("GI sun");
    sunObject->GetTransform<Transform>()->SetRotation(EulerToQuaternion(Vector3f(1.2f, 0.0f, 0.0f)));
    Light& sun = *static_cast<Light*>(AddComponentByClassID(*sunObject, Light::kClassID));
    sun.GetWritableLightData().m_Type = kLightDirectional;
    sun.RefreshLightData();
    UpdateAndUpload();
    EXPECT_EQ(sentBefore + 1, manager.GetLights().Size());
    EXPECT_EQ(kitBefore + 1, manager.GetUpdateManager()->GetLightCount());
    // The probes take the scene's light; the atlas, with nothing to reflect it, stays as it was.
    const uint8_t* lit = atlas->GetTextureData()->GetImagePixels(0);
    EXPECT_EQ(unlit, std::vector<uint8_t>(lit, lit + unlit.size()));
    sun.SetBounceIntensity(0.0f);
    UpdateAndUpload();
    EXPECT_EQ(kitBefore, manager.GetUpdateManager()->GetLightCount());
    const uint8_t* back = atlas->GetTextureData()->GetImagePixels(0);
    EXPECT_EQ(unlit, std::vector<uint8_t>(back, back + unlit.size()));
    DestroyObjectHighLevel(sunObject);

    // The park's files go: the annex must not need them.
    std::filesystem::remove_all(std::filesystem::path(s_Folder) / kParkDataFolder);
    SceneRecord* annex = nullptr;
    {
        LogCapture log;
        SceneResolution files;
        ASSERT_TRUE(ResolveSceneForLoad("", 1, files));
        annex = GetSceneManager().LoadScene(files.path, files.levelPath, files.sharedAssetsPath, nullptr, files.buildIndex,
                                            kLoadSceneAdditive);
        ASSERT_NE(nullptr, annex);
        EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    }
    EXPECT_EQ(3u, manager.GetRegisteredSystemCount());
    EXPECT_EQ(3u, manager.GetDataStore().GetSystemEntryCount());
    EXPECT_EQ(2u, manager.GetAtlasCount());

    GetSceneManager().UnloadAndRemoveScene(*annex);
    EXPECT_EQ(2u, manager.GetRegisteredSystemCount());
    EXPECT_EQ(2u, manager.GetDataStore().GetSystemEntryCount());
    EXPECT_EQ(nullptr, manager.GetDataStore().FindSystemData(SystemDataHash(2)));
    // The annex's atlas goes with the next update.
    UpdateAndUpload();
    EXPECT_EQ(1u, manager.GetAtlasCount());
}
} // namespace
