/*
 * Gathers what is needed to draw particles as meshes: the source meshes, a table of vertex chunks
 * and a common vertex layout. Build takes the meshes from the renderer, then walks the particles,
 * choosing a mesh for each by its seed and adding up vertices and indices. It holds a reference to
 * each mesh's shared data and owns the copied strip indices until ReleaseMeshes. Build resets the
 * object without freeing anything, so ReleaseMeshes must come before another Build.
 */
#include "Runtime/ParticleSystem/Renderer/MeshParticleSetup.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/XorShift128.h"
#include "Runtime/Utilities/Logging.h"

namespace meshparticles
{
constexpr uint32_t kChoiceSalt = uint32_t(-1135456673);
constexpr uint32_t kVertexLimit = kMeshParticleMaxChunks * kMeshParticleChunkVertices;

bool Usable(const Mesh* mesh)
{
    return mesh != nullptr && mesh->GetVertexCount() > 0 && mesh->GetVertexData().GetData() != nullptr;
}
} // namespace meshparticles

// Splits 0..1 into equal ranges, one per mesh; the last mesh takes whatever no earlier range
// matched. With three meshes, r = 0.5 lies between 1/3 and 2/3 and picks mesh 1. The result
// depends only on the seed and the mesh count, so asking again for the same particle agrees with
// the totals in the chunk table.
uint32_t MeshParticleSetup::ChooseMesh(uint32_t randomSeed) const
{
    if (meshCount <= 1)
        return 0;
    const float r = ParticleRandom01(randomSeed, meshparticles::kChoiceSalt);
    const float n = float(meshCount);
    for (uint32_t k = 0; k + 1 < meshCount; ++k)
        if (float(k) / n <= r && r <= float(k + 1) / n)
            return k;
    return meshCount - 1u;
}

