// The precomputed data of one GI system and of one probe set, as the data store holds them, and
// the working buffers of a system's albedo and emission, made on first use.
#pragma once

#include <cstdint>

#include "Runtime/GI/GIDataFiles.h"

namespace Enlighten
{
struct AlbedoBuffer;
struct EmissiveBuffer;
struct DynamicMaterialWorkspace;
}

struct RadiosityData
{
    Enlighten::InputWorkspace* inputWorkspace = nullptr;
    VisibilityData* visibilityData = nullptr;
    Enlighten::RadSystemCore* system = nullptr;
    Enlighten::ClusterAlbedoWorkspaceMaterialData* materialData = nullptr;
    Geo::GeoRGBXTexture* rgbxTexture = nullptr;
    ChartMap* chartMap = nullptr;
    uint8_t* albedoTextureData = nullptr;
    uint8_t* emissiveTextureData = nullptr;
    Enlighten::DynamicMaterialWorkspace* dynamicMaterialWorkspace = nullptr;
    Enlighten::AlbedoBuffer* albedoBuffer = nullptr;
    Enlighten::EmissiveBuffer* emissiveBuffer = nullptr;

    // The member, its working buffers made first when it is missing (null when they cannot be).
    uint8_t* GetAlbedoTextureData();
    uint8_t* GetEmissiveTextureData();
    Enlighten::AlbedoBuffer* GetAlbedoBuffer();
    Enlighten::EmissiveBuffer* GetEmissiveBuffer();
    Enlighten::DynamicMaterialWorkspace* GetDynamicMaterialWorkspace();
    // Half the output size of the system core; false without one.
    bool GetAlbedoTextureSize(int32_t& width, int32_t& height) const;
    // False unless the core, the material data and the input workspace are loaded.
    bool AllocateDynamicBuffers();
    // Everything, in the order it was made from files then created; every member null after.
    void Release();
};

struct ProbeSetData
{
    Enlighten::RadProbeSetCore* probeSet = nullptr;
    ProbeSetPositions* positions = nullptr;

    void Release();
};
