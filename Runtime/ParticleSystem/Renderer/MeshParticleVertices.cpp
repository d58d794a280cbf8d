// The geometry job's half of mesh particles: per particle its matrices and pivot, then the mesh
// copy through one of six writers (texture-sheet mapping or not × no normals, normals, normals
// and tangents), so the vertex loop has no per-vertex tests, and its indices.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleRenderData.h"
#include "Runtime/ParticleSystem/Renderer/MeshParticleSetup.h"
#include "Runtime/ParticleSystem/Renderer/ParticleRenderParams.h"
#include "Runtime/Utilities/Logging.h"

namespace meshparticles
{
// What absent channels read, with a stride of 0.
const float kZeros[4] = {};
const ColorRGBA32 kWhite(255, 255, 255, 255);

struct Channel
{
    const uint8_t* data;
    uint32_t stride;
};

// A float channel of the mesh, or the zeros when absent or not stored as floats.
Channel FloatChannel(const VertexData& vertices, int32_t channel)
{
    const ChannelInfo& info = vertices.GetChannel(channel);
    if (info.dimension == 0 || info.format != kFormatFloat32)
        return Channel{reinterpret_cast<const uint8_t*>(kZeros), 0};
    return Channel{vertices.GetChannelPointer(channel), vertices.GetChannelStride(channel)};
}

struct MeshChannels
{
    Channel position;
    Channel normal;
    Channel color;
    Channel texCoord[4];
    Channel tangent;
    uint8_t texCoordRead[4];

    explicit MeshChannels(const MeshParticleMesh& mesh)
    {
        const VertexData& vertices = mesh.shared->m_VertexData;
        position = FloatChannel(vertices, kVertexChannelPosition);
        normal = FloatChannel(vertices, kVertexChannelNormal);
        tangent = FloatChannel(vertices, kVertexChannelTangent);
        const ChannelInfo& colorInfo = vertices.GetChannel(kVertexChannelColor);
        color = colorInfo.dimension == 4 && colorInfo.format == kFormatUNorm8
                    ? Channel{vertices.GetChannelPointer(kVertexChannelColor), vertices.GetChannelStride(kVertexChannelColor)}
                    : Channel{reinterpret_cast<const uint8_t*>(&kWhite), 0};
        for (int32_t k = 0; k < 4; ++k)
        {
            texCoord[k] = FloatChannel(vertices, kVertexChannelTexCoord0 + k);
            texCoordRead[k] = texCoord[k].stride != 0 ? std::min<uint8_t>(mesh.texCoordDimensions[k], 4) : 0;
        }
    }
};

Vector3f ReadVector3(const Channel& c, uint32_t v)
{
    Vector3f out;
    std::memcpy(&out, c.data + size_t(c.stride) * v, sizeof(out));
    return out;
}

uint8_t MultiplyColor(uint8_t mesh, uint8_t particle)
{
    return uint8_t(((uint32_t(mesh) + 1u) * particle) >> 8);
}

// The sheet frame of one particle: its cell and the blend to the next frame.
struct SheetCell
{
    float column;
    float row;
    float blend;
};

SheetCell ComputeSheetCell(const ParticleRenderParams& params, float uvFrame)
{
    const uint32_t tilesX = params.textureSheetInfo & kParticleSheetTilesMask;
    const float l = params.frameCount * uvFrame;
    const uint32_t j = uint32_t(l);
    if (tilesX == 0)
        return SheetCell{float(j), 0.0f, l - float(j)};
    return SheetCell{float(j % tilesX), float(j / tilesX), l - float(j)};
}

struct ParticleTransform
{
    Matrix4x4f scaled;
    Matrix4x4f unscaled;
    Vector3f pivot;
};

ParticleTransform ComputeParticleTransform(const ParticleRenderParams& params, const ParticleRendererSettings& settings,
                                           const ParticleArrays& p, const ParticleRenderData& data, size_t i)
{
    Quaternionf q;
    if (p.Has3DRotation())
        q = EulerToQuaternion(Vector3f(p.rotation[0][i], p.rotation[1][i], p.rotation[2][i]), kOrderYXZ);
    else
    {
        Vector3f axis(0.0f, 1.0f, 0.0f);
        if (p.HasRotationAxis())
        {
            const Vector3f stored(p.rotationAxis[0][i], p.rotationAxis[1][i], p.rotationAxis[2][i]);
            const float length = Magnitude(stored);
            if (length >= 1e-5f)
                axis = stored / length;
        }
        const float half = 0.5f * p.rotation[2][i];
        const float s = std::sin(half);
        q = Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
    }
    ParticleTransform t;
    t.unscaled.SetTR(Vector3f(p.position[0][i], p.position[1][i], p.position[2][i]), q);
    t.scaled = t.unscaled;
    Vector3f scale(data.sizeX[i], data.sizeY[i], data.sizeZ[i]);
    if (!params.moveWithTransform)
        scale = Scale(scale, params.emitterScale);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            t.scaled.Get(row, column) *= scale[column];
    const Vector3f& pivot = settings.pivot;
    t.pivot = Vector3f(pivot.x * data.sizeX[i], -pivot.z * data.sizeY[i], pivot.y * data.sizeZ[i]);
    return t;
}

template<bool kSheet, uint8_t kMask>
void WriteMeshParticleVertices(const MeshParticleSetup& setup, const MeshParticleMesh& mesh, const MeshChannels& in, size_t i,
                               const ParticleRenderParams& params, const ParticleRenderData& data, const ParticleTransform& t,
                               uint8_t*& out)
{
    constexpr bool kNormals = (kMask & kMeshParticleNormals) != 0;
    constexpr bool kTangents = kMask == kMeshParticleNormalsAndTangents;
    const VertexChannelLayout& layout = setup.layout;
    const ColorRGBA32 particle = data.color[i];
    SheetCell cell{};
    if (kSheet)
        cell = ComputeSheetCell(params, data.uvFrame[i]);
    for (uint32_t v = 0; v < mesh.vertexCount; ++v)
    {
        const Vector3f position = t.scaled.MultiplyPoint3(ReadVector3(in.position, v) + t.pivot);
        std::memcpy(out + layout.channels[kVertexChannelPosition].offset, &position, sizeof(position));
        if (kNormals)
        {
            const Vector3f normal = t.unscaled.MultiplyVector3(ReadVector3(in.normal, v));
            std::memcpy(out + layout.channels[kVertexChannelNormal].offset, &normal, sizeof(normal));
        }
        const uint8_t* c = in.color.data + size_t(in.color.stride) * v;
        const uint8_t colour[4] = {MultiplyColor(c[0], particle.r), MultiplyColor(c[1], particle.g), MultiplyColor(c[2], particle.b),
                                   MultiplyColor(c[3], particle.a)};
        std::memcpy(out + layout.channels[kVertexChannelColor].offset, colour, 4);
        for (uint32_t k = 0; k < setup.texCoordChannelCount; ++k)
        {
            const ChannelInfo& info = layout.channels[kVertexChannelTexCoord0 + k];
            float values[4] = {};
            const float* source = reinterpret_cast<const float*>(in.texCoord[k].data + size_t(in.texCoord[k].stride) * v);
            std::memcpy(values, source, sizeof(float) * in.texCoordRead[k]);
            if (kSheet && (params.textureSheetInfo >> (kParticleSheetChannelShift + k) & 1u) != 0)
            {
                values[0] = params.invTilesX * values[0] + params.invTilesX * cell.column;
                values[1] = params.invTilesY * values[1] + (1.0f - params.invTilesY - params.invTilesY * cell.row);
                values[2] = mesh.texCoordDimensions[k] >= 3 ? cell.blend : 0.0f;
                values[3] = 0.0f;
            }
            std::memcpy(out + info.offset, values, sizeof(float) * info.dimension);
        }
        if (kTangents)
        {
            const float* tangent = reinterpret_cast<const float*>(in.tangent.data + size_t(in.tangent.stride) * v);
            const Vector3f turned = t.unscaled.MultiplyVector3(Vector3f(tangent[0], tangent[1], tangent[2]));
            const float value[4] = {turned.x, turned.y, turned.z, tangent[3]};
            std::memcpy(out + layout.channels[kVertexChannelTangent].offset, value, sizeof(value));
        }
        out += setup.vertexStride;
    }
}

using VertexWriter = void (*)(const MeshParticleSetup&, const MeshParticleMesh&, const MeshChannels&, size_t, const ParticleRenderParams&,
                              const ParticleRenderData&, const ParticleTransform&, uint8_t*&);

VertexWriter ChooseWriter(bool sheet, uint8_t mask)
{
    switch (mask)
    {
    case kMeshParticleNormalsAndTangents:
        return sheet ? &WriteMeshParticleVertices<true, 130> : &WriteMeshParticleVertices<false, 130>;
    case kMeshParticleNormals:
        return sheet ? &WriteMeshParticleVertices<true, 2> : &WriteMeshParticleVertices<false, 2>;
    case 0:
        return sheet ? &WriteMeshParticleVertices<true, 0> : &WriteMeshParticleVertices<false, 0>;
    default:
        return nullptr;
    }
}
} // namespace meshparticles

