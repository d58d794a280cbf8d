/*
 * Turns particles into quads of four vertices each, with particle i of the drawing order written
 * at out + 4 * i. BuildParticleQuads has MakeSetup derive the matrices and axes shared by all
 * particles, then picks a builder by quad mode, and for the unsorted modes also by whether there
 * is a sheet. Each builder works out four world-space corners and passes them to WriteQuad, which
 * adds normal, colour and texture corners. The sorted mode first copies the particles in depth
 * order. Two further functions compute a sheet's rectangles and a frame total, the kind of values
 * FrameRect works with.
 */
#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace legacyquads
{
// √2 / 2, the distance from the centre of a unit square to its corner.
constexpr float kHalfDiagonal = 0.70710677f;
// Sort pairs kept on the stack up to this many particles (count × 8 + 15 ≤ 1999 bytes).
constexpr int32_t kStackSortLimit = 248;

// Values computed once per call and read for each particle. axisA and axisB are set only for the
// lie-flat and stand-upright modes, the ones BuildFlat serves.
struct QuadSetup
{
    Matrix4x4f toWorld;
    Matrix4x4f worldToCamera;
    Matrix4x4f cameraToWorld;
    Matrix4x4f particleToView;
    Vector3f right;
    Vector3f up;
    Vector3f normal;
    Vector3f axisA;
    Vector3f axisB;
};

float ViewDepth(const Matrix4x4f& worldToCamera, const Vector3f& p)
{
    // Just the z row of the matrix product, which spares computing x and y.
    return worldToCamera[2] * p.x + worldToCamera[6] * p.y + worldToCamera[10] * p.z + worldToCamera[14];
}

// The size limit is linear in view depth. With slope -0.5, base 0 and depth -4 the limit is 2: a
// particle of size 3 gets a half size of 1, one of size 1 keeps 0.5.
float HalfSize(const LegacyParticleRenderData& data, float depth, float size)
{
    return std::min(data.sizeLimitSlope * depth + data.sizeLimitBase, size) * 0.5f;
}

bool HasSheet(const LegacyParticleRenderData& data)
{
    return data.uvRectCount >= 1 && data.uvRects != nullptr;
}

// The particle's frame of the sheet; none without a sheet (kSheet false: known to have none, so
// the quads take the whole texture's constant corners).
template<bool kSheet>
const ParticleUVRect* FrameRect(const LegacyParticleRenderData& data, const EmittedParticle& p)
{
    if (!kSheet || !HasSheet(data))
        return nullptr;
    const float ratio = p.energy / p.startEnergy;
    // A ratio of 0 / 0 is NaN, fails the comparison and becomes 0, so the cast below gets a finite
    // number.
    const float f = ratio > 0.0f ? std::min(ratio, 1.0f) : 0.0f;
    // Frames advance as energy runs down. With 4 rectangles, a total of 8 and a ratio of 0.375,
    // the frame is 0.625 * 8 = 5 and the index 5 % 4 = 1. The unsigned remainder keeps the index
    // inside the table even for a negative total.
    const int64_t frame = static_cast<int64_t>((1.0f - f) * static_cast<float>(data.frameTotal));
    const uint32_t index = static_cast<uint32_t>(frame) % static_cast<uint32_t>(data.uvRectCount);
    return &data.uvRects[index];
}

void WriteQuad(LegacyParticleVertex* out, const Vector3f corners[4], const QuadSetup& setup, const EmittedParticle& p,
               const ParticleUVRect* rect)
{
    const ParticleUVRect whole = {0.0f, 0.0f, 1.0f, 1.0f};
    const ParticleUVRect& r = rect != nullptr ? *rect : whole;
    // Upper left, upper right, lower right, lower left: the builders must list their corners in
    // this same order, or the texture is turned or mirrored.
    const Vector2f uvs[4] = {Vector2f(r.u, r.v + r.height), Vector2f(r.u + r.width, r.v + r.height), Vector2f(r.u + r.width, r.v),
                             Vector2f(r.u, r.v)};
    for (int i = 0; i < 4; ++i)
    {
        out[i].position = corners[i];
        out[i].normal = setup.normal;
        out[i].color = p.color;
        out[i].uv = uvs[i];
    }
}

// Spans the quad by the camera's right and up axes, turned by the particle's rotation. A quarter
// turn makes r point down and u point right, so positive angles turn clockwise on screen.
template<bool kSheet>
void BuildFacing(LegacyParticleVertex* out, const LegacyParticleRenderData& data, const QuadSetup& setup, const EmittedParticle& p)
{
    const Vector3f position = setup.toWorld.MultiplyPoint3(p.position);
    const float h = HalfSize(data, ViewDepth(setup.worldToCamera, position), p.size);
    const float c = std::cos(p.rotation);
    const float s = std::sin(p.rotation);
    const Vector3f r = (setup.right * c - setup.up * s) * h;
    const Vector3f u = (setup.right * s + setup.up * c) * h;
    const Vector3f corners[4] = {position - r + u, position + r + u, position + r - u, position - r - u};
    WriteQuad(out, corners, setup, p, FrameRect<kSheet>(data, p));
}

template<bool kSheet>
void BuildFlat(LegacyParticleVertex* out, const LegacyParticleRenderData& data, const QuadSetup& setup, const EmittedParticle& p)
{
    const Vector3f position = setup.toWorld.MultiplyPoint3(p.position);
    // The quad may tilt away from the camera, so the limit is taken at a depth moved back by half
    // the diagonal, the farthest a corner of an unlimited quad can reach.
    const float h = HalfSize(data, ViewDepth(setup.worldToCamera, position) - kHalfDiagonal * p.size, p.size);
    const float c = std::cos(p.rotation);
    const float s = std::sin(p.rotation);
    const Vector3f a = (setup.axisA * c - setup.axisB * s) * h;
    const Vector3f b = (setup.axisA * s + setup.axisB * c) * h;
    const Vector3f corners[4] = {position - a + b, position + a + b, position + a - b, position - a - b};
    WriteQuad(out, corners, setup, p, FrameRect<kSheet>(data, p));
}

// The motion to stretch along, camera-corrected, and its length factor.
float StretchLength(const LegacyParticleRenderData& data, const EmittedParticle& p, Vector3f& motion)
{
    motion = p.velocity - data.cameraVelocity * data.cameraVelocityScale;
    const float squared = SqrMagnitude(motion);
    // The factor multiplies the motion, so the streak's length is speed * velocityScale + size *
    // lengthScale. With speed 4, scales 0.5 and 3 and size 2, it is 0.5 + 6 / 4 = 2, giving a
    // streak of 8. Nearly still particles get 0, which avoids dividing by a vanishing speed.
    return squared > 1e-5f ? data.velocityScale + p.size * data.lengthScale / std::sqrt(squared) : 0.0f;
}

template<bool kSheet>
void WriteViewQuad(LegacyParticleVertex* out, const QuadSetup& setup, const Vector3f& head, const Vector3f& end, float sx, float sy,
                   const LegacyParticleRenderData& data, const EmittedParticle& p)
{
    // The side offset changes only x and y, so the quad's width stays parallel to the screen. The
    // corner order runs the texture's u from head to end.
    const Vector3f view[4] = {Vector3f(head.x + sx, head.y + sy, head.z), Vector3f(end.x + sx, end.y + sy, end.z),
                              Vector3f(end.x - sx, end.y - sy, end.z), Vector3f(head.x - sx, head.y - sy, head.z)};
    const Vector3f corners[4] = {setup.cameraToWorld.MultiplyPoint3(view[0]), setup.cameraToWorld.MultiplyPoint3(view[1]),
                                 setup.cameraToWorld.MultiplyPoint3(view[2]), setup.cameraToWorld.MultiplyPoint3(view[3])};
    WriteQuad(out, corners, setup, p, FrameRect<kSheet>(data, p));
}

template<bool kSheet>
void BuildStretchAhead(LegacyParticleVertex* out, const LegacyParticleRenderData& data, const QuadSetup& setup, const EmittedParticle& p)
{
    Vector3f motion;
    const float l = StretchLength(data, p, motion);
    const Vector3f head = setup.particleToView.MultiplyPoint3(p.position);
    const Vector3f end = setup.particleToView.MultiplyPoint3(p.position + motion * l);
    float dx = end.x - head.x;
    float dy = end.y - head.y;
    float length = std::sqrt(dx * dx + dy * dy);
    // Motion straight along the view has no direction on screen. The x axis stands in for it,
    // which keeps the division below valid and still gives the quad its height.
    if (dx * dx + dy * dy < 1e-5f)
    {
        dx = 1.0f;
        dy = 0.0f;
        length = 1.0f;
    }
    // The side is the screen direction turned by 90 degrees and brought to length h: a direction
    // of (3, 4) with h = 1 gives (-0.8, 0.6). The depth at the streak's end sets the size limit.
    const float h = HalfSize(data, end.z, p.size);
    WriteViewQuad<kSheet>(out, setup, head, end, -dy * h / length, dx * h / length, data, p);
}

template<bool kSheet>
void BuildStretchBehind(LegacyParticleVertex* out, const LegacyParticleRenderData& data, const QuadSetup& setup, const EmittedParticle& p)
{
    Vector3f motion;
    const float l = StretchLength(data, p, motion);
    const Vector3f head = setup.particleToView.MultiplyPoint3(p.position);
    const Vector3f tail = setup.particleToView.MultiplyPoint3(p.position - motion * l);
    // The camera is the origin of view space, so head is also the view ray. The x and y of its
    // cross product with the streak give the side direction, which follows the perspective at the
    // particle's place on screen.
    const Vector3f d = head - tail;
    float sx = head.y * d.z - head.z * d.y;
    float sy = head.z * d.x - head.x * d.z;
    const float length = std::sqrt(sx * sx + sy * sy);
    const float h = HalfSize(data, tail.z, p.size);
    // Without motion, or with motion along the view ray, the side stays zero: both long edges
    // coincide and the quad covers no area.
    if (length > 0.0f)
    {
        sx = sx / length * h;
        sy = sy / length * h;
    }
    WriteViewQuad<kSheet>(out, setup, head, tail, sx, sy, data, p);
}

using QuadBuilder = void (*)(LegacyParticleVertex*, const LegacyParticleRenderData&, const QuadSetup&, const EmittedParticle&);

// Every particle's quad by one builder, which the loop takes in (no call per particle).
template<QuadBuilder kBuild>
void BuildEach(LegacyParticleVertex* out, const LegacyParticleRenderData& data, const QuadSetup& setup)
{
    for (int32_t i = 0; i < data.particleCount; ++i)
        kBuild(out + 4 * i, data, setup, data.particles[i]);
}

// The loop of the builder's form with or without a sheet, chosen once for all particles.
template<QuadBuilder kWithSheet, QuadBuilder kWithoutSheet>
void BuildEachBySheet(LegacyParticleVertex* out, const LegacyParticleRenderData& data, const QuadSetup& setup)
{
    if (HasSheet(data))
        BuildEach<kWithSheet>(out, data, setup);
    else
        BuildEach<kWithoutSheet>(out, data, setup);
}

QuadSetup MakeSetup(const LegacyParticleRenderData& data)
{
    QuadSetup setup;
    // World-space particles need no transform; the others go through the emitter's matrix.
    setup.toWorld = data.worldSpace ? Matrix4x4f() : data.localToWorld;
    setup.worldToCamera = data.worldToCamera;
    data.worldToCamera.Invert(setup.cameraToWorld);
    setup.particleToView = data.worldToCamera;
    // A particle passes through toWorld first and worldToCamera second, so one product replaces
    // two steps per particle.
    setup.particleToView.Multiply(setup.toWorld);
    setup.right = setup.cameraToWorld.GetAxisX();
    setup.up = setup.cameraToWorld.GetAxisY();
    setup.normal = setup.cameraToWorld.GetAxisZ();
    if (data.quadMode == kParticleQuadLieFlat)
    {
        // Flat quads span the x and z axes of toWorld, so for local particles they tilt with the
        // emitter.
        setup.axisA = setup.toWorld.GetAxisX();
        setup.axisB = setup.toWorld.GetAxisZ();
    }
    else if (data.quadMode == kParticleQuadStandUpright)
    {
        // Upright quads keep the y axis and turn about it towards the camera: the side axis is
        // perpendicular to both y and the viewing direction. When the camera looks along y there
        // is no such side, and a zero axis collapses the quads instead of dividing by almost
        // nothing.
        const Vector3f facing = setup.toWorld.MultiplyVector3(RotateVectorByQuat(data.cameraRotation, Vector3f(0.0f, 0.0f, 1.0f)));
        setup.axisB = setup.toWorld.GetAxisY();
        const Vector3f side = Cross(setup.axisB, facing);
        const float length = Magnitude(side);
        setup.axisA = length > 1e-5f ? side / length : Vector3f(0.0f, 0.0f, 0.0f);
    }
    return setup;
}

// Farthest first: view depths ascending (they are negative in front of the camera).
void BuildSorted(LegacyParticleVertex* out, const LegacyParticleRenderData& data, const QuadSetup& setup)
{
    struct DepthPair
    {
        float depth;
        int32_t index;
    };
    const int32_t count = data.particleCount;
    DepthPair stackPairs[kStackSortLimit];
    dynamic_array<DepthPair> heapPairs(kMemTempAlloc);
    DepthPair* pairs = stackPairs;
    // Only larger counts pay for a temporary heap block; pairs points at whichever storage is in
    // use.
    if (count > kStackSortLimit)
    {
        heapPairs.resize_uninitialized(static_cast<size_t>(count));
        pairs = heapPairs.data();
    }
    for (int32_t i = 0; i < count; ++i)
        pairs[i] = {setup.particleToView.MultiplyPoint3(data.particles[i].position).z, i};
    // Particles of equal depth come out in no fixed order, since std::sort is not stable.
    std::sort(pairs, pairs + count, [](const DepthPair& a, const DepthPair& b) { return a.depth < b.depth; });
    dynamic_array<EmittedParticle> sorted(kMemTempAlloc);
    sorted.resize_uninitialized(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        sorted[i] = data.particles[pairs[i].index];
    // The true form also serves data without a sheet, because FrameRect still checks HasSheet for
    // each particle.
    for (int32_t i = 0; i < count; ++i)
        BuildFacing<true>(out + 4 * i, data, setup, sorted[i]);
}
} // namespace legacyquads

void BuildLegacyUVRects(int32_t xTiles, int32_t yTiles, dynamic_array<ParticleUVRect>& rects)
{
    // Cleared first, so that the early return leaves an empty table, as for a single tile, where
    // the whole texture serves.
    rects.resize(0);
    const int32_t x = std::max(xTiles, 1);
    const int32_t y = std::max(yTiles, 1);
    // In 64 bits: crafted tile counts must not wrap into a small table.
    const int64_t count = static_cast<int64_t>(x) * static_cast<int64_t>(y);
    // Keeps the table's size in bytes within a signed 32-bit integer.
    constexpr int64_t kMaxRects = std::numeric_limits<int32_t>::max() / static_cast<int64_t>(sizeof(ParticleUVRect));
    if (count <= 1 || count > kMaxRects)
        return;
    rects.resize_uninitialized(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
    {
        const float column = static_cast<float>(i % x);
        const float row = static_cast<float>(i / x);
        // Rows count from the top of the texture while v grows upwards. With 4 by 2 tiles, index 5
        // is column 1, row 1, giving u = 0.25, v = 1 - 0.5 - 0.5 = 0, width 0.25 and height 0.5.
        rects[static_cast<size_t>(i)] = {column / static_cast<float>(x), 1.0f - 1.0f / static_cast<float>(y) - row / static_cast<float>(y),
                                         1.0f / static_cast<float>(x), 1.0f / static_cast<float>(y)};
    }
}

int32_t LegacyParticleFrameTotal(int32_t rectCount, float cycles)
{
    const double total = static_cast<double>(rectCount) * static_cast<double>(cycles);
    // Converting a double outside the integer's range is undefined, so both ends are clamped
    // before the cast. NaN also enters here and gives 0.
    if (!(total > std::numeric_limits<int32_t>::min()))
        return total < 0.0 ? std::numeric_limits<int32_t>::min() : 0;
    if (total >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    // Fractions are cut off: 4 rectangles over 2.6 cycles make 10 frames.
    return static_cast<int32_t>(total);
}

// The caller provides room for four vertices per particle in out; with no particles nothing is
// written.
void BuildParticleQuads(LegacyParticleVertex* out, const LegacyParticleRenderData& data)
{
    if (data.particleCount <= 0 || data.particles == nullptr)
        return;
    const legacyquads::QuadSetup setup = legacyquads::MakeSetup(data);
    if (data.quadMode == kParticleQuadFaceCameraSorted)
    {
        legacyquads::BuildSorted(out, data, setup);
        return;
    }
    switch (data.quadMode)
    {
        case kParticleQuadStretchAheadOnScreen:
            legacyquads::BuildEachBySheet<&legacyquads::BuildStretchAhead<true>, &legacyquads::BuildStretchAhead<false>>(out, data, setup);
            break;
        case kParticleQuadStretchBehind:
            legacyquads::BuildEachBySheet<&legacyquads::BuildStretchBehind<true>, &legacyquads::BuildStretchBehind<false>>(out, data, setup);
            break;
        case kParticleQuadLieFlat:
        case kParticleQuadStandUpright:
            legacyquads::BuildEachBySheet<&legacyquads::BuildFlat<true>, &legacyquads::BuildFlat<false>>(out, data, setup);
            break;
        // Any mode not named above is drawn as plain camera-facing quads in the given order.
        default: legacyquads::BuildEachBySheet<&legacyquads::BuildFacing<true>, &legacyquads::BuildFacing<false>>(out, data, setup); break;
    }
}
