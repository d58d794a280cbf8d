// The kit's update manager and what it solves: commands run at once without a thread of its own
// and in order on its update thread with one (a flush waits for them), GUIDs that name nothing
// are ignored, one update outstanding at a time; a lit system's output decodes back to its
// irradiance (a null output address is skipped), a probe set's SH holds the light's direction,
// emission comes from the emissive buffer, and light commands have their fixed sizes.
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
    // The 2 x 2 test system registered with its two outputs in the memories.
    Enlighten::BaseSystem* Register(std::vector<uint8_t>& irradiance, std::vector<uint8_t>& direction)
    {
        m_System = std::make_unique<TestSystem>(kSystemGuid, 2, 2);
        Enlighten::CpuSystem* system = m_Manager->AllocateSystem(m_System->workspace, nullptr, 1);
        EXPECT_TRUE(m_Manager->AddSystem(system));
        Enlighten::IGpuTexture* outputs[4] = {NewOutput(irradiance, 2), NewOutput(direction, 2), nullptr, nullptr};
        Enlighten::ISystemSolutionSpace* space = m_Manager->AllocateSystemSolutionSpace(m_System->core, outputs, Enlighten::kIrradianceFormatRGBM);
        EXPECT_NE(nullptr, space);
        system->SetSolutionSpaces(&space, 1);
        m_Manager->EnqueueCommand(Enlighten::SetParameterCommand<Enlighten::BaseSystem, Geo::GeoGuid>(
            kSystemGuid, kEnvironmentGuid, &Enlighten::BaseSystem::SetEnvironmentGuid));
        return system;
    }
    void UpdateAndWait()
    {
        ASSERT_TRUE(m_Manager->RunUpdate());
        m_Manager->FlushCommands();
        EXPECT_FALSE(m_Manager->IsBusy());
    }

    Enlighten::MultithreadCpuUpdateManager* m_Manager = nullptr;
    std::unique_ptr<TestSystem> m_System;
};

float DecodeLinearRGBM(const uint8_t* texel, int32_t channel)
{
    return float(texel[channel]) / 255.0f * 5.0f * float(texel[3]) / 255.0f;
}

TEST_P(GIKitUpdateTest, ALitSystemsOutputDecodesToItsIrradiance)
{
    std::vector<uint8_t> irradiance(16), direction(16);
    Register(irradiance, direction);
    m_Manager->EnqueueCommand(Enlighten::UpdateLightCommandGeneric<Enlighten::DirectionalLight>(Downwards(2.0f)));
    m_Manager->UpdateEnvironment(kEnvironmentGuid, 0, nullptr);
    UpdateAndWait();
    for (int32_t texel = 0; texel < 4; ++texel)
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_NEAR(2.0f * 0.70710678f, DecodeLinearRGBM(&irradiance[size_t(texel) * 4], c), 0.03f) << texel;
    // Towards the light: (-0.707, 0.707, 0), as 0..1.
    EXPECT_NEAR(0.146f * 255.0f, float(direction[0]), 2.0f);
    EXPECT_NEAR(0.854f * 255.0f, float(direction[1]), 2.0f);
    EXPECT_EQ(255, direction[3]);

    // Nothing changed: the next update leaves the outputs alone.
    std::fill(irradiance.begin(), irradiance.end(), uint8_t(0));
    UpdateAndWait();
    EXPECT_EQ(0, irradiance[0]);
    // Removing the light darkens them after the next update.
    m_Manager->RemoveLight(Geo::GeoGuid{7, 7});
    UpdateAndWait();
    EXPECT_EQ(0, irradiance[3]);
    m_Manager->FlushCommands();
    EXPECT_EQ(1u, m_Manager->GetSystemCount());
    EXPECT_EQ(0u, m_Manager->GetLightCount());
}

TEST_P(GIKitUpdateTest, TheEnvironmentAndEmissionAddToTheOutputAndANullAddressIsSkipped)
{
    std::vector<uint8_t> irradiance(16), none;
    Enlighten::BaseSystem* system = Register(irradiance, none);
    // An environment of 0.5 in every direction.
    std::vector<float> texels(size_t(6) * 4 * 4, 0.5f);
    m_Manager->UpdateEnvironment(kEnvironmentGuid, 2, texels.data());
    // Emission 1.0 through the buffers.
    std::vector<uint8_t> emissive(16 + 4 * 8);
    Enlighten::EmissiveBuffer* buffer = Enlighten::CreateEmissiveBuffer(m_System->workspace, emissive.data());
    std::vector<uint8_t> workspaceMemory(Enlighten::CalcDynamicMaterialWorkspaceSize(m_System->material));
    Enlighten::DynamicMaterialWorkspace* materials = Enlighten::CreateDynamicMaterialWorkspace(m_System->material, workspaceMemory.data());
    const uint8_t image[4] = {255, 255, 255, 32};
    ASSERT_TRUE(Enlighten::InitialiseEmissiveBufferFromTexture(materials, m_System->material, Enlighten::ImageDescriptor{image, 1, 1, 4}, 1,
                                                                buffer, 97.0f));
    float point[3];
    Enlighten::GetPointEmission(buffer, 0, point);
    EXPECT_NEAR(32.0f / 255.0f * 8.0f, point[0], 0.01f);
    Enlighten::SystemAlbedoData albedo;
    albedo.emissiveBuffer = buffer;
    albedo.valid = 1;
    m_Manager->EnqueueCommand(Enlighten::SetParameterCommand<Enlighten::BaseSystem, Enlighten::SystemAlbedoData>(
        kSystemGuid, albedo, &Enlighten::BaseSystem::SetAlbedoData));
    // A GUID that names nothing is ignored.
    m_Manager->EnqueueCommand(Enlighten::SetParameterCommand<Enlighten::BaseSystem, Enlighten::SystemAlbedoData>(
        Geo::GeoGuid{9, 9}, albedo, &Enlighten::BaseSystem::SetAlbedoData));
    UpdateAndWait();
    EXPECT_NEAR(0.5f + point[0], DecodeLinearRGBM(irradiance.data(), 0), 0.03f);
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
