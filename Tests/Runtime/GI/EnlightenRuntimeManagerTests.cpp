// The realtime-GI manager over two systems written in the case and mapped into one 32 x 32 atlas:
// the worker count from the CPU share, the worker properties resent only when they change, the
// falloff table, the atlas textures and systems, a busy frame, recreation without reading files,
// a system whose rectangle leaves its atlas, and the light probes let go on destruction.
#include "Tests/Runtime/GI/GIManagerFixture.h"

#include <filesystem>
#include <memory>

#include "Platform/GIKit/EnlightenCommands.h"
#include "Runtime/Camera/Cameras/Probes/LightProbes.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIAtlasTextures.h"
#include "Runtime/GI/HLRTManager.h"
#include "Runtime/GI/VornaGPUTexture.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Threads/Semaphore.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace gitest
{
namespace
{
using EnlightenRuntimeManagerTest = GIManagerTest;

TEST_F(EnlightenRuntimeManagerTest, TheWorkerCountFollowsTheCPUShare)
{
    struct Case
    {
        int32_t percent, workers;
    };
    // The share is taken of the 4 passed in, 50 percent giving 2, and the result is kept between 1
    // and 4: 200 percent gives 4, while 0 and -20 give 1.
    for (const Case& c : {Case{25, 1}, Case{50, 2}, Case{75, 3}, Case{100, 4}, Case{200, 4}, Case{0, 1}, Case{-20, 1}})
    {
        m_Settings->SetRuntimeCPUUsage(c.percent);
        EXPECT_EQ(c.workers, m_Manager->GetWorkerCount(4)) << c.percent;
    }
    // Without lightmap settings in the context the count is a quarter of the argument: 1 for 4 and
    // 2 for 8. The slot is filled again at the end of the case.
    SetManagerInContext(kLightmapSettingsSlot, nullptr);
    EXPECT_EQ(1, m_Manager->GetWorkerCount(4));
    EXPECT_EQ(2, m_Manager->GetWorkerCount(8));
    SetManagerInContext(kLightmapSettingsSlot, m_Settings);
}

TEST_F(EnlightenRuntimeManagerTest, InitialValuesAndTheFalloffTable)
{
    const Enlighten::UpdateManagerWorkerProperties& properties = m_Manager->GetWorkerProperties();
    EXPECT_EQ(1, properties.mode);
    EXPECT_EQ(0.9f, properties.bounceScale);
    EXPECT_EQ(0.0625f, properties.fixedValue);
    EXPECT_EQ(Hash128(0, 8), m_Manager->GetEnvironmentGuid());
    // The kit's update manager does not exist until there are systems to register.
    EXPECT_EQ(nullptr, m_Manager->GetUpdateManager());
    const GIFalloffTable& table = *m_Manager->GetFalloffTable();
    // Repeated calls return the same table, so its address can be kept for comparison.
    EXPECT_EQ(&table, m_Manager->GetFalloffTable());
    EXPECT_EQ(0u, table.reserved[0]);
    EXPECT_EQ(0u, table.reserved[1]);
    // The falloff function takes the square of the distance, 0.25 going in as 0.0625. The table
    // runs from far to near: entry 0 belongs to 0.681385, entry 6 to 0.25, and entry 13 holds 1.
    EXPECT_FLOAT_EQ(LightAttenuationFalloff(0.681385f * 0.681385f), table.values[0]);
    EXPECT_FLOAT_EQ(LightAttenuationFalloff(0.25f * 0.25f), table.values[6]);
    EXPECT_FLOAT_EQ(1.0f, table.values[13]);
    // Nothing to register: no kit threads.
    Sync();
    EXPECT_EQ(nullptr, m_Manager->GetUpdateManager());
}

TEST_F(EnlightenRuntimeManagerTest, OnlyTheWorkerPropertiesTheKitUsesAreResent)
{
    MapTwoSystems();
    Sync();
    HLRTManager* kit = m_Manager->GetUpdateManager();
    ASSERT_NE(nullptr, kit);
    // The first synchronisation replaces the initial mode 1 and fixed value 0.0625.
    EXPECT_EQ(2, m_Manager->GetWorkerProperties().mode);
    EXPECT_EQ(0.2f, m_Manager->GetWorkerProperties().fixedValue);
    // A value of the kit's own marks what was sent last.
    Enlighten::UpdateManagerWorkerProperties marker;
    marker.indirectOutputScale = 42.0f;
    // Written to the kit behind the manager's back. Whatever the manager sends next replaces the
    // whole set, so the 42 survives exactly as long as nothing is sent.
    kit->SetWorkerProperties(marker);
    m_Settings->GetGISettings().m_AlbedoBoost = 3.0f;
    // The albedo boost is not among the values that trigger a send, so without forcing it the
    // marker stays.
    m_Manager->SendWorkerProperties(false);
    kit->FlushCommands();
    EXPECT_EQ(42.0f, kit->GetWorkerProperties().indirectOutputScale);
    m_Settings->GetGISettings().m_BounceScale = 0.5f;
    m_Manager->SendWorkerProperties(false);
    // Properties reach the kit through its command queue; the flush makes sure they have arrived
    // before they are read.
    kit->FlushCommands();
    EXPECT_EQ(0.5f, kit->GetWorkerProperties().bounceScale);
    // The send carried all properties, so the marker is gone and the scale is back at 1.
    EXPECT_EQ(1.0f, kit->GetWorkerProperties().indirectOutputScale);
}

TEST_F(EnlightenRuntimeManagerTest, TwoSystemsShareTheirAtlasAndABusyFrameUploadsNothing)
{
    MapTwoSystems();
    {
        LogCapture log;
        Sync();
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    }
    EXPECT_EQ(2u, m_Manager->GetRegisteredSystemCount());
    EXPECT_EQ(1u, m_Manager->GetAtlasCount());
    Texture2D* output = m_Manager->GetAtlasTexture(Data(0), 0);
    ASSERT_NE(nullptr, output);
    // Both systems lie in one atlas and therefore get the same texture. Index 0 is the RGBM output
    // and index 2 the directionality.
    EXPECT_EQ(output, m_Manager->GetAtlasTexture(Data(1), 0));
    EXPECT_STREQ("Vorna GI SystemTex RGBM", output->GetName());
    Texture2D* directionality = m_Manager->GetAtlasTexture(Data(0), 2);
    ASSERT_NE(nullptr, directionality);
    EXPECT_STREQ("Vorna GI SystemTex Directionality", directionality->GetName());
    // An identifier that was not registered has no atlas, and the lookup answers with null.
    EXPECT_EQ(nullptr, m_Manager->GetAtlasTexture(Data(5), 0));
    // The atlas is the lightmap settings' realtime lightmap.
    ASSERT_EQ(3u, m_Settings->GetSharedData().m_RealtimeAtlasTextureIDs.size());
    EXPECT_EQ(output->GetTextureID(), m_Settings->GetSharedData().m_RealtimeAtlasTextureIDs[0]);

    // The worker held: the update queued behind it keeps the manager busy.
    HLRTManager& kit = *m_Manager->GetUpdateManager();
    // Has to outlive the blocking command that waits on it, and has to be signalled before the
    // flush below, which would otherwise wait forever.
    Semaphore go;
    kit.EnqueueCommand(BlockingCommand(&go));
    ASSERT_TRUE(kit.RunUpdate());
    const int32_t uploads = m_Manager->GetOutputUploadCount();
    // While the kit is busy the manager uploads nothing and leaves both material updates pending
    // for a later frame.
    m_Manager->Update();
    EXPECT_EQ(uploads, m_Manager->GetOutputUploadCount());
    EXPECT_EQ(2u, m_Manager->GetPendingMaterialUpdates().size());
    go.Signal();
    kit.FlushCommands();
    // The kit is idle after the flush, so this update can fetch the held results and upload them.
    m_Manager->Update();
    EXPECT_GT(m_Manager->GetOutputUploadCount(), uploads);
    kit.FlushCommands();

    // Unmapped: both go, and the next update releases the atlas.
    m_Settings->GetGISceneData().Clear();
    Sync();
    EXPECT_EQ(0u, m_Manager->GetRegisteredSystemCount());
    EXPECT_EQ(0u, m_Manager->GetDataStore().GetSystemEntryCount());
    // The systems are already gone here, but the atlas needs the kit's queue emptied and one more
    // update before it is released.
    kit.FlushCommands();
    m_Manager->Update();
    EXPECT_EQ(0u, m_Manager->GetAtlasCount());
}

TEST_F(EnlightenRuntimeManagerTest, ANewCPUShareRegistersAgainWithoutReadingFiles)
{
    MapTwoSystems();
    Sync();
    ASSERT_EQ(1, m_Manager->GetWorkerThreadCount());
    // With the files gone, another read would fail and log a message. An empty log together with
    // two registered systems shows that the data came from the store.
    std::filesystem::remove_all(m_Folder.path);
    m_Settings->SetRuntimeCPUUsage(100);
    LogCapture log;
    // Moving from the earlier share to 100 percent takes the thread count from 1 to 4, and the
    // systems are registered again within this one update.
    m_Manager->Update();
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    EXPECT_EQ(4, m_Manager->GetWorkerThreadCount());
    EXPECT_EQ(2u, m_Manager->GetRegisteredSystemCount());
    EXPECT_EQ(2u, m_Manager->GetDataStore().GetSystemEntryCount());
    // With realtime lightmaps off the update stops at once.
    m_Settings->GetGISettings().m_EnableRealtimeLightmaps = false;
    // A share of 25 percent would ask for a single worker. The count staying at 4 shows that the
    // update returned before acting on it.
    m_Settings->SetRuntimeCPUUsage(25);
    m_Manager->Update();
    EXPECT_EQ(4, m_Manager->GetWorkerThreadCount());
}

TEST_F(EnlightenRuntimeManagerTest, ASystemLeavingItsAtlasHasNoOutput)
{
    // Eight texels from 28 do not fit 32.
    MapTwoSystems(28);
    LogCapture log;
    Sync();
    // The message is recognised by the system's GUID in hexadecimal, and it has to appear exactly
    // once.
    const std::string name = Hash128ToHexString(Guid(1)).c_str();
    int32_t named = 0;
    for (const std::string& message : log.messages)
        named += message.find(name) != std::string::npos ? 1 : 0;
    EXPECT_EQ(1, named);
    // The system stays registered although 28 + 8 = 36 exceeds the atlas width of 32. It merely
    // gets no texture, and its neighbour keeps its own.
    EXPECT_EQ(2u, m_Manager->GetRegisteredSystemCount());
    EXPECT_EQ(nullptr, m_Manager->GetAtlasTexture(Data(1), 0));
    EXPECT_NE(nullptr, m_Manager->GetAtlasTexture(Data(0), 0));
}

TEST_F(EnlightenRuntimeManagerTest, DestructionLetsTheLightProbesGo)
{
    LightProbes probes;
    probes.m_Data.m_Positions.push_back(Vector3f(0, 0, 0));
    m_Settings->SetLightProbes(&probes);
    MapTwoSystems();
    Sync();
    // The probes point straight into the manager's coefficients instead of holding a copy, so the
    // manager must clear that pointer when it is destroyed.
    EXPECT_EQ(m_Manager->GetProbeCoefficients().data(), probes.GetRealtimeCoefficients());
    m_Manager.reset();
    EXPECT_EQ(nullptr, probes.GetRealtimeCoefficients());
}

TEST(GIOutputTexturesTest, KindsAndOutputs)
{
    DeviceForCase device;
    struct Case
    {
        int32_t kind, filter, lightmapFormat, colorSpace;
    };
    // The kinds differ in filter, lightmap format and stored colour space; the hide flags are the
    // same for all three.
    for (const Case& c : {Case{3, kTexFilterBilinear, 2, 0}, Case{7, kTexFilterNearest, 0, 1}, Case{2, kTexFilterNearest, 2, 0}})
    {
        Texture2D* texture = CreateGITexture(4, 4, c.kind, "GI");
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(c.filter, texture->GetSettings().m_FilterMode) << c.kind;
        EXPECT_EQ(c.lightmapFormat, texture->GetLightmapFormat()) << c.kind;
        EXPECT_EQ(c.colorSpace, texture->GetStoredColorSpace()) << c.kind;
        EXPECT_EQ(61u, texture->GetHideFlags()) << c.kind;
        EXPECT_EQ(0, texture->GetTextureData()->GetImagePixels(0)[5]);
        DestroySingleObject(texture);
    }
    EXPECT_EQ(nullptr, VornaGPUTexture::Create(nullptr));
    // A system without waiting output flags nothing; one that has some flags both output slots.
    GIAtlasTextures* atlas = CreateGIAtlasTextures();
    // The atlas gets two users by hand, and deleting this one system takes both away, leaving a
    // count of 0. The system goes first because it still refers to the atlas.
    AtlasedSystem* system = GEO_NEW(AtlasedSystem, "AtlasedSystem", nullptr, 0);
    system->atlas = atlas;
    atlas->AddUser();
    atlas->AddUser();
    system->UpdateOutput();
    EXPECT_FALSE(atlas->TakeDirty(0));
    GEO_DELETE(system, "AtlasedSystem");
    EXPECT_EQ(0, atlas->GetUserCount());
    ReleaseGIAtlasTextures(atlas);
}
} // namespace
} // namespace gitest
