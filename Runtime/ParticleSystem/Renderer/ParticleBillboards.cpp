// Camera-facing quads for render modes 0 to 3, four vertices per particle written straight into
// the job's range of the dynamic buffer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/Renderer/ParticleGeometryJob.h"

namespace particlebillboards
{
struct SheetRect
{
    float left, right, bottom, top;
};

constexpr SheetRect kUnitRect = {0.0f, 1.0f, 0.0f, 1.0f};

// Frame j of the sheet; row 0 is the top row. Not wrapped: the frame after the last lies below.
SheetRect FrameRect(const ParticleRenderParams& params, uint32_t j)
{
    const uint32_t tilesX = params.textureSheetInfo & kParticleSheetTilesMask;
    const uint32_t column = tilesX != 0 ? j % tilesX : j;
    const uint32_t row = tilesX != 0 ? j / tilesX : 0;
    SheetRect rect;
    rect.left = float(column) * params.invTilesX;
    rect.right = rect.left + params.invTilesX;
    rect.bottom = 1.0f - params.invTilesY - float(row) * params.invTilesY;
    rect.top = rect.bottom + params.invTilesY;
    return rect;
}

[[gnu::always_inline]] inline Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// The columns of a 3×3 basis.
struct Basis
{
    Vector3f c[3];
};

[[gnu::always_inline]] inline Vector3f ApplyBasis(const Basis& b, const Vector3f& v)
{
    return b.c[0] * v.x + b.c[1] * v.y + b.c[2] * v.z;
}

// diag(s.x, s.z, s.y) × v: the second axis is scaled by the z component.
[[gnu::always_inline]] inline Vector3f ScaleByEmitter(const Vector3f& s, const Vector3f& v)
{
    return Vector3f(v.x * s.x, v.y * s.z, v.z * s.y);
}

// R of particle i: the rotation by −θ about z, or the Euler rotation of the negated angles.
Basis ParticleRotation(const ParticleArrays& particles, size_t i)
{
    Basis r;
    if (particles.Has3DRotation())
    {
        Matrix3x3f m;
        EulerToMatrix(Vector3f(-particles.rotation[0][i], -particles.rotation[1][i], -particles.rotation[2][i]), m);
        for (int k = 0; k < 3; ++k)
            r.c[k] = m.GetColumn(k);
        return r;
    }
    const float theta = particles.rotation[2][i];
    const float c = std::cos(theta), s = std::sin(theta);
    r.c[0] = Vector3f(c, -s, 0.0f);
    r.c[1] = Vector3f(s, c, 0.0f);
    r.c[2] = Vector3f(0.0f, 0.0f, 1.0f);
    return r;
}

// B = S × A × R.
Basis BillboardBasis(const ParticleRenderParams& params, const Basis& alignment, const Basis& rotation)
{
    Basis b;
    for (int k = 0; k < 3; ++k)
        b.c[k] = ScaleByEmitter(params.emitterScale, ApplyBasis(alignment, rotation.c[k]));
    return b;
}

Basis AlignmentBasis(const ParticleRenderParams& params, int32_t alignment)
{
    Basis a;
    const Matrix4x4f* source = alignment == kParticleAlignView ? &params.cameraToWorld
                               : alignment == kParticleAlignLocal ? &params.emitterRotation
                                                                  : nullptr;
    for (int k = 0; k < 3; ++k)
    {
        a.c[k] = Vector3f(0.0f, 0.0f, 0.0f);
        if (source == nullptr)
            (&a.c[k].x)[k] = 1.0f;
        else
            a.c[k] = Vector3f(source->Get(0, k), source->Get(1, k), source->Get(2, k));
    }
    return a;
}

// The half-size factor of the screen-size clamp: the half sizes are size × f. Both sizes 0 give
// 0 (a degenerate quad at the particle).
[[gnu::always_inline]] inline float ClampFactor(const ParticleRenderParams& params, const Vector3f& p, float m)
{
    const float d = params.depthRow[0] * p.x + params.depthRow[1] * p.y + params.depthRow[2] * p.z + params.depthRow[3];
    const float minW = params.minSizeSlope * d + params.minSizeOffset;
    const float maxW = params.maxSizeSlope * d + params.maxSizeOffset;
    float half = minW >= 0.0f ? std::max(m, minW) * 0.5f : 0.0f;
    if (maxW >= 0.0f && maxW * 0.5f < half)
        half = maxW * 0.5f;
    return m > 0.0f ? half / m : 0.0f;
}

// Colour, texture corners, blend, rotation and (unless the caller writes its own) normals of the
// four vertices; positions set.
template<bool kNormals = true>
[[gnu::always_inline]] inline void FinishQuad(const ParticleRenderParams& params, const ParticleArrays& particles, const ParticleRenderData& data, size_t i,
                const Vector3f& center, ParticleVertex* q)
{
    SheetRect current = kUnitRect;
    SheetRect next = kUnitRect;
    float blend = 0.0f;
    if (params.textureSheetInfo >= (1u << kParticleSheetChannelShift) && data.uvFrame != nullptr)
    {
        const float fr = data.uvFrame[i] * params.frameCount;
        const uint32_t k = uint32_t(fr);
        blend = fr - float(k);
        if ((params.textureSheetInfo & kParticleSheetChannel0) != 0)
            current = FrameRect(params, k);
        if ((params.textureSheetInfo & kParticleSheetChannel1) != 0)
            next = FrameRect(params, k + 1);
    }
    const float u[4] = {current.left, current.right, current.right, current.left};
    const float v[4] = {current.top, current.top, current.bottom, current.bottom};
    const float nu[4] = {next.left, next.right, next.right, next.left};
    const float nv[4] = {next.top, next.top, next.bottom, next.bottom};
    if (kNormals)
    {
        // Flat normals (a normal direction of 1 bends by cos 90°, 0 within rounding) skip the
        // corner directions.
        const bool flat = params.normalBend == 0.0f;
        const Vector3f n0 = flat ? Vector3f(0.0f, 0.0f, 0.0f) : NormalizeOrZero(q[0].position - center) * params.normalBend;
        const Vector3f n1 = flat ? Vector3f(0.0f, 0.0f, 0.0f) : NormalizeOrZero(q[1].position - center) * params.normalBend;
        q[0].normal = n0 + params.normalBase;
        q[1].normal = n1 + params.normalBase;
        q[2].normal = params.normalBase - n0;
        q[3].normal = params.normalBase - n1;
    }
    const ColorRGBA32 color = data.color[i];
    const float rotation = particles.rotation[2][i];
    for (int k = 0; k < 4; ++k)
    {
        q[k].color = color;
        q[k].u = u[k];
        q[k].v = v[k];
        q[k].nextU = nu[k];
        q[k].nextV = nv[k];
        q[k].blend = blend;
        q[k].rotation = rotation;
    }
}

// The particles the render data was made for: never more than the job's room.
size_t DrawnCount(const ParticleArrays& particles, const ParticleRenderData& data)
{
    return std::min(particles.GetParticleCount(), data.count);
}

[[gnu::always_inline]] inline Vector3f ParticlePosition(const ParticleArrays& particles, size_t i)
{
    return Vector3f(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
}

// What every writer reads of particle i first: its world position, its sizes and the half-size
// factor of the screen-size clamp.
struct ParticleReads
{
    Vector3f world;
    float sizeX;
    float sizeY;
    float clamp;
};

[[gnu::always_inline]] inline ParticleReads ReadParticle(const ParticleRenderParams& params, const ParticleArrays& particles,
                                                         const ParticleRenderData& data, size_t i)
{
    const Vector3f sim = ParticlePosition(particles, i);
    const Vector3f world = params.simulationToWorld.MultiplyPoint3(sim);
    const float sx = data.sizeX[i];
    const float sy = data.sizeY[i];
    return ParticleReads{world, sx, sy, ClampFactor(params, sim, std::max(sx, sy))};
}

void WriteBillboards(const ParticleRenderParams& params, const ParticleRendererSettings& settings, const ParticleArrays& particles,
                     const ParticleRenderData& data, ParticleVertex* out)
{
    const size_t count = DrawnCount(particles, data);
    const Basis alignment = AlignmentBasis(params, settings.renderAlignment);
    const Vector3f& p = settings.pivot;
    Basis uniform = {};
    if (params.uniformRotation && count > 0)
        uniform = BillboardBasis(params, alignment, ParticleRotation(particles, 0));
    // Per-particle z rotations turn the scaled alignment axes: B = (S × A) × R.
    Basis scaledAlignment;
    for (int k = 0; k < 3; ++k)
        scaledAlignment.c[k] = ScaleByEmitter(params.emitterScale, alignment.c[k]);
    const bool turnAboutZ = !params.uniformRotation && !particles.Has3DRotation();
    for (size_t i = 0; i < count; ++i)
    {
        const auto [pw, sx, sy, f] = ReadParticle(params, particles, data, i);
        Basis b;
        if (turnAboutZ)
        {
            const float theta = particles.rotation[2][i];
            const float c = std::cos(theta), s = std::sin(theta);
            b.c[0] = scaledAlignment.c[0] * c - scaledAlignment.c[1] * s;
            b.c[1] = scaledAlignment.c[0] * s + scaledAlignment.c[1] * c;
            b.c[2] = scaledAlignment.c[2];
        }
        else
            b = params.uniformRotation ? uniform : BillboardBasis(params, alignment, ParticleRotation(particles, i));
        const Vector3f depth = b.c[2] * (sx * p.z);
        ParticleVertex* q = out + 4 * i;
        q[0].position = pw + b.c[0] * (sx * (p.x - f)) + b.c[1] * (sy * (p.y + f)) + depth;
        q[1].position = pw + b.c[0] * (sx * (p.x + f)) + b.c[1] * (sy * (p.y + f)) + depth;
        q[2].position = pw + b.c[0] * (sx * (p.x + f)) + b.c[1] * (sy * (p.y - f)) + depth;
        q[3].position = pw + b.c[0] * (sx * (p.x - f)) + b.c[1] * (sy * (p.y - f)) + depth;
        FinishQuad(params, particles, data, i, pw, q);
    }
}

// The camera-space side vector taken to world space: S × (upper 3×3 of cameraToWorld).
[[gnu::always_inline]] inline Vector3f CameraVectorToWorld(const ParticleRenderParams& params, const Vector3f& v)
{
    return ScaleByEmitter(params.emitterScale, params.cameraToWorld.MultiplyVector3(v));
}

void WriteStretched(const ParticleRenderParams& params, const ParticleRendererSettings& settings, const ParticleArrays& particles,
                    const ParticleRenderData& data, ParticleVertex* out)
{
    const size_t count = DrawnCount(particles, data);
    const Vector3f& p = settings.pivot;
    for (size_t i = 0; i < count; ++i)
    {
        const auto [pw, sx, sy, f] = ReadParticle(params, particles, data, i);
        const float hx = sx * f;
        const Vector3f velocity(particles.velocity[0][i] + particles.animatedVelocity[0][i],
                                particles.velocity[1][i] + particles.animatedVelocity[1][i],
                                particles.velocity[2][i] + particles.animatedVelocity[2][i]);
        const Vector3f v = params.simulationToCamera.MultiplyVector3(velocity) - params.cameraVelocity * settings.cameraVelocityScale;
        const float inv = SqrMagnitude(v) > 1e-5f ? 1.0f / Magnitude(v) : 0.0f;
        Vector3f head = params.worldToCamera.MultiplyPoint3(pw) + v * (inv * sy * p.y);
        Vector3f tail = head - v * (settings.velocityScale + settings.lengthScale * sy * inv);
        // Pivots along the side move by its direction, measured in particle sizes.
        const Vector3f direction = NormalizeOrZero(Vector3f(head.z * tail.y - head.y * tail.z, head.x * tail.z - head.z * tail.x, 0.0f));
        head = head + direction * (sx * p.x);
        tail = tail + direction * (sx * p.x);
        const Vector3f side = CameraVectorToWorld(params, direction * hx);
        const Vector3f headWorld = params.cameraToWorld.MultiplyPoint3(head);
        const Vector3f tailWorld = params.cameraToWorld.MultiplyPoint3(tail);
        ParticleVertex* q = out + 4 * i;
        q[0].position = headWorld + side;
        q[1].position = tailWorld + side;
        q[2].position = tailWorld - side;
        q[3].position = headWorld - side;
        FinishQuad<false>(params, particles, data, i, pw, q);
        // Both normals of a side share the side's direction.
        const Vector3f bend = NormalizeOrZero(side) * params.normalBend;
        q[0].normal = q[1].normal = bend + params.normalBase;
        q[2].normal = q[3].normal = params.normalBase - bend;
    }
}

void WriteFlat(const ParticleRenderParams& params, const ParticleRendererSettings& settings, const ParticleArrays& particles,
               const ParticleRenderData& data, ParticleVertex* out)
{
    const size_t count = DrawnCount(particles, data);
    const Vector3f& p = settings.pivot;
    const bool plainSquare = SqrMagnitude(p) <= 1e-5f;
    for (size_t i = 0; i < count; ++i)
    {
        const auto [pw, sx, sy, f] = ReadParticle(params, particles, data, i);
        const float hx = sx * f, hy = sy * f;
        const float theta = particles.rotation[2][i];
        Vector3f corner[4];
        if (plainSquare && hx == hy)
        {
            // The square of half-diagonal h turned by θ.
            const float phi = theta + 0.7853981f;
            const float c = std::cos(phi), s = std::sin(phi);
            corner[0] = params.axisRight * (hy * c) + params.axisUp * (hx * s);
            corner[1] = params.axisUp * (hy * c) - params.axisRight * (hx * s);
            corner[2] = -corner[0];
            corner[3] = -corner[1];
        }
        else
        {
            // The rectangle of half extents 0.70710677 × (hx, hy) turned by θ, moved by the pivot.
            const float ex = 0.70710677f * hx, ey = 0.70710677f * hy;
            const float c = std::cos(theta), s = std::sin(theta);
            const float xs[4] = {ex, -ex, -ex, ex};
            const float ys[4] = {ey, ey, -ey, -ey};
            for (int k = 0; k < 4; ++k)
            {
                const float x = xs[k] * c - ys[k] * s + p.x * sx;
                const float y = xs[k] * s + ys[k] * c + p.y * sy;
                corner[k] = params.axisRight * x + params.axisUp * y;
            }
        }
        ParticleVertex* q = out + 4 * i;
        for (int k = 0; k < 4; ++k)
            q[k].position = pw + CameraVectorToWorld(params, corner[k]);
        FinishQuad(params, particles, data, i, pw, q);
    }
}
} // namespace particlebillboards

void GenerateParticleBillboards(const ParticleRenderParams& params, const ParticleRendererSettings& settings,
                                const ParticleArrays& particles, const ParticleRenderData& data, ParticleVertex* out)
{
    // Room the particles no longer fill (they died meanwhile) holds degenerate quads.
    const size_t drawn = particlebillboards::DrawnCount(particles, data);
    if (drawn < data.count)
        std::memset(static_cast<void*>(out + 4 * drawn), 0, (data.count - drawn) * 4 * sizeof(ParticleVertex));
    switch (settings.renderMode)
    {
        case kParticleRenderBillboard:
            particlebillboards::WriteBillboards(params, settings, particles, data, out);
            break;
        case kParticleRenderStretched:
            particlebillboards::WriteStretched(params, settings, particles, data, out);
            break;
        case kParticleRenderHorizontal:
        case kParticleRenderVertical:
            particlebillboards::WriteFlat(params, settings, particles, data, out);
            break;
        default:
            // Unknown modes draw nothing: their reserved room holds degenerate quads.
            std::memset(static_cast<void*>(out), 0, drawn * 4 * sizeof(ParticleVertex));
            break;
    }
}

void WriteParticleQuadIndices(uint16_t* out, uint32_t quadCount)
{
    for (uint32_t q = 0; q < quadCount; ++q)
    {
        const uint16_t base = uint16_t(4 * q);
        out[6 * q + 0] = base;
        out[6 * q + 1] = uint16_t(base + 1);
        out[6 * q + 2] = uint16_t(base + 2);
        out[6 * q + 3] = base;
        out[6 * q + 4] = uint16_t(base + 2);
        out[6 * q + 5] = uint16_t(base + 3);
    }
}
