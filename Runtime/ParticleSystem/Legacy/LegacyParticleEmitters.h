// The list of emitters whose objects are active, updated once per frame from the player loop and
// once more after a scene load that replaces the loaded scenes; the module's registration.
#pragma once

#include <cstdint>

#include "Runtime/Core/ListNode.h"

class LegacyParticleEmitters
{
public:
    // Below this frame time nothing updates (a paused game freezes the particles).
    static constexpr float kMinimumDeltaTime = 0.0001f;

    // The sentinel; emitters append themselves at the tail.
    static ListElement& GetList();
    // The frame update with the time manager's delta time.
    static void UpdateAll();
    // Every listed emitter in list order, each reading its next link before it updates.
    static void UpdateAllWithDelta(float dt);
    // The extra update after loads that replace the scenes (single and first loads).
    static void UpdateAfterSceneLoad(int32_t sceneHandle, int32_t loadMode);
    // The module's initialisation: the frame hook and the scene-load update.
    static void InstallFrameHooks();
    static void RemoveFrameHooks();
};

// Adds the module's three callbacks to the engine-module lists once.
void RegisterLegacyParticlesModule();
