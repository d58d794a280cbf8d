// The legacy particles' frame update of 8 emitters × 16250 particles (emission off, the animator
// ageing, colouring and moving every particle) against a plain loop doing the animator's whole
// step on the same records (checked equal after one step; it once only aged and moved them:
// no colour, random force, damping, rotation axis, growth, bounds or spin), and the quads of 16250 particles per mode against a plain loop building the same
// vertices (checked byte for byte; it once copied the finished vertex bytes): camera-facing,
// sorted far to near, stretched ahead on screen or behind along the motion, lying flat or
// standing upright, each corner placed, sized by the size limit, coloured and given its UVs.
// Counter: "speedup" (baseline time / measured time).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleEmitters.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticlesClassRegistrations.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
// Both benchmarks run the engine's routine and a plain rewrite once on equal input, compare the
// results by their bytes, and only then time them, so a speedup is reported against a baseline
// known to do the same work. FillLegacyBenchParticles supplies the same records to each side.
// PlainLegacyAnimator copies the animator's settings and random state before the first update,
// which is what lets the two updates agree. PlainParticleQuads reads one render data block and
// writes four vertices per particle into a buffer the caller has already sized.
constexpr int kLegacyBenchEmitters = 8;
constexpr size_t kLegacyBenchParticles = ParticleEmitter::kMaxParticles;
constexpr float kLegacyBenchDelta = 1.0f / 60.0f;

void BringUpLegacyBench()
{
    // The function-local static runs the lambda on the first call only. Google Benchmark may call
    // a benchmark function several times while it picks an iteration count, so the classes must
    // not be registered again on each call.
    static const bool s_Ready = [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeLegacyParticlesClassRegistrations();
        StartRegisteredClassesForTests();
        return true;
    }();
    (void)s_Ready;
}

// Long-lived particles spread along x, moving up.
void FillLegacyBenchParticles(dynamic_array<EmittedParticle>& particles)
{
    // The fill value sets the fields not assigned below. The later check compares whole records by
    // their bytes, so those fields must start equal on both sides too.
    particles.resize(kLegacyBenchParticles, EmittedParticle{});
    for (size_t i = 0; i < particles.size(); ++i)
    {
        EmittedParticle& p = particles[i];
        // Positions follow from the index alone, so every fill gives the same data. Particle 205
        // gets x = 5 and z = -12, and all z values lie between -10 and -16.
        p.position = Vector3f(static_cast<float>(i % 100), 0.0f, -10.0f - static_cast<float>(i % 7));
        p.velocity = Vector3f(0.0f, 1.0f, 0.1f);
        p.size = 0.5f;
        // The energy is so large against a step of 1/60 that no particle dies during a run, so
        // each pass handles the full count. Energy equal to startEnergy also puts the colour
        // fraction at its upper end.
        p.energy = p.startEnergy = 1e6f;
        p.color = 0xFFFFFFFFu;
    }
}

// The animator's step done plainly over one emitter's particles: ageing and swap-removing the
// dead, the colour blended between the two keys around the life fraction, three random numbers
// for the random force, damping, force, the rotation axis's cross product, moving, growing,
// the bounds and the spin, with the animator's settings read once.
struct PlainLegacyAnimator
{
    // The generator is taken by reference but stored by value, so the plain step draws from its
    // own copy and does not advance the animator's. Construct this before the animator's first
    // update, or the two random sequences start at different points.
    PlainLegacyAnimator(const ParticleAnimator& animator, const XorShift128& random)
        : random(random), animateColor(animator.m_DoesAnimateColor), axis(animator.m_WorldRotationAxis + animator.m_LocalRotationAxis),
          force(animator.m_Force), rndForce(animator.m_RndForce), damping(animator.m_Damping), sizeGrow(animator.m_SizeGrow)
    {
        // The keys are stored in reverse because energy counts down. A new particle has a life
        // fraction near 4 and so blends towards keys[4], which comes from the start of the
        // animator's list when there are five keys.
        for (int32_t i = 0; i < ParticleAnimator::kColorKeyCount; ++i)
            keys[i] = animator.m_ColorAnimation[ParticleAnimator::kColorKeyCount - 1 - i].GetUInt32();
    }

