/*
 * Creates the one realtime GI manager at start-up, drives it from the player loop and deletes it
 * at object clean-up. Update feeds the kit the changed materials, emissive colours, environment,
 * lights, worker properties and albedo, then uploads the finished update's outputs, then starts
 * the next update; it skips the frame while the kit is busy. Reset and RecreateUpdateManager both
 * sync the registrations against an empty set, the first dropping the loaded data, the second
 * keeping it for a new update manager.
 */
#include "Runtime/GI/EnlightenRuntimeManager.h"

#include <algorithm>
#include <cmath>

#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/Camera/Cameras/Probes/LightProbes.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/GI/GIAtlasTextures.h"
#include "Runtime/GI/GIDebugVisualization.h"
#include "Runtime/GI/HLRTManager.h"
#include "Runtime/GI/HLRTThreadGroup.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace enlightenruntimemanager
{
EnlightenRuntimeManager* s_Instance = nullptr;
Geo::AnsiAllocator* s_Allocator = nullptr;

void UpdateHook()
{
    if (s_Instance != nullptr)
        s_Instance->Update();
}

void Cleanup()
{
    // Cleared only while it still points here, so a hook installed by someone else survives.
    if (GetPlayerLoopHooks().RealtimeGIUpdate == &UpdateHook)
        GetPlayerLoopHooks().RealtimeGIUpdate = nullptr;
    SetEnlightenRuntimeManager(nullptr);
    VORNA_DELETE(s_Instance, kMemGI);
    s_Instance = nullptr;
    // Comes after the manager's deletion, because its destructor still releases the kit's update
    // manager and the allocator has to outlive that.
    Geo::SetAllocator(nullptr);
    VORNA_DELETE(s_Allocator, kMemGI);
    s_Allocator = nullptr;
}

void Create()
{
    if (s_Instance != nullptr)
        return;
    // Installed before the manager is constructed, so the kit already has its allocator when the
    // manager first calls into it.
    s_Allocator = VORNA_NEW(Geo::AnsiAllocator, kMemGI)();
    Geo::SetAllocator(s_Allocator);
    s_Instance = VORNA_NEW(EnlightenRuntimeManager, kMemGI)();
    SetEnlightenRuntimeManager(s_Instance);
    CallbackArray<>& cleanup = GetEngineCallbackRegistry().willCleanupObjects;
    // Cleanup does not unregister itself, so a Create that follows it has to check, or Cleanup
    // could be registered twice.
    if (!cleanup.IsRegistered(&Cleanup))
        cleanup.Register(&Cleanup);
    GetPlayerLoopHooks().RealtimeGIUpdate = &UpdateHook;
}

// The manager goes with each player's objects; a later player in the same process, which does
// not run the process's initialisers again, makes it anew at its engine start.
void Initialize(void*)
{
    CallbackArray<>& start = GetEngineCallbackRegistry().afterEngineInit;
    if (!start.IsRegistered(&Create))
        start.Register(&Create);
    // Does not wait for the callback; when that fires with the manager already made, Create
    // returns at once.
    Create();
}

// There is no clean-up half here, since Cleanup hangs on willCleanupObjects.
const InitCleanupPairRegistrar s_Lifetime(&Initialize, nullptr, 0);

const GISettings* CurrentGISettings()
{
    LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? &settings->GetGISettings() : nullptr;
}
} // namespace enlightenruntimemanager

EnlightenRuntimeManager* GetEnlightenRuntimeManagerInstance()
{
    return enlightenruntimemanager::s_Instance;
}

bool IsEnlightenRuntimeManagerCreated()
{
    return enlightenruntimemanager::s_Instance != nullptr;
}

void EnsureRealtimeGI()
{
    (void)enlightenruntimemanager::s_Lifetime;
    EnsureGIDebugVisualization();
}

void InitializeRealtimeGI()
{
    enlightenruntimemanager::Initialize(nullptr);
    InitializeGIDebugVisualization();
}

EnlightenRuntimeManager::EnlightenRuntimeManager() : m_ProcessorCount(Thread::GetProcessorCount())
{
}

EnlightenRuntimeManager::~EnlightenRuntimeManager()
{
    // Nothing may read the coefficients once they are freed.
    if (LightProbes* probes = GetLightProbes())
        probes->ClearRealtimeCoefficients();
    // Reset still runs and flushes the update manager, so the release has to follow it.
    Reset();
    if (m_UpdateManager != nullptr)
    {
        m_UpdateManager->Release();
        m_UpdateManager = nullptr;
    }
    VORNA_FREE(kMemGI, m_EnvironmentBuffer);
    m_EnvironmentBuffer = nullptr;
    VORNA_DELETE(m_FalloffTable, kMemGI);
    m_FalloffTable = nullptr;
}

