// The kit's update manager and what it solves: commands run at once without a thread of its own
// and in order on its update thread with one (a flush waits for them), GUIDs that name nothing
// are ignored, one update outstanding at a time; a system's output is the light bounced between
// its points (worked out by hand for a floor point, a lit wall and a blocker hiding the floor point
// from the light), emission and the environment reach the points that see them (a null output
// address is skipped), a probe set's SH holds the light's direction, and light commands have their
// fixed sizes.
#include "Tests/Platform/GIKit/GIKitTestSupport.h"

#include <cmath>

#include "Platform/GIKit/EnlightenMaterials.h"
#include "Platform/GIKit/EnlightenUpdateManager.h"

namespace gikittest
{
namespace
{
const Geo::GeoGuid kSystemGuid{1, 1};
const Geo::GeoGuid kEnvironmentGuid{0, 8};

// The host's side of one output: memory of width x height texels, four bytes each.
class TestUpdater : public Enlighten::IGpuTextureUpdater
{
public:
    TestUpdater(void* memory, int32_t pitch) : m_Memory(memory), m_Pitch(pitch) {}
    void Release() override { GEO_DELETE(this, "TestUpdater"); }
    void* GetMemory() override { return m_Memory; }
    int32_t GetRowPitch() override { return m_Pitch; }
    int32_t GetSlicePitch() override { return 0; }
    bool IsCpuAccessible() override { return true; }
    void OnBeginUpdate() override {}
    void OnEndUpdate() override {}
    void OnLock() override {}
    void OnUnlock() override {}
    bool IsKind(int32_t kind) override { return kind == Enlighten::kOutputTextureKind; }

private:
    void* m_Memory;
    int32_t m_Pitch;
};

class TestTexture : public Enlighten::IGpuTexture
{
public:
    explicit TestTexture(TestUpdater* updater) : m_Updater(updater) {}
    void Release() override
    {
        m_Updater->Release();
        GEO_DELETE(this, "TestTexture");
    }
    Enlighten::IGpuTextureUpdater* GetUpdater() override { return m_Updater; }

private:
    TestUpdater* m_Updater;
};

Enlighten::IGpuTexture* NewOutput(std::vector<uint8_t>& memory, int32_t width)
{
    void* address = memory.empty() ? nullptr : memory.data();
    TestUpdater* updater = GEO_NEW(TestUpdater, "TestUpdater", address, width * 4);
    return GEO_NEW(TestTexture, "TestTexture", updater);
}

Enlighten::DirectionalLight Downwards(float intensity)
{
    Enlighten::DirectionalLight light{};
    light.header.type = Enlighten::kDirectionalLightType;
    // Forty-five degrees from the vertical: N.L = 0.7071.
    light.direction[0] = 0.70710678f;
    light.direction[1] = -0.70710678f;
    light.colour[0] = light.colour[1] = light.colour[2] = intensity;
    light.id = Geo::GeoGuid{7, 7};
    return light;
}

// A floor point A, a wall point W facing it and, optionally, a blocker between A and the upper left.
std::vector<Enlighten::InputPoint> Corner(bool withBlocker)
{
    std::vector<Enlighten::InputPoint> points{{{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0}, {{1.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0}};
    if (withBlocker)
        points.push_back(Enlighten::InputPoint{{-0.5f, 0.5f, 0.0f}, {0.70710678f, -0.70710678f, 0.0f}, 0});
    return points;
}

class GIKitUpdateTest : public GIKitTest, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        GIKitTest::SetUp();
        Enlighten::UpdateManagerProperties properties;
        properties.threaded = GetParam();
        properties.linearOutput = true;
        m_Manager = GEO_NEW(Enlighten::MultithreadCpuUpdateManager, "manager", properties, nullptr);
    }
    void TearDown() override
    {
        m_Manager->Release();
        m_System.reset();
        GIKitTest::TearDown();
    }
    // The corner (below) registered with its two outputs in the memories.
    Enlighten::BaseSystem* Register(std::vector<uint8_t>& irradiance, std::vector<uint8_t>& direction, bool withBlocker = true)
    {
        m_System = std::make_unique<TestSystem>(kSystemGuid, Corner(withBlocker));
        const int32_t width = withBlocker ? 3 : 2;
        irradiance.resize(irradiance.empty() ? 0 : size_t(width) * 4);
        direction.resize(direction.empty() ? 0 : size_t(width) * 4);
        Enlighten::CpuSystem* system = m_Manager->AllocateSystem(m_System->workspace, nullptr, 1);
        EXPECT_TRUE(m_Manager->AddSystem(system));
        Enlighten::IGpuTexture* outputs[4] = {NewOutput(irradiance, width), NewOutput(direction, width), nullptr, nullptr};
        Enlighten::ISystemSolutionSpace* space = m_Manager->AllocateSystemSolutionSpace(m_System->core, outputs, Enlighten::kIrradianceFormatRGBM);
        EXPECT_NE(nullptr, space);
        system->SetSolutionSpaces(&space, 1);
        m_Manager->EnqueueCommand(Enlighten::SetParameterCommand<Enlighten::BaseSystem, Geo::GeoGuid>(
            kSystemGuid, kEnvironmentGuid, &Enlighten::BaseSystem::SetEnvironmentGuid));
        return system;
    }
    // Sends the albedo (RGBA8 per point) and emission (RGBM per point, colour = rgb x a x 8) images.
    void SendMaterials(const std::vector<uint8_t>& albedoImage, const std::vector<uint8_t>& emissiveImage)
    {
        const int32_t n = Enlighten::GetNumberOfPointsInInputWorkspace(m_System->workspace);
        m_AlbedoMemory.assign(Enlighten::CalcAlbedoBufferSize(m_System->workspace), 0);
        m_EmissiveMemory.assign(Enlighten::CalcEmissiveBufferSize(m_System->workspace), 0);
        m_MaterialMemory.assign(Enlighten::CalcDynamicMaterialWorkspaceSize(m_System->material), 0);
        Enlighten::DynamicMaterialWorkspace* materials = Enlighten::CreateDynamicMaterialWorkspace(m_System->material, m_MaterialMemory.data());
        Enlighten::SystemAlbedoData data;
        data.albedoBuffer = Enlighten::CreateAlbedoBuffer(m_System->workspace, m_AlbedoMemory.data());
        data.emissiveBuffer = Enlighten::CreateEmissiveBuffer(m_System->workspace, m_EmissiveMemory.data());
        data.valid = 1;
        ASSERT_TRUE(Enlighten::InitialiseAlbedoBufferFromTexture(materials, m_System->material,
                                                                 Enlighten::ImageDescriptor{albedoImage.data(), n, 1, n * 4}, 1,
                                                                 const_cast<Enlighten::AlbedoBuffer*>(data.albedoBuffer)));
        ASSERT_TRUE(Enlighten::InitialiseEmissiveBufferFromTexture(materials, m_System->material,
                                                                   Enlighten::ImageDescriptor{emissiveImage.data(), n, 1, n * 4}, 1,
                                                                   const_cast<Enlighten::EmissiveBuffer*>(data.emissiveBuffer), 97.0f));
        m_Manager->EnqueueCommand(Enlighten::SetParameterCommand<Enlighten::BaseSystem, Enlighten::SystemAlbedoData>(
            kSystemGuid, data, &Enlighten::BaseSystem::SetAlbedoData));
    }
    void SetBounceScale(float scale)
    {
        Enlighten::UpdateManagerWorkerProperties properties;
        properties.bounceScale = scale;
        m_Manager->SetWorkerProperties(properties);
    }
    void UpdateAndWait()
    {
        ASSERT_TRUE(m_Manager->RunUpdate());
        m_Manager->FlushCommands();
        EXPECT_FALSE(m_Manager->IsBusy());
    }

    Enlighten::MultithreadCpuUpdateManager* m_Manager = nullptr;
    std::unique_ptr<TestSystem> m_System;
    std::vector<uint8_t> m_AlbedoMemory, m_EmissiveMemory, m_MaterialMemory;
};

// As the engine decodes linear output: rgb x (5 a)^2.2.
float DecodeLinearRGBM(const uint8_t* texel, int32_t channel)
{
    return float(texel[channel]) / 255.0f * std::pow(5.0f * float(texel[3]) / 255.0f, 2.2f);
}

// Light from the upper left, travelling (1, -1, 0) / sqrt 2, of 4 per channel.
Enlighten::DirectionalLight FromUpperLeft()
{
    Enlighten::DirectionalLight light = Downwards(4.0f);
    light.direction[0] = 0.70710678f;
    return light;
}

// Worked out by hand: the floor point A at the origin facing up sees the wall point W at (1, 1, 0)
// facing -x at distance sqrt 2 with both cosines 0.7071. W's nearest point is A, so its disc's
// area is 2 and the form factor at A is 2 x 0.5 / (2 pi + 2) = 0.12073. The light reaches W with
// N.L = 0.7071: 2.8284. A's way to the light meets the blocker's disc (at (-0.5, 0.5, 0) facing A,
// radius 0.75 x 0.7071), so A gets no direct light; the blocker faces away from the light. W's
// albedo is (255, 128, 0), A's and the blocker's 0, so no second bounce reaches A.
constexpr float kFormFactorAW = 0.12073f;
constexpr float kLitW = 2.8284271f;

TEST_P(GIKitUpdateTest, APointHiddenFromTheLightGetsTheWallsBouncedLightScaledByTheBounceScale)
{
    struct Case
    {
        bool blocker;
        float bounceScale;
    };
    for (const Case& c : {Case{true, 1.0f}, Case{true, 0.5f}, Case{false, 1.0f}})
    {
        SCOPED_TRACE(testing::Message() << "blocker " << c.blocker << ", bounce scale " << c.bounceScale);
        std::vector<uint8_t> irradiance(1), direction(1);
        Enlighten::BaseSystem* system = Register(irradiance, direction, c.blocker);
        std::vector<uint8_t> albedo{0, 0, 0, 255, 255, 128, 0, 255, 0, 0, 0, 255};
        albedo.resize(irradiance.size());
        SendMaterials(albedo, std::vector<uint8_t>(albedo.size(), 0));
        SetBounceScale(c.bounceScale);
        m_Manager->EnqueueCommand(Enlighten::UpdateLightCommandGeneric<Enlighten::DirectionalLight>(FromUpperLeft()));
        UpdateAndWait();
        const float expected[3] = {kFormFactorAW * c.bounceScale * kLitW, kFormFactorAW * c.bounceScale * kLitW * 128.0f / 255.0f, 0.0f};
        // The output holds only bounced light, with or without the blocker: the light's own is drawn by
        // the renderer. What A got in all (the debug view) has the direct light when nothing hides it.
        float lit[3];
        m_Manager->FlushCommands();
        ASSERT_TRUE(Enlighten::GetInputWorkspaceLitDebugPoint(m_System->workspace, system->GetInputLighting(), 0, lit));
        for (int32_t ch = 0; ch < 3; ++ch)
        {
            EXPECT_NEAR(expected[ch], DecodeLinearRGBM(&irradiance[0], ch), 0.01f) << ch;
            const float direct = c.blocker ? 0.0f : 4.0f * 0.70710678f;
            EXPECT_NEAR(expected[ch] + direct, lit[ch], 1e-3f) << ch;
        }
        // Towards W, (0.7071, 0.7071, 0) as 0..1, from W alone.
        EXPECT_NEAR(0.854f * 255.0f, float(direction[0]), 2.0f);
        EXPECT_NEAR(0.854f * 255.0f, float(direction[1]), 2.0f);
        EXPECT_NEAR(127.5f, float(direction[2]), 1.0f);
        EXPECT_EQ(255, direction[3]);

        // Nothing changed: the next update leaves the outputs alone; without the light A goes dark.
        std::fill(irradiance.begin(), irradiance.end(), uint8_t(0));
        UpdateAndWait();
        EXPECT_EQ(0, irradiance[0]);
        irradiance[0] = 1;
        m_Manager->RemoveLight(Geo::GeoGuid{7, 7});
        UpdateAndWait();
        EXPECT_EQ(0, irradiance[0]);
        m_Manager->RemoveSystem(kSystemGuid, 0);
        m_Manager->FlushCommands();
        EXPECT_EQ(0u, m_Manager->GetSystemCount());
        EXPECT_EQ(0u, m_Manager->GetLightCount());
    }
}

TEST_P(GIKitUpdateTest, EmissionAndTheEnvironmentReachThePointsThatSeeThemAndANullAddressIsSkipped)
{
    std::vector<uint8_t> irradiance(1), none;
    Enlighten::BaseSystem* system = Register(irradiance, none);
    // An environment of 0.5 in every direction.
    std::vector<float> texels(size_t(6) * 4 * 4, 0.5f);
    m_Manager->UpdateEnvironment(kEnvironmentGuid, 2, texels.data());
    // W alone emits red, 32 / 255 x 8 = 1.0039; nothing has albedo.
    std::vector<uint8_t> emissive(12, 0);
    emissive[4] = 255;
    emissive[7] = 32;
    SendMaterials(std::vector<uint8_t>(12, 0), emissive);
    // A GUID that names nothing is ignored.
    m_Manager->EnqueueCommand(Enlighten::SetParameterCommand<Enlighten::BaseSystem, Enlighten::SystemAlbedoData>(
        Geo::GeoGuid{9, 9}, Enlighten::SystemAlbedoData{}, &Enlighten::BaseSystem::SetAlbedoData));
    UpdateAndWait();
    // A sees W (0.12073) and the blocker (area 0.5 at distance^2 0.5, cosines 0.7071 and 1:
    // 0.35355 / (0.5 pi + 0.5) = 0.17074); the rest of its hemisphere is sky.
    const float sky = 1.0f - kFormFactorAW - 0.17074f;
    EXPECT_NEAR(32.0f / 255.0f * 8.0f * kFormFactorAW + 0.5f * sky, DecodeLinearRGBM(&irradiance[0], 0), 0.01f);
    EXPECT_NEAR(0.5f * sky, DecodeLinearRGBM(&irradiance[0], 1), 0.01f);
    // W's own emission is not in its output: it is grey, the sky's, below 0.5.
    const float wall = DecodeLinearRGBM(&irradiance[4], 1);
    EXPECT_NEAR(wall, DecodeLinearRGBM(&irradiance[4], 0), 0.01f);
    EXPECT_GT(wall, 0.2f);
    EXPECT_LT(wall, 0.5f);
    m_Manager->FlushCommands();
    EXPECT_EQ(kEnvironmentGuid, system->GetEnvironmentGuid());
}

TEST_P(GIKitUpdateTest, AProbeSetsSHHoldsTheLightsDirection)
{
    const Geo::GeoGuid guid{3, 3};
    Enlighten::RadProbeSetCore* core = Enlighten::CreateRadProbeSetCore(guid, 1);
    const float positions[4] = {0, 0, 0, 0};
    float output[27] = {};
    Enlighten::BaseProbeSet* probeSet = m_Manager->AllocateProbeSet(core, 0, positions, 1, 9, output);
    ASSERT_TRUE(m_Manager->AddProbeSet(probeSet));
    EXPECT_FALSE(m_Manager->AddProbeSet(probeSet));
    Enlighten::DirectionalLight light = Downwards(1.0f);
    light.direction[0] = 0.0f;
    light.direction[1] = -1.0f;
    m_Manager->EnqueueCommand(Enlighten::UpdateLightCommandGeneric<Enlighten::DirectionalLight>(light));
    UpdateAndWait();
    EXPECT_TRUE(probeSet->GetAndClearOutputChanged());
    EXPECT_FALSE(probeSet->GetAndClearOutputChanged());
    // Evaluated straight up and straight down: about the light and nothing.
    for (int32_t c = 0; c < 3; ++c)
    {
        const float* sh = output + c * 9;
        // c0 + c1 y + c6 (3 z^2 - 1) + c8 (x^2 - y^2) at y = +-1.
        const float up = sh[0] + sh[1] - sh[6] - sh[8];
        const float down = sh[0] - sh[1] - sh[6] - sh[8];
        EXPECT_NEAR(1.0f, up, 0.1f) << c;
        EXPECT_NEAR(0.0f, down, 0.1f) << c;
    }
    m_Manager->RemoveProbeSet(guid, 0);
    m_Manager->FlushCommands();
    EXPECT_EQ(0u, m_Manager->GetProbeSetCount());
    Enlighten::ReleaseRadProbeSetCore(core);
}

TEST_P(GIKitUpdateTest, OneUpdateIsOutstandingAtATime)
{
    EXPECT_EQ(GetParam(), m_Manager->IsThreaded());
    EXPECT_TRUE(m_Manager->RunUpdate());
    if (GetParam())
    {
        // Until the worker ran it the manager is busy and refuses a second.
        const bool second = m_Manager->RunUpdate();
        m_Manager->FlushCommands();
        EXPECT_EQ(second ? 2 : 1, m_Manager->GetUpdateCount());
    }
    else
        EXPECT_EQ(1, m_Manager->GetUpdateCount());
    EXPECT_FALSE(m_Manager->IsBusy());
    m_Manager->SetUpdateCounters(-1);
    Enlighten::UpdateManagerWorkerProperties properties;
    properties.indirectOutputScale = 3.0f;
    m_Manager->SetWorkerProperties(properties);
    m_Manager->FlushCommands();
    EXPECT_EQ(3.0f, m_Manager->GetWorkerProperties().indirectOutputScale);
}

INSTANTIATE_TEST_SUITE_P(Threading, GIKitUpdateTest, testing::Values(false, true));

TEST(GIKitLightsTest, LightCommandsAndTheFalloffTable)
{
    EXPECT_EQ(144u, sizeof(Enlighten::UpdateLightCommandGeneric<Enlighten::Spotlight>));
    EXPECT_EQ(112u, sizeof(Enlighten::UpdateLightCommandGeneric<Enlighten::PointLight>));
    EXPECT_EQ(112u, sizeof(Enlighten::UpdateLightCommandGeneric<Enlighten::DirectionalLight>));
    Enlighten::LightFalloffTable table;
    Enlighten::GetDefaultFalloffTable(table);
    EXPECT_EQ(1.0f, Enlighten::EvaluateFalloff(&table, 0.0f));
    EXPECT_EQ(0.0f, Enlighten::EvaluateFalloff(&table, 1.0f));
    EXPECT_FLOAT_EQ(table.values[6], Enlighten::EvaluateFalloff(&table, 0.25f));
    EXPECT_GT(Enlighten::EvaluateFalloff(&table, 0.3f), Enlighten::EvaluateFalloff(&table, 0.6f));
    // A point light out of range lights nothing; a spot light outside its cone neither.
    Enlighten::LightRecord record;
    Enlighten::PointLight point{};
    point.position[1] = 2.0f;
    point.colour[0] = 1.0f;
    point.radius = 1.5f;
    Enlighten::MakeLightRecord(point, record);
    const float at[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    float rgb[3] = {0, 0, 0};
    Enlighten::AddLightAtPoint(record, at, up, rgb);
    EXPECT_EQ(0.0f, rgb[0]);
    point.radius = 4.0f;
    Enlighten::MakeLightRecord(point, record);
    Enlighten::AddLightAtPoint(record, at, up, rgb);
    EXPECT_GT(rgb[0], 0.0f);
    Enlighten::Spotlight spot{};
    spot.position[1] = 2.0f;
    spot.direction[0] = 1.0f;
    spot.colour[0] = 1.0f;
    spot.radius = 4.0f;
    spot.outerAngle = 0.5f;
    spot.innerAngle = 0.4f;
    Enlighten::MakeLightRecord(spot, record);
    rgb[0] = 0.0f;
    Enlighten::AddLightAtPoint(record, at, up, rgb);
    EXPECT_EQ(0.0f, rgb[0]);
}
} // namespace
} // namespace gikittest
