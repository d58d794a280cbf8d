// The kit's precomputed data objects and their container. Every object file starts with the u32
// magic 0xAD105174 and the object's u32 version, then its fixed header (the object's GUID in the
// first 16 bytes), then its blocks in order: u16 field A, u16 field B, i32 payload length L and L
// payload bytes. A reader skips the blocks whose bit is not in its mask. All integers are
// little-endian.
//
// Payloads (the kit's own layout; field A holds the block's kind, field B its layout version 1):
// - InputWorkspace, header: GUID. Block 0 (always): u32 n, then n points of 28 bytes: position and
//   normal (three f32 each) and a u32 (the point's cluster). Blocks 1-3 (mask 2, 8, 0x10): reserved.
// - RadSystemCore, header: GUID, i32 output width, i32 output height, u32 point count, 20 bytes
//   zero. Block 0 (always): one u32 per output texel, rows from the bottom: the input point it
//   shows, or 0xFFFFFFFF for none. Blocks 1 (mask 4) and 2 (mask 1): reserved.
// - ClusterAlbedoWorkspaceMaterialData, header: GUID. Block 0: u32 m, then m instance GUIDs.
//   Block 1: u32 n, then per input point its u32 instance index and its u32 albedo texel
//   (x | y << 16) in the system's albedo texture (half the output size).
// - RadProbeSetCore, header: GUID, u32 probe count, 108 bytes zero. Blocks 0-4 (mask 1, 8, 2, 4,
//   0x10): reserved.
// - Visibility data: opaque bytes, checked by FixupVisibilityData.
#pragma once

#include <cstdint>

#include "Platform/GIKit/GeoTypes.h"

namespace Geo
{
class IGeoStream;
}

namespace Enlighten
{
enum : uint32_t
{
    kDataMagic = 0xAD105174u,
    kInputWorkspaceVersion = 16,
    kClusterAlbedoVersion = 12,
    kRadSystemCoreVersion = 37,
    kRadProbeSetCoreVersion = 30,
    kNoPoint = 0xFFFFFFFFu,
};

struct DataBlock
{
    uint16_t fieldA = 0;
    uint16_t fieldB = 0;
    int32_t length = 0;
    // 16-byte aligned, from the kit's allocator; null when not read or empty.
    void* data = nullptr;
};

struct InputWorkspace
{
    uint8_t header[16];
    DataBlock blocks[4];
};
struct ClusterAlbedoWorkspaceMaterialData
{
    uint8_t header[16];
    DataBlock blocks[2];
};
struct RadSystemCore
{
    uint8_t header[48];
    DataBlock blocks[3];
};
struct RadProbeSetCore
{
    uint8_t header[128];
    DataBlock blocks[5];
};

// One input point as block 0 of an input workspace stores it.
struct InputPoint
{
    float position[3];
    float normal[3];
    uint32_t cluster;
};
static_assert(sizeof(InputPoint) == 28, "input points are 28 bytes");

struct MaterialPoint
{
    uint32_t instance;
    uint32_t albedoTexel;
};

// Masks asking for every optional block.
enum : uint32_t
{
    kAllInputWorkspaceBlocks = 2 | 8 | 0x10,
    kAllRadSystemCoreBlocks = 4 | 1,
    kAllProbeSetBlocks = 1 | 8 | 2 | 4 | 0x10,
};

// Null for a damaged stream (with the kit's message where its checks apply).
InputWorkspace* ReadInputWorkspace(Geo::IGeoStream& stream, uint32_t blockMask);
ClusterAlbedoWorkspaceMaterialData* ReadClusterAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream);
RadSystemCore* ReadRadSystemCore(Geo::IGeoStream& stream, uint32_t blockMask);
RadProbeSetCore* ReadRadProbeSetCore(Geo::IGeoStream& stream, uint32_t blockMask);

bool WriteInputWorkspace(Geo::IGeoStream& stream, const InputWorkspace& object);
bool WriteClusterAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream, const ClusterAlbedoWorkspaceMaterialData& object);
bool WriteRadSystemCore(Geo::IGeoStream& stream, const RadSystemCore& object);
bool WriteRadProbeSetCore(Geo::IGeoStream& stream, const RadProbeSetCore& object);

// The payload's memory of a block (freed by the releases below), or false.
bool AllocateBlock(DataBlock& block, uint16_t kind, int32_t length);
// An object's blocks, then the object, through the kit's allocator.
void ReleaseInputWorkspace(InputWorkspace* object);
void ReleaseClusterAlbedoWorkspaceMaterialData(ClusterAlbedoWorkspaceMaterialData* object);
void ReleaseRadSystemCore(RadSystemCore* object);
void ReleaseRadProbeSetCore(RadProbeSetCore* object);
// Empty objects with their GUID (blocks unset), for writers.
InputWorkspace* CreateInputWorkspace(const Geo::GeoGuid& guid);
ClusterAlbedoWorkspaceMaterialData* CreateClusterAlbedoWorkspaceMaterialData(const Geo::GeoGuid& guid);
RadSystemCore* CreateRadSystemCore(const Geo::GeoGuid& guid, int32_t outputWidth, int32_t outputHeight, uint32_t pointCount);
RadProbeSetCore* CreateRadProbeSetCore(const Geo::GeoGuid& guid, uint32_t probeCount);

// Visibility data is kept only when this accepts it.
bool FixupVisibilityData(void* data, uint32_t length);

Geo::GeoGuid GetGuid(const void* object);
// The core's output size shifted right by shift; false without a valid core.
bool GetTextureSize(const RadSystemCore* core, int32_t shift, int32_t& width, int32_t& height);
uint32_t GetRadProbeSetCoreProbeCount(const RadProbeSetCore* core);
// Checked views of the payloads: null (count 0) when a block does not hold what it announces.
const InputPoint* GetInputPoints(const InputWorkspace* workspace, uint32_t& count);
const uint32_t* GetOutputPointIndices(const RadSystemCore* core, uint32_t& count);
const Geo::GeoGuid* GetMaterialInstances(const ClusterAlbedoWorkspaceMaterialData* data, uint32_t& count);
const MaterialPoint* GetMaterialPoints(const ClusterAlbedoWorkspaceMaterialData* data, uint32_t& count);

// Debug: the number of input points, a point's 28 bytes, and its lit colour (three floats) in a
// copied input lighting buffer (three floats per point).
int32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace* workspace);
bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, int32_t index, InputPoint& out);
bool GetInputWorkspaceLitDebugPoint(const InputWorkspace* workspace, const float* inputLighting, int32_t index, float out[3]);
} // namespace Enlighten
