// The engine's side of the GI kit's update manager and systems: the manager makes its systems
// AtlasedSystems, which flag their atlas's output textures for upload when the kit has written new
// output into them, and give back their uses of the atlas when they go.
#pragma once

#include "Platform/GIKit/EnlightenUpdateManager.h"

struct GIAtlasTextures;

class AtlasedSystem : public Enlighten::CpuSystem
{
public:
    AtlasedSystem(const Enlighten::InputWorkspace* workspace, int32_t flags) : Enlighten::CpuSystem(workspace, flags) {}
    ~AtlasedSystem() override;
    // The first solution space's waiting output to the textures, then slots 0 and 1 flagged.
    void UpdateOutput() override;

    // Set when the GI manager places the system in an atlas; not owned.
    GIAtlasTextures* atlas = nullptr;
};

class HLRTManager : public Enlighten::MultithreadCpuUpdateManager
{
public:
    // Through the kit's allocator.
    static HLRTManager* Create(const Enlighten::UpdateManagerProperties& properties);
    explicit HLRTManager(const Enlighten::UpdateManagerProperties& properties) : Enlighten::MultithreadCpuUpdateManager(properties, nullptr) {}
    void Release() override;
    ~HLRTManager() override = default;
    bool RunUpdate() override { return Enlighten::MultithreadCpuUpdateManager::RunUpdate(); }
    Enlighten::CpuSystem* CreateSystem(const Enlighten::InputWorkspace* workspace, const void* visibility) override;
};
