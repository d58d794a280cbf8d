/*
 * Runs the listed emitters from two places, the player loop's frame hook and the scene-loaded
 * callback, which both end in UpdateAllWithDelta. The module registration adds the callbacks that
 * install these hooks at initialisation and remove them at clean-up.
 */
#include "Runtime/ParticleSystem/Legacy/LegacyParticleEmitters.h"

#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
void LegacyParticlesBeforeInitialize()
{
}

void LegacyParticlesInitialize()
{
    LegacyParticleEmitters::InstallFrameHooks();
}

// Removing the hooks again lets a later initialisation start from a clean state.
void LegacyParticlesCleanup()
{
    LegacyParticleEmitters::RemoveFrameHooks();
}
}

ListElement& LegacyParticleEmitters::GetList()
{
    static ListElement s_List;
    // A null link marks the sentinel as not yet set up, so the first caller prepares the list,
    // whoever it is.
    if (s_List.prev == nullptr)
        MakeEmptyList(s_List);
    return s_List;
}

void LegacyParticleEmitters::UpdateAll()
{
    UpdateAllWithDelta(LegacyParticleFrameDeltaTime());
}

void LegacyParticleEmitters::UpdateAllWithDelta(float dt)
{
    // Written as a negated comparison so that a NaN delta also returns here.
    if (!(dt >= kMinimumDeltaTime))
        return;
    ListElement& list = GetList();
    for (ListElement* element = list.next; element != &list;)
    {
        // Read before the update, so the walk can go on even if the emitter leaves the list while
        // it updates.
        ListElement* next = element->next;
        static_cast<ListNode<ParticleEmitter>*>(element)->owner->UpdateEmitter(dt);
        element = next;
    }
}

void LegacyParticleEmitters::UpdateAfterSceneLoad(int32_t, int32_t loadMode)
{
    // Other load modes keep the present scenes and get no extra step.
    if (loadMode == kLoadSceneSingle || loadMode == kLoadSceneFirst)
        UpdateAll();
}

void LegacyParticleEmitters::InstallFrameHooks()
{
    GetPlayerLoopHooks().LegacyParticlesUpdate = &LegacyParticleEmitters::UpdateAll;
    CallbackArray<int32_t, int32_t>& sceneLoaded = GetEngineCallbackRegistry().sceneLoaded;
    // Assigning the player-loop hook again is harmless, but a callback array could hold a second
    // entry, hence the check.
    if (!sceneLoaded.IsRegistered(&LegacyParticleEmitters::UpdateAfterSceneLoad))
        sceneLoaded.Register(&LegacyParticleEmitters::UpdateAfterSceneLoad);
}

void LegacyParticleEmitters::RemoveFrameHooks()
{
    GetPlayerLoopHooks().LegacyParticlesUpdate = nullptr;
    GetEngineCallbackRegistry().sceneLoaded.Unregister(&LegacyParticleEmitters::UpdateAfterSceneLoad);
}

void RegisterLegacyParticlesModule()
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // The three callbacks are added together, so finding this one stands for all of them.
    if (registry.moduleCreateInterface.IsRegistered(&LegacyParticlesInitialize))
        return;
    registry.moduleBeforeInitialize.Register(&LegacyParticlesBeforeInitialize);
    registry.moduleCreateInterface.Register(&LegacyParticlesInitialize);
    registry.moduleCleanup.Register(&LegacyParticlesCleanup);
}