void EnlightenRuntimeManager::FlushUpdateManager()
{
    if (m_UpdateManager != nullptr)
        m_UpdateManager->FlushCommands();
}

void EnlightenRuntimeManager::Reset()
{
    HashSet none;
    SyncSystemSet(none, true);
    SyncProbeSetSet(none, true, ProbeIndex());
    if (m_UpdateManager != nullptr)
    {
        // The update and flush come before the atlases are released below, since the kit writes
        // its outputs into their pixels.
        m_UpdateManager->RunUpdate();
        m_UpdateManager->FlushCommands();
    }
    m_PendingMaterialUpdates.clear();
    m_PendingAlbedoIssues.clear();
    for (auto& [hash, atlas] : m_AtlasTextures)
        ReleaseGIAtlasTextures(atlas);
    m_AtlasTextures.clear();
    m_Lights.Clear();
    m_EnvironmentHash = Hash128();
}

int32_t EnlightenRuntimeManager::GetWorkerCount(int32_t processorCount) const
{
    const LightmapSettings* settings = GetLightmapSettings();
    const int32_t percent = settings != nullptr ? settings->GetRuntimeCPUUsage() : 25;
    // The setting is a percentage of the processors, 25 without settings: 25 percent of 8 gives 2
    // workers, and of 6 gives 1.5, cut to 1. The clamps keep the result between 1 and the
    // processor count, even for a percentage below 0 or above 100.
    float fraction = float(percent) / 100.0f;
    fraction = fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;
    const int32_t n = std::min(int32_t(float(processorCount) * fraction), processorCount);
    return n < 2 ? 1 : n;
}

void EnlightenRuntimeManager::RecreateUpdateManager()
{
    HashSet none;
    // False keeps the loaded data, from which ReregisterFromDataStore registers everything again
    // with the new manager.
    SyncSystemSet(none, false);
    SyncProbeSetSet(none, false, ProbeIndex());
    if (m_UpdateManager != nullptr)
    {
        m_UpdateManager->FlushCommands();
        m_UpdateManager->StopWorker();
        m_UpdateManager->Release();
        m_UpdateManager = nullptr;
    }
    // The new manager has been sent nothing yet. If the record of sent lights and environment
    // stayed, the next comparison would find them unchanged and not send them.
    m_Lights.Clear();
    m_EnvironmentHash = Hash128();
    m_WorkerCount = GetWorkerCount(m_ProcessorCount);
    Enlighten::UpdateManagerProperties properties;
    HLRTThreadGroup* group = HLRTThreadGroup::Create(m_WorkerCount);
    group->Start();
    properties.threadGroup = group;
    properties.linearOutput = IsShaderColorSpaceLinear();
    m_UpdateManager = HLRTManager::Create(properties);
    if (m_UpdateManager == nullptr)
    {
        // With no manager to use the started thread group, it is released here. m_UpdateManager
        // stays null, which makes Update return early.
        group->Release();
        return;
    }
    // Forced, because m_WorkerProperties still holds what the old manager received and would
    // compare equal to unchanged settings.
    SendWorkerProperties(true);
    ProbeIndex probeIndex;
    CollectProbeIndex(GetLightProbes(), probeIndex);
    ReregisterFromDataStore(probeIndex);
}

void EnlightenRuntimeManager::SendWorkerProperties(bool force)
{
    const GISettings* settings = enlightenruntimemanager::CurrentGISettings();
    const float bounce = settings != nullptr ? settings->m_BounceScale : 1.0f;
    const float indirect = settings != nullptr ? settings->m_IndirectOutputScale : 1.0f;
    const float coherence = settings != nullptr ? settings->m_TemporalCoherenceThreshold : 1.0f;
    Enlighten::UpdateManagerWorkerProperties& stored = m_WorkerProperties;
    // The stored copy doubles as the record of the last send, so an unforced call with the same
    // three settings ends here. A non-zero resend or a mode other than 2 also leads to a send.
    if (!force && bounce == stored.bounceScale && indirect == stored.indirectOutputScale &&
        coherence == stored.temporalCoherenceThreshold && stored.resend == 0 && stored.mode == 2)
        return;
    stored.fixedValue = 0.2f;
    stored.resend = 0;
    stored.bounceScale = bounce;
    stored.indirectOutputScale = indirect;
    stored.temporalCoherenceThreshold = coherence;
    stored.mode = 2;
    if (m_UpdateManager == nullptr)
        return;
    m_UpdateManager->SetWorkerProperties(stored);
    m_UpdateManager->SetUpdateCounters(-1);
}