    void Step(dynamic_array<EmittedParticle>& particles, float dt)
    {
        const float ax = axis.x * dt, ay = axis.y * dt, az = axis.z * dt;
        // Damping and growth are rates per second, and the power turns them into factors for this
        // step. A damping of 0.5 gives about 0.9885 at 1/60 s, which multiplies back to 0.5 over
        // 60 steps.
        const float damp = std::pow(damping, dt);
        const float grow = std::pow(1.0f + sizeGrow, dt);
        float minX = INFINITY, minY = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxY = -INFINITY, maxZ = -INFINITY;
        size_t count = particles.size();
        EmittedParticle* all = particles.data();
        // The index moves on only at the end of a surviving particle's step. After a removal the
        // same slot holds a particle that has not been stepped yet, so it must be visited again.
        for (size_t i = 0; i < count;)
        {
            EmittedParticle& p = all[i];
            p.energy -= dt;
            // Written as a negated test so that a NaN energy also counts as dead. The last live
            // particle fills the slot, and a dead particle leaves before it draws random numbers.
            if (!(p.energy > 0.0f))
            {
                p = all[--count];
                continue;
            }
            if (animateColor)
            {
                const float fraction = p.energy * 4.0f / p.startEnergy;
                // Clamping just below 4 keeps k at 3 or less, so keys[k + 1] reads no further than
                // keys[4]. With energy 0.6 of a startEnergy of 1 the fraction is 2.4, giving k = 2
                // and a weight w of 102 out of 255.
                const float c = fraction > 0.0f ? std::min(fraction, 4.0f - 1e-5f) : 0.0f;
                const int32_t k = static_cast<int32_t>(c);
                const uint32_t w = static_cast<uint32_t>(static_cast<int32_t>((c - static_cast<float>(k)) * 255.0f + 0.5f));
                const uint32_t a = keys[k], b = keys[k + 1];
                // Two colour channels are blended in one multiplication, and the mask drops what
                // spills between them. Going from 0 to 255 with w = 102 gives 26010 >> 8 = 101.
                // Negative differences work through unsigned wraparound.
                const uint32_t low = ((a & 0x00FF00FFu) + ((w * ((b & 0x00FF00FFu) - (a & 0x00FF00FFu))) >> 8)) & 0x00FF00FFu;
                // The other two channels are shifted down before the multiplication, so the
                // product lands back in their own bytes and needs no shift afterwards.
                const uint32_t high = ((a & 0xFF00FF00u) + w * (((b >> 8) & 0x00FF00FFu) - ((a & 0xFF00FF00u) >> 8))) & 0xFF00FF00u;
                p.color = low | high;
            }
            // The three draws are separate statements so that their order is fixed as x, y, z.
            // They happen even when the random force is zero, because skipping them would shift
            // the sequence for the particles that follow.
            const float rx = random.NextFraction();
            const float ry = random.NextFraction();
            const float rz = random.NextFraction();
            const float vx = p.velocity.x * damp + force.x * dt + rndForce.x * dt * (1.0f - 2.0f * rx);
            const float vy = p.velocity.y * damp + force.y * dt + rndForce.y * dt * (1.0f - 2.0f * ry);
            const float vz = p.velocity.z * damp + force.z * dt + rndForce.z * dt * (1.0f - 2.0f * rz);
            // The cross product of the rotation axis and the velocity is added to the velocity. It
            // reads the locals vx, vy and vz, so no component sees another one already turned. The
            // move below then uses this new velocity.
            p.velocity = Vector3f(vx + (ay * vz - az * vy), vy + (az * vx - ax * vz), vz + (ax * vy - ay * vx));
            p.position.x += p.velocity.x * dt;
            p.position.y += p.velocity.y * dt;
            p.position.z += p.velocity.z * dt;
            p.size *= grow;
            minX = std::min(minX, p.position.x), minY = std::min(minY, p.position.y), minZ = std::min(minZ, p.position.z);
            maxX = std::max(maxX, p.position.x), maxY = std::max(maxY, p.position.y), maxZ = std::max(maxZ, p.position.z);
            p.rotation += p.angularVelocity * dt;
            ++i;
        }
        // Survivors have been packed to the front, so shrinking to count drops only the dead. If
        // none survive, the bounds stay inverted, with the minimum at +INFINITY and the maximum at
        // -INFINITY.
        particles.resize_uninitialized(count);
        boundsMin = Vector3f(minX, minY, minZ);
        boundsMax = Vector3f(maxX, maxY, maxZ);
    }

