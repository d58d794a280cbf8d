// The GI manager cases' fixture: lightmap settings of the case's own in the context, a manager
// made for four processors, a recording device, and two 8 x 8 systems written into a temporary
// folder and mapped into one 32 x 32 atlas.
#pragma once

#include "Tests/Runtime/GI/GITestSupport.h"

#include <memory>

#include "Platform/GIKit/EnlightenCommands.h"
#include "Runtime/Camera/Cameras/Probes/LightProbes.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/HLRTManager.h"
#include "Runtime/Threads/Semaphore.h"

namespace gitest
{
inline Hash128 Guid(int32_t system)
{
    return Hash128(0x6000 + uint64_t(system), 1);
}
inline Hash128 Data(int32_t system)
{
    return Hash128(0x7000 + uint64_t(system), 2);
}

// Holds the worker until released.
class BlockingCommand final : public Enlighten::Command
{
public:
    explicit BlockingCommand(Semaphore* go) : m_Go(go) {}
    void Execute(Enlighten::CpuUpdateManager&) const override { m_Go->WaitForSignal(); }

private:
    Semaphore* m_Go;
};

class GIManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Settings = static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        m_Previous = GetManagerFromContext(kLightmapSettingsSlot);
        SetManagerInContext(kLightmapSettingsSlot, m_Settings);
        m_Manager = std::make_unique<EnlightenRuntimeManager>();
        m_Manager->SetProcessorCount(4);
    }
    void TearDown() override
    {
        m_Manager.reset();
        m_Settings->SetLightProbes(nullptr);
        SetManagerInContext(kLightmapSettingsSlot, m_Previous);
        DestroySingleObject(m_Settings);
    }
    // Two 8 x 8 systems at (0, 0) and (x, 0) of one atlas; their files in the folder (one input
    // point per texel unless a count is given).
    void MapTwoSystems(int32_t secondX = 16, int32_t pointCount = -1)
    {
        EnlightenSceneMapping& mapping = m_Settings->GetGISceneData();
        for (int32_t s = 0; s < 2; ++s)
        {
            ASSERT_TRUE(WriteSystemFiles(m_Folder.path, Data(s), Guid(s), 8, pointCount));
            EnlightenSystemInformation info;
            info.atlasOffsetX = s == 0 ? 0 : secondX;
            info.inputSystemHash.hash = Guid(s);
            info.radiositySystemHash.hash = Data(s);
            mapping.m_Systems.push_back(info);
        }
        EnlightenSystemAtlasInformation atlas;
        atlas.atlasSize = 32;
        atlas.atlasHash.hash = Hash128(0xA71A5, 3);
        mapping.m_SystemAtlases.push_back(atlas);
    }
    void Sync() { m_Manager->SyncSystems(m_Folder.path.c_str()); }

    TemporaryFolder m_Folder;
    DeviceForCase m_Device;
    LightmapSettings* m_Settings = nullptr;
    Object* m_Previous = nullptr;
    std::unique_ptr<EnlightenRuntimeManager> m_Manager;
};
} // namespace gitest