const GIFalloffTable* EnlightenRuntimeManager::GetFalloffTable()
{
    if (m_FalloffTable != nullptr)
        return m_FalloffTable;
    m_FalloffTable = VORNA_NEW(GIFalloffTable, kMemGI)();
    Enlighten::GetDefaultFalloffTable(*m_FalloffTable);
    // Entries 0 to 12 take the engine's own attenuation curve, and the rest of the table keeps the
    // kit's defaults. The curve is given the squared distance, so a distance of 0.5 goes in as
    // 0.25. The table is built on first use and kept until the destructor.
    for (int32_t i = 0; i < 13; ++i)
    {
        const float d = Enlighten::kFalloffDistances[i];
        m_FalloffTable->values[i] = LightAttenuationFalloff(d * d);
    }
    return m_FalloffTable;
}

Hash128 EnlightenRuntimeManager::FindHashForGuid(const Hash128& guid) const
{
    auto found = m_GuidToHash.find(guid);
    // An unknown GUID gives a default hash and no error, so callers test the data they look up
    // with it.
    return found != m_GuidToHash.end() ? found->second : Hash128();
}

void EnlightenRuntimeManager::UploadAndReleaseOutputs()
{
    // 10: the flagged slots, then the probe sets' news.
    bool textureChanged = false;
    for (auto& [hash, atlas] : m_AtlasTextures)
        for (int32_t slot = 0; slot < GIAtlasTextures::kSlotCount; ++slot)
        {
            if (!atlas->TakeDirty(slot))
                continue;
            if (Texture2D* texture = dynamic_cast<Texture2D*>(Object::IDToPointer(atlas->textureIDs[slot])))
                texture->Apply(false, false);
            // Set even when the slot's texture no longer exists, since the dirty flag has been
            // taken either way.
            textureChanged = true;
        }
    bool probesChanged = false;
    for (auto& [guid, probeSet] : m_ProbeSets)
        probesChanged |= probeSet->GetAndClearOutputChanged();
    if (textureChanged)
        ++m_OutputUploadCount;
    // 11: atlases nobody uses any more.
    for (auto it = m_AtlasTextures.begin(); it != m_AtlasTextures.end();)
    {
        GIAtlasTextures* atlas = it->second;
        // Both counts must be zero before the atlas goes. The acquire load keeps the release below
        // from moving ahead of this check.
        if (atlas->GetUserCount() == 0 && std::atomic_ref<int32_t>(atlas->referenceCount).load(std::memory_order_acquire) == 0)
        {
            ReleaseGIAtlasTextures(atlas);
            it = m_AtlasTextures.erase(it);
        }
        else
            ++it;
    }
    // 12.
    if (probesChanged)
        GetEngineCallbackRegistry().lightProbesUpdated.Invoke();
}

void EnlightenRuntimeManager::Update()
{
    const GISettings* settings = enlightenruntimemanager::CurrentGISettings();
    if (settings == nullptr || !settings->m_EnableRealtimeLightmaps || m_UpdateManager == nullptr)
        return;
    // A changed CPU usage setting shows up here as a different worker count, and the manager is
    // rebuilt around a new thread group.
    if (GetWorkerCount(m_ProcessorCount) != m_WorkerCount)
        RecreateUpdateManager();
    // The null test is repeated because the rebuild above can fail. While the kit is busy nothing
    // is consumed, so pending work stays queued for a later frame.
    if (m_UpdateManager == nullptr || m_UpdateManager->IsBusy())
        return;
    UpdatePendingMaterials();
    ApplyDeferredEmissiveColors();
    UpdateEnvironment();
    SyncLights();
    SendWorkerProperties(false);
    IssuePendingAlbedoUpdates();
    // The finished update's outputs go up before the next update starts writing into the same
    // pixels.
    UploadAndReleaseOutputs();
    m_UpdateManager->RunUpdate();
}

void EnlightenRuntimeManager::CollectProbeIndex(const LightProbes* probes, ProbeIndex& out)
{
    out.clear();
    if (probes == nullptr)
        return;
    for (const LightProbes::ProbeSetIndexEntry& entry : probes->m_ProbeSetIndex)
        out[entry.key] = entry.info.firstProbe;
}
