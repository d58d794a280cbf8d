// One geometry job of one particle renderer for one camera: the record the device fills with
// its output pointers, the parameters, render data and settings the job owns, and the shared
// particles and render-time modules it holds one reference to. Billboards are written here; the
// record without particles writes the shared quad index list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/ParticleSystem/ParticleRenderData.h"
#include "Runtime/ParticleSystem/ParticleSharedModules.h"
#include "Runtime/ParticleSystem/Renderer/MeshParticleSetup.h"
#include "Runtime/ParticleSystem/Renderer/ParticleRenderParams.h"

// 52 bytes: position, normal, colour, texture coordinates 0, tangent (next frame's u and v,
// frame blend, z rotation).
struct ParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float u;
    float v;
    float nextU;
    float nextV;
    float blend;
    float rotation;
};
static_assert(sizeof(ParticleVertex) == 52, "particle vertices are 52 bytes");

enum : uint32_t
{
    // Position, normal, colour, texture coordinates 0 and tangent.
    kParticleVertexChannelMask = 143,
    kParticleVertexStride = 52,
    kParticleBytesPerBillboard = 4 * kParticleVertexStride,
    // 16-bit indices: one draw record covers at most this many quads.
    kParticleMaxQuadsPerDraw = 16384,
};

struct alignas(16) ParticleGeometryJob
{
    GeometryJobData output;
    ParticleRenderParams params;
    // Its mesh count is 0 for billboards.
    MeshParticleSetup meshSetup;
    ParticleRenderData renderData;
    ParticleRendererSettings settings;
    // Null for the quad-index job.
    ParticleSharedModules shared;

    // A record from the temporary-job label with its output cleared; the caller adds the
    // reference to shared it stores.
    static ParticleGeometryJob* Create();
    // The job function: parameters, render modules and billboards or mesh copies (or the quad
    // indices), then the clean-up: the meshes' data and the reference on the shared data are
    // dropped (the last frees the particles and modules), the render data and the record freed.
    static void Execute(void* record);

    // The job half of the parameters: camera matrices and velocity, render modules into the
    // render data, sheet layout, quad axes, normals and whether every particle turns alike.
    void PrepareParams();
};

// Writes 4 × the render data's count vertices from out on; particles that died since the job was
// made leave degenerate quads.
void GenerateParticleBillboards(const ParticleRenderParams& params, const ParticleRendererSettings& settings,
                                const ParticleArrays& particles, const ParticleRenderData& data, ParticleVertex* out);
// Six 16-bit indices per quad q: 4q, 4q+1, 4q+2, 4q, 4q+2, 4q+3.
void WriteParticleQuadIndices(uint16_t* out, uint32_t quadCount);
