/*
 * Passes finished solver output on to the atlas: the manager creates the systems, and a system's
 * update transfers waiting output before it marks the two textures dirty.
 */
#include "Runtime/GI/HLRTManager.h"

#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/GI/GIAtlasTextures.h"

AtlasedSystem::~AtlasedSystem()
{
    // One use per output texture.
    if (atlas != nullptr)
    {
        atlas->RemoveUser();
        atlas->RemoveUser();
    }
}

void AtlasedSystem::UpdateOutput()
{
    Enlighten::ISystemSolutionSpace* space = GetSolutionSpaceCount() > 0 ? GetSolutionSpaces()[0] : nullptr;
    // Without a space or waiting output the textures stay unflagged, so this system causes no
    // needless upload.
    if (space == nullptr || !space->IsOutputWaiting())
        return;
    space->TransferOutput();
    if (atlas != nullptr)
    {
        atlas->SetDirty(0);
        atlas->SetDirty(1);
    }
}

HLRTManager* HLRTManager::Create(const Enlighten::UpdateManagerProperties& properties)
{
    return GEO_NEW(HLRTManager, "HLRTManager", properties);
}

void HLRTManager::Release()
{
    GEO_DELETE(this, "HLRTManager");
}

Enlighten::CpuSystem* HLRTManager::CreateSystem(const Enlighten::InputWorkspace* workspace, const void*)
{
    return GEO_NEW(AtlasedSystem, "AtlasedSystem", workspace, 0);
}