bool MeshParticleSetup::Build(const ParticleSystemRenderer& renderer, const ParticleArrays& particles)
{
    using namespace meshparticles;
    *this = MeshParticleSetup();
    VertexChannelFormats formats = kDefaultVertexChannelFormats;
    // Stops at the first unusable mesh, so usable ones after a gap are not taken.
    for (int32_t j = 0; j < int32_t(kMeshParticleMaxMeshes) && Usable(renderer.GetCachedMesh(j)); ++j)
    {
        const Mesh& mesh = *renderer.GetCachedMesh(j);
        MeshParticleMesh& record = meshes[meshCount++];
        const dynamic_array<uint16_t>& converted = renderer.GetConvertedIndices(j);
        if (mesh.GetSubMesh(0).topology == kPrimitiveTriangleStrip)
        {
            // Strips are drawn from the renderer's converted indices, copied into job memory that
            // this record owns. Other topologies point straight into the mesh's index buffer,
            // whose size in bytes is halved for 16-bit indices.
            record.indexCount = uint32_t(converted.size());
            if (record.indexCount > 0)
            {
                record.ownedIndices = static_cast<uint16_t*>(VORNA_MALLOC(kMemTempJobAlloc, converted.size() * sizeof(uint16_t)));
                std::memcpy(record.ownedIndices, converted.data(), converted.size() * sizeof(uint16_t));
            }
            record.indices = record.ownedIndices;
        }
        else
        {
            record.indices = reinterpret_cast<const uint16_t*>(mesh.GetIndexBuffer().data());
            record.indexCount = uint32_t(mesh.GetIndexBuffer().size() / 2);
        }
        record.shared = mesh.RetainSharedMeshData();
        record.vertexCount = mesh.GetVertexCount();
        for (int32_t k = 0; k < 4; ++k)
        {
            const uint8_t dimension = mesh.GetVertexData().GetChannel(kVertexChannelTexCoord0 + k).dimension;
            record.texCoordDimensions[k] = dimension;
            if (dimension == 0)
                continue;
            VertexChannelFormat2& format = formats.channels[kVertexChannelTexCoord0 + k];
            // All meshes share one layout, so each channel takes the widest dimension found. The
            // channel count is the highest used channel plus one: a mesh with only channel 2 gives
            // 3.
            format.dimension = std::max(format.dimension, dimension);
            texCoordChannelCount = std::max<uint16_t>(texCoordChannelCount, uint16_t(k + 1));
        }
        largestMesh = std::max(largestMesh, record.vertexCount);
    }
    if (meshCount == 0)
        return false;

    // The chunk table: a chunk ends before the particle that would reach 65535 vertices.
    const size_t count = particles.GetParticleCount();
    // c and s are the vertex and index totals so far, g the vertex total where the current chunk
    // began.
    uint32_t c = 0, s = 0, g = 0;
    bool full = false;
    for (size_t j = 0; j < count && !full; ++j)
    {
        const MeshParticleMesh& mesh = meshes[ChooseMesh(particles.randomSeed[j])];
        const uint32_t next = c + mesh.vertexCount;
        if (next >= g + kMeshParticleChunkVertices)
        {
            // Each entry stores the totals at the chunk's end. With meshes of 1000 vertices,
            // particle 65 would bring the chunk to 66000, so the entry is particle 65 with 65000
            // vertices, and that particle opens the next chunk.
            chunks[chunkCount++] = MeshParticleChunk{uint32_t(j), c, s};
            full = chunkCount == kMeshParticleMaxChunks;
            g = c;
        }
        if (!full)
        {
            s += mesh.indexCount;
            c = next;
        }
    }
    // Closes the chunk still open, even with no particles. A full table has no room for it, and
    // the remaining particles are left out.
    if (chunkCount < kMeshParticleMaxChunks)
        chunks[chunkCount++] = MeshParticleChunk{uint32_t(count), c, s};
    if (full)
    {
        // The estimate assumes the first mesh for every particle, which can come out too low with
        // mixed meshes; the lower bound keeps the reported number above the limit.
        const uint64_t estimate = std::max<uint64_t>(uint64_t(count) * meshes[0].vertexCount, kVertexLimit + 1);
        WarningStringMsg("Mesh particle system has too many vertices - some particles will be ignored (%d exceeds limit of %d)",
                         int32_t(std::min<uint64_t>(estimate, INT32_MAX)), int32_t(kVertexLimit));
    }

    const Mesh& first = *renderer.GetCachedMesh(0);
    // The first mesh alone decides on normals and tangents for all.
    normalTangentMask = first.HasChannel(kVertexChannelTangent) ? uint8_t(kMeshParticleNormalsAndTangents)
                        : first.HasChannel(kVertexChannelNormal) ? uint8_t(kMeshParticleNormals)
                                                                  : uint8_t(0);
    // The shift sets one bit per texture coordinate channel from bit 3 up: two channels give 32 -
    // 8 = 24, none gives 0. Bits 0 and 2 are always set.
    channelMask = normalTangentMask | ((8u << texCoordChannelCount) - 8u) | 5u;
    vertexStride = uint16_t(VertexData::BuildChannelsFromMask(channelMask, formats, layout));
    MeshVertexFormatManager* manager = GetMeshVertexFormatManager();
    // The lookup needs the layout just filled in. Without a manager the format stays null and
    // Build still succeeds.
    format = manager != nullptr ? manager->GetVertexFormat(layout) : nullptr;
    return true;
}

// Clearing the pointers makes a second call harmless. A strip mesh's indices pointed into the
// freed copy and must not be read afterwards.
void MeshParticleSetup::ReleaseMeshes()
{
    for (uint32_t j = 0; j < meshCount; ++j)
    {
        if (meshes[j].shared != nullptr)
            meshes[j].shared->Release(kMemVertexData);
        meshes[j].shared = nullptr;
        if (meshes[j].ownedIndices != nullptr)
            VORNA_FREE(kMemTempJobAlloc, meshes[j].ownedIndices);
        meshes[j].ownedIndices = nullptr;
    }
}
