// Billboard vertices of each render mode for 10,000 particles, against a plain loop writing
// the same 52-byte vertices for the same particles (checked byte for byte; it once wrote the
// corners of a fixed square ignoring the mode, rotation, world transform and size clamp).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/Renderer/ParticleGeometryJob.h"
#include "Runtime/ParticleSystem/XorShift128.h"

namespace
{
constexpr size_t kBillboardParticles = 10000;

// The corner positions of every mode written plainly, one loop per mode: the particle moved to
// world space, its sizes through the screen-size clamp; camera-facing quads turned about the
// view axis, stretched ones from the head along the camera-space velocity, flat ones turned in
// the plane of the two axes; then flat normals, colour, unit texture corners and rotation.
inline Vector3f PlainScaled(const Vector3f& s, const Vector3f& v)
{
    // The y component takes the scale's z and the z component takes its y: with scale (1, 2, 3),
    // the vector (1, 1, 1) becomes (1, 3, 2).
    return Vector3f(v.x * s.x, v.y * s.z, v.z * s.y);
}

inline float PlainClamp(const ParticleRenderParams& params, const Vector3f& p, float m)
{
    const float d = params.depthRow[0] * p.x + params.depthRow[1] * p.y + params.depthRow[2] * p.z + params.depthRow[3];
    const float minW = params.minSizeSlope * d + params.minSizeOffset;
    const float maxW = params.maxSizeSlope * d + params.maxSizeOffset;
    // A negative minimum gives a half size of zero, which collapses the quad, whereas a negative
    // maximum is simply ignored by the test below.
    float half = minW >= 0.0f ? std::max(m, minW) * 0.5f : 0.0f;
    if (maxW >= 0.0f && maxW * 0.5f < half)
        half = maxW * 0.5f;
    // A particle of zero size returns 0 here, which avoids dividing by it.
    return m > 0.0f ? half / m : 0.0f;
}

inline Vector3f PlainUnit(const Vector3f& v)
{
    const float length = Magnitude(v);
    // A zero vector stays zero, so a stretched particle without a direction yields no NaN.
    return length > 0.0f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

void PlainBillboards(const ParticleRenderParams& params, const ParticleRendererSettings& settings, const ParticleArrays& particles,
                     const ParticleRenderData& data, ParticleVertex* out)
{
    // The smaller count is used so that neither the particle arrays nor the render data are read
    // past their end.
    const size_t count = std::min(particles.GetParticleCount(), data.count);
    const Vector3f& p = settings.pivot;
    const Matrix4x4f& view = params.cameraToWorld;
    // The first three columns of the camera's matrix are its axes in world space. They are the
    // same for every particle, so they are scaled once before the loop.
    const Vector3f right = PlainScaled(params.emitterScale, Vector3f(view.Get(0, 0), view.Get(1, 0), view.Get(2, 0)));
    const Vector3f up = PlainScaled(params.emitterScale, Vector3f(view.Get(0, 1), view.Get(1, 1), view.Get(2, 1)));
    const Vector3f forward = PlainScaled(params.emitterScale, Vector3f(view.Get(0, 2), view.Get(1, 2), view.Get(2, 2)));
    const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float vs[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f sim(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
        const Vector3f pw = params.simulationToWorld.MultiplyPoint3(sim);
        const float sx = data.sizeX[i];
        const float sy = data.sizeY[i];
        // One factor taken from the larger side serves both, which keeps the quad's proportions
        // when the clamp acts. The position goes in before the world transform, so the depth row
        // must work on simulation-space points.
        const float f = PlainClamp(params, sim, std::max(sx, sy));
        const float theta = particles.rotation[2][i];
        ParticleVertex* q = out + 4 * i;
        Vector3f bend(0.0f, 0.0f, 0.0f);
        if (settings.renderMode == kParticleRenderBillboard)
        {
            const float c = std::cos(theta), s = std::sin(theta);
            // A quarter turn takes right to minus up, and up to right.
            const Vector3f b0 = right * c - up * s;
            const Vector3f b1 = right * s + up * c;
            const Vector3f depth = forward * (sx * p.z);
            // The pivot counts in particle sizes and shifts all four corners alike. With no pivot,
            // size 0.2 and factor 0.5, the corners lie 0.1 either side of the centre, in the order
            // of the texture corners above: top left, top right, bottom right, bottom left.
            q[0].position = pw + b0 * (sx * (p.x - f)) + b1 * (sy * (p.y + f)) + depth;
            q[1].position = pw + b0 * (sx * (p.x + f)) + b1 * (sy * (p.y + f)) + depth;
            q[2].position = pw + b0 * (sx * (p.x + f)) + b1 * (sy * (p.y - f)) + depth;
            q[3].position = pw + b0 * (sx * (p.x - f)) + b1 * (sy * (p.y - f)) + depth;
        }
        else if (settings.renderMode == kParticleRenderStretched)
        {
            const Vector3f velocity(particles.velocity[0][i] + particles.animatedVelocity[0][i],
                                    particles.velocity[1][i] + particles.animatedVelocity[1][i],
                                    particles.velocity[2][i] + particles.animatedVelocity[2][i]);
            const Vector3f v = params.simulationToCamera.MultiplyVector3(velocity) - params.cameraVelocity * settings.cameraVelocityScale;
            // A nearly still particle gets 0 here instead of a huge reciprocal, which drops the
            // part of its length that depends on size.
            const float inv = SqrMagnitude(v) > 1e-5f ? 1.0f / Magnitude(v) : 0.0f;
            Vector3f head = params.worldToCamera.MultiplyPoint3(pw) + v * (inv * sy * p.y);
            // The tail trails by velocityScale times the velocity plus lengthScale times the size.
            // At speed 2, with scales 0.1 and 2 and size 0.2, that is 0.2 + 0.4 = 0.6.
            Vector3f tail = head - v * (settings.velocityScale + settings.lengthScale * sy * inv);
            // In camera space the eye is at the origin, so the cross product of head and tail is
            // perpendicular to both sight lines; dropping z keeps the width in the view plane. If
            // head and tail coincide the result is zero and the quad has no width.
            const Vector3f direction = PlainUnit(Vector3f(head.z * tail.y - head.y * tail.z, head.x * tail.z - head.z * tail.x, 0.0f));
            head = head + direction * (sx * p.x);
            tail = tail + direction * (sx * p.x);
            const Vector3f side = PlainScaled(params.emitterScale, view.MultiplyVector3(direction * (sx * f)));
            const Vector3f headWorld = view.MultiplyPoint3(head);
            const Vector3f tailWorld = view.MultiplyPoint3(tail);
            q[0].position = headWorld + side;
            q[1].position = tailWorld + side;
            q[2].position = tailWorld - side;
            q[3].position = headWorld - side;
            bend = PlainUnit(side) * params.normalBend;
        }
        else
        {
            const float hx = sx * f, hy = sy * f;
            Vector3f corner[4];
            // An unpivoted square needs one sine and cosine: its corners lie on a circle, a
            // quarter turn apart, beginning 45 degrees on from the particle's angle, and the last
            // two are the negated first two.
            if (SqrMagnitude(p) <= 1e-5f && hx == hy)
            {
                const float c = std::cos(theta + 0.7853981f), s = std::sin(theta + 0.7853981f);
                corner[0] = params.axisRight * (hy * c) + params.axisUp * (hx * s);
                corner[1] = params.axisUp * (hy * c) - params.axisRight * (hx * s);
                corner[2] = -corner[0];
                corner[3] = -corner[1];
            }
            else
            {
                // The factor is the cosine of 45 degrees, so a corner is hx from the centre, as in
                // the square case: 0.1 puts it at 0.0707 along each axis.
                const float ex = 0.70710677f * hx, ey = 0.70710677f * hy;
                const float c = std::cos(theta), s = std::sin(theta);
                const float xs[4] = {ex, -ex, -ex, ex};
                const float ys[4] = {ey, ey, -ey, -ey};
                for (int k = 0; k < 4; ++k)
                    corner[k] = params.axisRight * (xs[k] * c - ys[k] * s + p.x * sx) + params.axisUp * (xs[k] * s + ys[k] * c + p.y * sy);
            }
            // The corners are built from camera-space axes, so they are turned into world space
            // before the emitter's scale is applied.
            for (int k = 0; k < 4; ++k)
                q[k].position = pw + PlainScaled(params.emitterScale, view.MultiplyVector3(corner[k]));
        }
        for (int k = 0; k < 4; ++k)
        {
            // Only stretched quads set a bend: the two corners on the plus side lean one way and
            // the other two the opposite way, which rounds the lighting. Elsewhere all four
            // normals equal the base.
            q[k].normal = k < 2 ? bend + params.normalBase : params.normalBase - bend;
            q[k].color = data.color[i];
            q[k].u = q[k].nextU = us[k];
            q[k].v = q[k].nextV = vs[k];
            q[k].blend = 0.0f;
            q[k].rotation = theta;
        }
    }
}

void BM_GenerateBillboards(benchmark::State& state)
{
    ParticleArrays particles;
    particles.Reserve(kBillboardParticles);
    particles.Resize(kBillboardParticles);
    XorShift128 random(5);
    for (size_t i = 0; i < kBillboardParticles; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            particles.position[axis][i] = random.NextFraction() * 10.0f;
            particles.velocity[axis][i] = random.NextFraction();
            particles.animatedVelocity[axis][i] = 0.0f;
        }
        // This moves z from the 0 to 10 range to between -20 and -10.
        particles.position[2][i] -= 20.0f;
        particles.rotation[2][i] = random.NextFraction();
        particles.size[0][i] = 0.2f;
        particles.color[i] = ColorRGBA32(255, 200, 100, 255);
    }
    ParticleRenderData data;
    data.Allocate(kBillboardParticles, false, false);
    for (size_t i = 0; i < kBillboardParticles; ++i)
    {
        data.color[i] = particles.color[i];
        data.sizeX[i] = particles.size[0][i];
    }
    ParticleRenderParams params;
    // The maximum is made so large that it does not shrink any particle in this scene.
    params.maxSizeOffset = 1e30f;
    params.normalBase = Vector3f(0.0f, 0.0f, 1.0f);
    // Of all the modes, the flat ones alone read these two axes.
    params.axisRight = Vector3f(-1.0f, 0.0f, 0.0f);
    params.axisUp = Vector3f(0.0f, 0.0f, 1.0f);
    ParticleRendererSettings settings;
    settings.renderMode = uint16_t(state.range(0));
    std::vector<ParticleVertex> out(4 * kBillboardParticles);
    auto measured = [&] {
        GenerateParticleBillboards(params, settings, particles, data, out.data());
        benchmark::DoNotOptimize(out.data());
    };
    auto baseline = [&] {
        PlainBillboards(params, settings, particles, data, out.data());
        benchmark::DoNotOptimize(out.data());
    };
    // The check needs a second buffer, because the timed lambdas both write to the same one and
    // would overwrite each other's result.
    std::vector<ParticleVertex> plain(out.size());
    GenerateParticleBillboards(params, settings, particles, data, out.data());
    PlainBillboards(params, settings, particles, data, plain.data());
    if (std::memcmp(out.data(), plain.data(), out.size() * sizeof(ParticleVertex)) != 0)
        state.SkipWithError("the plain billboards differ");
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBillboardParticles));
    ReportSpeedup(state, measured, baseline, 50);
    data.Free();
}
// Modes that are neither camera-facing nor stretched share the flat branch of the plain loop.
BENCHMARK(BM_GenerateBillboards)->DenseRange(0, 3)->ArgName("mode");
}
