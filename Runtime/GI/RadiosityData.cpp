/*
 * Creates a system's material workspace, albedo and emissive buffers and texture bytes when first
 * needed, and frees them with the loaded data they depend on. The getters share one path: a null
 * member triggers AllocateDynamicBuffers, which tries to make whatever is missing. The system,
 * material data and input workspace must be in place before that can succeed.
 */
#include "Runtime/GI/RadiosityData.h"

#include <cstring>

#include "Platform/GIKit/EnlightenData.h"
#include "Platform/GIKit/EnlightenMaterials.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoRGBXTexture.h"

namespace radiositydata
{
// The member is read again after allocating, so a failed allocation comes back as null and the
// next call tries again.
template<class T>
T* MadeOnDemand(RadiosityData& data, T* RadiosityData::*member)
{
    if (data.*member == nullptr)
        data.AllocateDynamicBuffers();
    return data.*member;
}

// A size of 0 gives null without asking the allocator. Blocks are aligned to 16 bytes.
void* AlignedBlock(uint32_t size, const char* tag)
{
    return size != 0 ? GEO_ALIGNED_MALLOC(size, 16, tag) : nullptr;
}
} // namespace radiositydata

uint8_t* RadiosityData::GetAlbedoTextureData()
{
    return radiositydata::MadeOnDemand(*this, &RadiosityData::albedoTextureData);
}

uint8_t* RadiosityData::GetEmissiveTextureData()
{
    return radiositydata::MadeOnDemand(*this, &RadiosityData::emissiveTextureData);
}

Enlighten::AlbedoBuffer* RadiosityData::GetAlbedoBuffer()
{
    return radiositydata::MadeOnDemand(*this, &RadiosityData::albedoBuffer);
}

Enlighten::EmissiveBuffer* RadiosityData::GetEmissiveBuffer()
{
    return radiositydata::MadeOnDemand(*this, &RadiosityData::emissiveBuffer);
}

Enlighten::DynamicMaterialWorkspace* RadiosityData::GetDynamicMaterialWorkspace()
{
    return radiositydata::MadeOnDemand(*this, &RadiosityData::dynamicMaterialWorkspace);
}

bool RadiosityData::GetAlbedoTextureSize(int32_t& width, int32_t& height) const
{
    return system != nullptr && Enlighten::GetTextureSize(system, 1, width, height);
}

// The workspace and the two buffers are kept if they exist, but both texture blocks are replaced
// on each call that gets past the first check. Texture pointers fetched earlier are then stale,
// even when another getter caused the call.
bool RadiosityData::AllocateDynamicBuffers()
{
    using namespace radiositydata;
    if (system == nullptr || materialData == nullptr || inputWorkspace == nullptr)
        return false;
    if (dynamicMaterialWorkspace == nullptr)
        dynamicMaterialWorkspace = Enlighten::CreateDynamicMaterialWorkspace(
            materialData, AlignedBlock(Enlighten::CalcDynamicMaterialWorkspaceSize(materialData), "dynamicMaterialWorkspace"));
    if (albedoBuffer == nullptr)
        albedoBuffer = Enlighten::CreateAlbedoBuffer(inputWorkspace, AlignedBlock(Enlighten::CalcAlbedoBufferSize(inputWorkspace), "albedoBuffer"));
    if (emissiveBuffer == nullptr)
        emissiveBuffer =
            Enlighten::CreateEmissiveBuffer(inputWorkspace, AlignedBlock(Enlighten::CalcEmissiveBufferSize(inputWorkspace), "emissiveBuffer"));
    int32_t width = 0, height = 0;
    GEO_ALIGNED_FREE(albedoTextureData, "albedoTextureData");
    GEO_ALIGNED_FREE(emissiveTextureData, "emissiveTextureData");
    albedoTextureData = emissiveTextureData = nullptr;
    // Four bytes per texel: a 32 x 16 texture takes 2048 bytes in each block. An unknown or zero
    // size leaves both pointers null.
    if (GetAlbedoTextureSize(width, height) && width > 0 && height > 0)
    {
        const size_t bytes = size_t(width) * size_t(height) * 4;
        albedoTextureData = static_cast<uint8_t*>(GEO_ALIGNED_MALLOC(bytes, 16, "albedoTextureData"));
        emissiveTextureData = static_cast<uint8_t*>(GEO_ALIGNED_MALLOC(bytes, 16, "emissiveTextureData"));
        if (albedoTextureData != nullptr)
            std::memset(albedoTextureData, 0, bytes);
        if (emissiveTextureData != nullptr)
            std::memset(emissiveTextureData, 0, bytes);
    }
    // False can mean partial success: the pieces that were made stay in place for the next attempt
    // or for Release.
    return dynamicMaterialWorkspace != nullptr && albedoBuffer != nullptr && emissiveBuffer != nullptr && albedoTextureData != nullptr &&
           emissiveTextureData != nullptr;
}

// The workspace and buffers are freed as the aligned blocks they were created in. Resetting the
// whole struct at the end drops the freed pointers.
void RadiosityData::Release()
{
    Enlighten::ReleaseInputWorkspace(inputWorkspace);
    DestroyVisibilityData(visibilityData);
    Enlighten::ReleaseRadSystemCore(system);
    Enlighten::ReleaseClusterAlbedoWorkspaceMaterialData(materialData);
    GEO_DELETE(rgbxTexture, "GeoRGBXTexture");
    DestroyChartMap(chartMap);
    GEO_ALIGNED_FREE(dynamicMaterialWorkspace, "dynamicMaterialWorkspace");
    GEO_ALIGNED_FREE(albedoBuffer, "albedoBuffer");
    GEO_ALIGNED_FREE(emissiveBuffer, "emissiveBuffer");
    GEO_ALIGNED_FREE(albedoTextureData, "albedoTextureData");
    GEO_ALIGNED_FREE(emissiveTextureData, "emissiveTextureData");
    *this = RadiosityData();
}

// Frees the probe set and its positions, then resets the struct in the same way.
void ProbeSetData::Release()
{
    Enlighten::ReleaseRadProbeSetCore(probeSet);
    DestroyProbeSetPositions(positions);
    *this = ProbeSetData();
}
