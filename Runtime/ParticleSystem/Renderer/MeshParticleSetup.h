// Mesh particles: one copy of one of up to four meshes per particle, written by the geometry job
// into the camera's mesh chunk with 16-bit indices. The set-up (made on the main thread) picks
// the usable meshes, holds their data for the job, lays out the vertex format and cuts the
// vertices into at most eight chunks of under 65535 vertices each.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/VertexInputBindings.h"

class ParticleArrays;
class ParticleSystemRenderer;
class SharedMeshData;
class VertexFormat;
struct ParticleRenderData;
struct ParticleRenderParams;
struct ParticleRendererSettings;

struct MeshParticleMesh
{
    // Texture channels 0..3: the mesh's own dimension, 0 when absent.
    uint8_t texCoordDimensions[4] = {};
    uint32_t indexCount = 0;
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    // Retained by Build, released by the job.
    SharedMeshData* shared = nullptr;
    // A strip's triangle list copied for the job (the renderer's own list may change meanwhile);
    // freed by the job.
    uint16_t* ownedIndices = nullptr;
};

// Cumulative counts at the end of a chunk; the chunk holds the particles before firstParticle.
struct MeshParticleChunk
{
    uint32_t firstParticle = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

enum : uint32_t
{
    kMeshParticleMaxMeshes = 4,
    kMeshParticleMaxChunks = 8,
    // A chunk stays below this many vertices, so index 0xFFFF is never written.
    kMeshParticleChunkVertices = 65535,
    kMeshParticleNormals = 2,
    kMeshParticleNormalsAndTangents = 130,
};

struct MeshParticleSetup
{
    uint16_t meshCount = 0;
    uint16_t vertexStride = 0;
    uint16_t texCoordChannelCount = 0;
    uint16_t chunkCount = 0;
    uint32_t largestMesh = 0;
    uint8_t normalTangentMask = 0;
    uint32_t channelMask = 0;
    VertexChannelLayout layout = {};
    // The interned format of the layout (null before graphics start).
    VertexFormat* format = nullptr;
    MeshParticleChunk chunks[kMeshParticleMaxChunks];
    MeshParticleMesh meshes[kMeshParticleMaxMeshes];

    // Main thread. Retains the meshes' data; false (and a mesh count of 0) without a usable
    // mesh. Warns when the particles need more vertices than eight chunks hold.
    bool Build(const ParticleSystemRenderer& renderer, const ParticleArrays& particles);
    // The job's end: drops the references and copies Build took.
    void ReleaseMeshes();
    uint32_t GetTotalVertices() const { return chunkCount > 0 ? chunks[chunkCount - 1].vertexCount : 0; }
    uint32_t GetTotalIndices() const { return chunkCount > 0 ? chunks[chunkCount - 1].indexCount : 0; }
    // The mesh a particle of this seed draws; stable for its whole life.
    uint32_t ChooseMesh(uint32_t randomSeed) const;
};

// The job's writer: every particle that fits the chunk table, its vertices from vertices on in
// the set-up's format and its indices (offset by its chunk's base) from indices on.
void WriteMeshParticles(const MeshParticleSetup& setup, const ParticleRenderParams& params, const ParticleRendererSettings& settings,
                        const ParticleArrays& particles, const ParticleRenderData& data, uint8_t* vertices, uint16_t* indices);