    XorShift128 random;
    bool animateColor;
    Vector3f axis, force, rndForce;
    float damping, sizeGrow;
    uint32_t keys[ParticleAnimator::kColorKeyCount];
    Vector3f boundsMin, boundsMax;
};

void BM_LegacyUpdateAll(benchmark::State& state)
{
    BringUpLegacyBench();
    std::vector<GameObject*> objects;
    for (int e = 0; e < kLegacyBenchEmitters; ++e)
    {
        GameObject* gameObject = CreateGameObject("legacy bench");
        AddComponentByClassID(*gameObject, ParticleAnimator::kClassID);
        auto* emitter = static_cast<EllipsoidParticleEmitter*>(AddComponentByClassID(*gameObject, EllipsoidParticleEmitter::kClassID));
        emitter->m_Emit = false;
        FillLegacyBenchParticles(emitter->GetParticles());
        objects.push_back(gameObject);
    }
    std::vector<dynamic_array<EmittedParticle>> plain;
    for (int e = 0; e < kLegacyBenchEmitters; ++e)
    {
        plain.emplace_back(kMemParticles);
        FillLegacyBenchParticles(plain.back());
    }
    // One animator's settings serve for all eight emitters, since every object is created the same
    // way and none has its animator changed. The settings are read here once, not on each step.
    const ParticleAnimator& animator = *objects.front()->QueryComponent<ParticleAnimator>();
    PlainLegacyAnimator plainAnimator(animator, LegacyAnimatorRandom());
    auto measured = [] { LegacyParticleEmitters::UpdateAllWithDelta(kLegacyBenchDelta); };
    auto baseline = [&plain, &plainAnimator] {
        // The emitters share one generator, so each continues the random sequence where the one
        // before it stopped. Stepping them in another order would hand out different numbers.
        for (dynamic_array<EmittedParticle>& particles : plain)
            plainAnimator.Step(particles, kLegacyBenchDelta);
        benchmark::DoNotOptimize(plain.data());
    };
    // Both start from the same particles and the same random state: one step of each must agree.
    measured();
    baseline();
    for (int e = 0; e < kLegacyBenchEmitters; ++e)
    {
        const dynamic_array<EmittedParticle>& ours = objects[e]->QueryComponent<EllipsoidParticleEmitter>()->GetParticles();
        // Sizes are compared first because the byte count for memcmp comes from only one of the
        // arrays. After a mismatch the timing loop does not run, but the objects are still
        // destroyed below.
        if (ours.size() != plain[e].size() || std::memcmp(ours.data(), plain[e].data(), ours.size() * sizeof(EmittedParticle)) != 0)
        {
            state.SkipWithError("the plain animator's step differs");
            break;
        }
    }
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
    for (GameObject* gameObject : objects)
        DestroyObjectHighLevel(gameObject);
}
BENCHMARK(BM_LegacyUpdateAll)->Unit(benchmark::kMillisecond);

