// Meshes for the mesh-particle tests and the job's writer run on the CPU into plain buffers.
#pragma once

#include <cstring>
#include <vector>

#include "Runtime/Core/Object.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/ParticleRenderData.h"
#include "Runtime/ParticleSystem/Renderer/MeshParticleSetup.h"
#include "Runtime/ParticleSystem/Renderer/ParticleRenderParams.h"

namespace meshparticletest
{
// A mesh of one sub-mesh; empty colours or uvs leave the channel out.
inline Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<int32_t>& indices, int32_t topology = 0,
                      const std::vector<ColorRGBA32>& colors = {}, const std::vector<float>& uv = {})
{
    Mesh& mesh = *static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    if (!colors.empty())
        mesh.SetColors32(colors.data(), uint32_t(colors.size()));
    // Two floats per vertex: uv must hold twice as many values as there are positions, which is
    // not checked here.
    if (!uv.empty())
        mesh.SetUVs(0, uv.data(), 2, uint32_t(positions.size()));
    mesh.SetSubMeshCount(1);
    mesh.SetTrianglesChecked(indices.data(), uint32_t(indices.size()), 0, topology, true);
    return mesh;
}

// The eight corners of an axis-aligned cube of edge 1 about the origin, as twelve triangles.
inline Mesh& MakeCube()
{
    std::vector<Vector3f> corners;
    // The bits of c choose the signs of x, y and z in turn, so corner 5 is (0.5, -0.5, 0.5).
    for (int c = 0; c < 8; ++c)
        corners.push_back(Vector3f((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f));
    const std::vector<int32_t> faces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return MakeMesh(corners, faces);
}

// The written bytes of all copies, one after another. Stride and offsets are not stored here, so
// the readers need the same setup the bytes were written with.
struct MeshParticleOutput
{
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;

    // v counts through all copies, not within one: with a mesh of 3 vertices, the second copy
    // starts at v 3.
    Vector3f Position(const MeshParticleSetup& setup, size_t v) const
    {
        Vector3f p;
        std::memcpy(&p, vertices.data() + v * setup.vertexStride + setup.layout.channels[kVertexChannelPosition].offset, sizeof(p));
        return p;
    }
    // Copies raw bytes without conversion, so T and N must match how the channel is stored, such
    // as four uint8_t for a colour.
    template<class T, size_t N>
    void Read(const MeshParticleSetup& setup, size_t v, int32_t channel, T (&out)[N]) const
    {
        std::memcpy(out, vertices.data() + v * setup.vertexStride + setup.layout.channels[channel].offset, sizeof(out));
    }
};

// The setup must be built already, because both buffers take their sizes from it.
inline MeshParticleOutput WriteOnCpu(const MeshParticleSetup& setup, const ParticleRenderParams& params, const ParticleRendererSettings& settings,
                                     const ParticleArrays& particles, const ParticleRenderData& data)
{
    MeshParticleOutput out;
    // The buffers start with a pattern other than zero, so an element the writer skips does not
    // pass for a written zero.
    out.vertices.assign(size_t(setup.GetTotalVertices()) * setup.vertexStride, 0xCD);
    out.indices.assign(setup.GetTotalIndices(), 0xCDCD);
    WriteMeshParticles(setup, params, settings, particles, data, out.vertices.data(), out.indices.data());
    return out;
}
} // namespace meshparticletest
