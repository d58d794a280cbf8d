// Albedo and emission of a system's input points. The host renders them into two small images
// (RGBA8, the system's albedo texture size): the albedo image as plain colour, the emissive one as
// RGBM (colour = rgb x a x 8). The kit samples them at each point's albedo texel into the
// albedo buffer (RGBA8 per point) and the emissive buffer (linear RGB per point in 16-bit fixed
// point up to a maximum). Instances marked dynamic in a material workspace take the emissive
// colour set for them instead of the image's.
#pragma once

#include <cstdint>

#include "Platform/GIKit/GeoTypes.h"

namespace Enlighten
{
struct InputWorkspace;
struct ClusterAlbedoWorkspaceMaterialData;

struct AlbedoBuffer
{
    uint32_t pointCount;
    uint32_t reserved[3];
    uint8_t* Texels() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* Texels() const { return reinterpret_cast<const uint8_t*>(this + 1); }
};

struct EmissiveBuffer
{
    uint32_t pointCount;
    float maximum;
    uint32_t reserved[2];
    uint16_t* Values() { return reinterpret_cast<uint16_t*>(this + 1); }
    const uint16_t* Values() const { return reinterpret_cast<const uint16_t*>(this + 1); }
};

struct DynamicMaterialInstance
{
    uint32_t dynamic;
    float colour[4];
};

struct DynamicMaterialWorkspace
{
    uint32_t instanceCount;
    uint32_t reserved[3];
    DynamicMaterialInstance* Instances() { return reinterpret_cast<DynamicMaterialInstance*>(this + 1); }
    const DynamicMaterialInstance* Instances() const { return reinterpret_cast<const DynamicMaterialInstance*>(this + 1); }
};

// RGBA8 texels, rows from the bottom.
struct ImageDescriptor
{
    const uint8_t* texels;
    int32_t width;
    int32_t height;
    int32_t rowBytes;
};

// Sizes in bytes (0 for data that is not usable); creation places the object at the start of the
// given 16-byte aligned memory of that size.
uint32_t CalcDynamicMaterialWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* materialData);
DynamicMaterialWorkspace* CreateDynamicMaterialWorkspace(const ClusterAlbedoWorkspaceMaterialData* materialData, void* memory);
uint32_t CalcAlbedoBufferSize(const InputWorkspace* workspace);
AlbedoBuffer* CreateAlbedoBuffer(const InputWorkspace* workspace, void* memory);
uint32_t CalcEmissiveBufferSize(const InputWorkspace* workspace);
EmissiveBuffer* CreateEmissiveBuffer(const InputWorkspace* workspace, void* memory);
uint32_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* materialData);

// The instances matching (all-ones matches every mesh and material of the instance) become
// dynamic, or take the colour; false when none matches.
bool InitialiseMaterialEmissiveAsDynamic(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                                         const Geo::GeoGuid& instance, const Geo::GeoGuid& mesh, const Geo::GeoGuid& material,
                                         void* lookupWorkspace);
bool SetMaterialEmissiveColour(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                               const Geo::GeoGuid& instance, const Geo::GeoGuid& mesh, const Geo::GeoGuid& material, void* lookupWorkspace,
                               const float linearColour[4]);

bool InitialiseAlbedoBufferFromTexture(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                                       const ImageDescriptor& image, int32_t samplesPerTexel, AlbedoBuffer* buffer);
bool InitialiseEmissiveBufferFromTexture(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                                         const ImageDescriptor& image, int32_t samplesPerTexel, EmissiveBuffer* buffer,
                                         float fixedPointMaximum);
// The dynamic instances' current values into the buffers.
bool UpdateAlbedoBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData, AlbedoBuffer* buffer);
bool UpdateEmissiveBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                          EmissiveBuffer* buffer);

// A point's emission in linear RGB; zero out of range.
void GetPointEmission(const EmissiveBuffer* buffer, uint32_t point, float out[3]);
// A point's albedo (0..1 per channel); zero out of range.
void GetPointAlbedo(const AlbedoBuffer* buffer, uint32_t point, float out[3]);
} // namespace Enlighten