// The quads of every mode, plainly: one loop per mode over the particles.
void PlainParticleQuads(LegacyParticleVertex* out, const LegacyParticleRenderData& data, std::vector<EmittedParticle>& sorted)
{
    const Matrix4x4f toWorld = data.worldSpace ? Matrix4x4f() : data.localToWorld;
    Matrix4x4f cameraToWorld;
    data.worldToCamera.Invert(cameraToWorld);
    // This combined matrix takes a particle's own position straight to view space. Depth sorting
    // and both stretched modes work there, and cameraToWorld brings their corners back.
    Matrix4x4f toView = data.worldToCamera;
    toView.Multiply(toWorld);
    const Vector3f right = cameraToWorld.GetAxisX(), up = cameraToWorld.GetAxisY(), normal = cameraToWorld.GetAxisZ();
    const Matrix4x4f& w = data.worldToCamera;
    // Depth is negative in front of the camera, so a negative slope gives a limit that grows with
    // distance. With slope -0.25, base 0, depth -10 and size 0.5 the limit is 2.5, so the size
    // stays and the half size is 0.25.
    const auto halfSize = [&](float depth, float size) { return std::min(data.sizeLimitSlope * depth + data.sizeLimitBase, size) * 0.5f; };
    const auto write = [&](LegacyParticleVertex* v, const Vector3f corners[4], uint32_t color) {
        const Vector2f uvs[4] = {Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 0.0f)};
        for (int i = 0; i < 4; ++i)
            v[i] = {corners[i], normal, color, uvs[i]};
    };
    const int32_t count = data.particleCount;
    const EmittedParticle* particles = data.particles;
    if (data.quadMode == kParticleQuadFaceCameraSorted)
    {
        std::vector<std::pair<float, int32_t>> depths(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            depths[size_t(i)] = {toView.MultiplyPoint3(particles[i].position).z, i};
        // Ascending view z puts the farthest particle first, for example -16 before -10. Only
        // depth and index pairs are sorted, and the records are then copied once into their final
        // order, leaving the source array untouched.
        std::sort(depths.begin(), depths.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        sorted.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            sorted[size_t(i)] = particles[depths[size_t(i)].second];
        particles = sorted.data();
    }
    Vector3f axisA = toWorld.GetAxisX(), axisB = toWorld.GetAxisZ();
    if (data.quadMode == kParticleQuadStandUpright)
    {
        const Vector3f facing = toWorld.MultiplyVector3(RotateVectorByQuat(data.cameraRotation, Vector3f(0.0f, 0.0f, 1.0f)));
        axisB = toWorld.GetAxisY();
        const Vector3f side = Cross(axisB, facing);
        // When the camera looks along the upright axis the cross product vanishes. A zero side
        // axis avoids dividing by zero, and the quad then collapses to a line.
        axisA = Magnitude(side) > 1e-5f ? side / Magnitude(side) : Vector3f(0.0f, 0.0f, 0.0f);
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const EmittedParticle& p = particles[i];
        LegacyParticleVertex* v = out + 4 * i;
        if (data.quadMode == kParticleQuadStretchAheadOnScreen || data.quadMode == kParticleQuadStretchBehind)
        {
            const Vector3f motion = p.velocity - data.cameraVelocity * data.cameraVelocityScale;
            const float squared = SqrMagnitude(motion);
            // The factor is per unit of motion, so the stretch length comes to velocityScale *
            // speed + size * lengthScale. With a size of 0.5, a lengthScale of 2 and no
            // velocityScale that is 1 at whatever speed. Nearly still particles get no stretch.
            const float l = squared > 1e-5f ? data.velocityScale + p.size * data.lengthScale / std::sqrt(squared) : 0.0f;
            const Vector3f head = toView.MultiplyPoint3(p.position);
            Vector3f end;
            float sx, sy;
            if (data.quadMode == kParticleQuadStretchAheadOnScreen)
            {
                end = toView.MultiplyPoint3(p.position + motion * l);
                float dx = end.x - head.x, dy = end.y - head.y, length = std::sqrt(dx * dx + dy * dy);
                // A particle moving straight along the view has almost no length on screen, so a
                // fixed direction stands in for it and the division below stays valid.
                if (dx * dx + dy * dy < 1e-5f)
                {
                    dx = 1.0f;
                    dy = 0.0f;
                    length = 1.0f;
                }
                const float h = halfSize(end.z, p.size);
                // The side offset is the screen direction turned by a right angle and scaled to
                // the half size. For dx = 3, dy = 4 and h = 0.25 it is (-0.2, 0.15).
                sx = -dy * h / length;
                sy = dx * h / length;
            }
            else
            {
                end = toView.MultiplyPoint3(p.position - motion * l);
                const Vector3f d = head - end;
                // These are the x and y of the cross product of the head position and the trail.
                // In view space the camera is at the origin, so the side is perpendicular to both
                // the line of sight and the trail. If it has no length it stays zero.
                sx = head.y * d.z - head.z * d.y;
                sy = head.z * d.x - head.x * d.z;
                const float length = std::sqrt(sx * sx + sy * sy);
                const float h = halfSize(end.z, p.size);
                if (length > 0.0f)
                {
                    sx = sx / length * h;
                    sy = sy / length * h;
                }
            }
            const Vector3f corners[4] = {cameraToWorld.MultiplyPoint3(Vector3f(head.x + sx, head.y + sy, head.z)),
                                         cameraToWorld.MultiplyPoint3(Vector3f(end.x + sx, end.y + sy, end.z)),
                                         cameraToWorld.MultiplyPoint3(Vector3f(end.x - sx, end.y - sy, end.z)),
                                         cameraToWorld.MultiplyPoint3(Vector3f(head.x - sx, head.y - sy, head.z))};
            write(v, corners, p.color);
            continue;
        }
        const Vector3f position = toWorld.MultiplyPoint3(p.position);
        const float depth = w[2] * position.x + w[6] * position.y + w[10] * position.z + w[14];
        const bool flat = data.quadMode == kParticleQuadLieFlat || data.quadMode == kParticleQuadStandUpright;
        // Flat and upright quads take their size limit from a point farther away than their
        // centre. At depth -10 and size 0.5 that is about -10.354, which raises the limit
        // slightly.
        const float h = halfSize(flat ? depth - 0.70710677f * p.size : depth, p.size);
        const float c = std::cos(p.rotation), s = std::sin(p.rotation);
        const Vector3f x = flat ? axisA : right, y = flat ? axisB : up;
        const Vector3f a = (x * c - y * s) * h;
        const Vector3f b = (x * s + y * c) * h;
        // The corners run in the order of the UVs in write. With no rotation, a points along x and
        // b along y, so the first corner is upper left and pairs with UV (0, 1).
        const Vector3f corners[4] = {position - a + b, position + a + b, position + a - b, position - a - b};
        write(v, corners, p.color);
    }
}

void BM_LegacyParticleQuads(benchmark::State& state)
{
    dynamic_array<EmittedParticle> particles(kMemParticles);
    FillLegacyBenchParticles(particles);
    LegacyParticleRenderData data = {};
    data.cameraRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    data.sizeLimitSlope = -0.25f;
    data.lengthScale = 2.0f;
    data.quadMode = static_cast<int32_t>(state.range(0));
    data.worldSpace = 1;
    data.particleCount = static_cast<int32_t>(particles.size());
    // The render data only points at the particle array, so the array must outlive it and must not
    // be resized while the benchmark runs.
    data.particles = particles.data();
    std::vector<LegacyParticleVertex> out(particles.size() * 4);
    std::vector<LegacyParticleVertex> plain(out.size());
    std::vector<EmittedParticle> sorted;
    auto measured = [&] {
        BuildParticleQuads(out.data(), data);
        benchmark::DoNotOptimize(out.data());
    };
    auto baseline = [&] {
        PlainParticleQuads(plain.data(), data, sorted);
        benchmark::DoNotOptimize(plain.data());
    };
    measured();
    baseline();
    if (std::memcmp(out.data(), plain.data(), out.size() * sizeof(LegacyParticleVertex)) != 0)
        state.SkipWithError("the plain quads differ");
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
}
// The argument goes straight into quadMode, one run per value from 0 to 5. A value that matches
// none of the modes tested in PlainParticleQuads is drawn there as an unsorted quad facing the
// camera.
BENCHMARK(BM_LegacyParticleQuads)->DenseRange(0, 5)->ArgName("mode")->Unit(benchmark::kMicrosecond);
}