void WriteMeshParticles(const MeshParticleSetup& setup, const ParticleRenderParams& params, const ParticleRendererSettings& settings,
                        const ParticleArrays& particles, const ParticleRenderData& data, uint8_t* vertices, uint16_t* indices)
{
    using namespace meshparticles;
    if (setup.meshCount == 0 || setup.chunkCount == 0)
        return;
    const bool sheet = params.textureSheetInfo >= (1u << kParticleSheetChannelShift) && data.uvFrame != nullptr;
    const VertexWriter writer = ChooseWriter(sheet, setup.normalTangentMask);
    // The set-up sized the buffer for the particles its chunk table covers.
    const size_t count = std::min<size_t>({particles.GetParticleCount(), data.count, setup.chunks[setup.chunkCount - 1].firstParticle});
    uint32_t base = 0;
    uint32_t chunk = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const MeshParticleMesh& mesh = setup.meshes[setup.ChooseMesh(particles.randomSeed[i])];
        if (base + mesh.vertexCount >= kMeshParticleChunkVertices)
        {
            if (chunk == kMeshParticleMaxChunks - 1)
                break;
            base = 0;
            ++chunk;
        }
        if (writer == nullptr)
        {
            ErrorString("Invalid normalTangentMask");
            vertices += size_t(mesh.vertexCount) * setup.vertexStride;
        }
        else
        {
            const MeshChannels channels(mesh);
            writer(setup, mesh, channels, i, params, data, ComputeParticleTransform(params, settings, particles, data, i), vertices);
        }
        for (uint32_t k = 0; k + 2 < mesh.indexCount; k += 3)
            for (uint32_t corner = 0; corner < 3; ++corner)
                indices[k + corner] = uint16_t(mesh.indices[k + corner] + base);
        indices += mesh.indexCount;
        base += mesh.vertexCount;
    }
}
