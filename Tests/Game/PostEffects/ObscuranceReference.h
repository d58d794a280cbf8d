// The ambient obscurance's first pass worked on the CPU, step for step as its shader takes it,
// over any camera-space depth: the GLES rig's published depths and the lit fixture's cube, cast
// through its pixels, both use it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace obscurancereference
{
struct Vec3
{
    float x, y, z;
};

inline Vec3 Minus(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

inline float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A depth as the camera gave it: its size, the camera-space z at a texel inside it (negative in
// front of the camera, the far plane's where nothing was drawn) and whether nothing was drawn there.
struct CameraDepth
{
    int32_t width, height;
    std::function<float(int32_t, int32_t)> cameraZ;
    std::function<bool(int32_t, int32_t)> empty;
};

struct ObscuranceSettings
{
    float projectionInfo[4];
    float radius;
    float intensity;
    // The random texture's red at a texel of its 4 × 4 tile, 0 to 1.
    std::function<float(int32_t, int32_t)> turn;
};

// The position seen from the camera of texel (x, y), its depth read at the nearest texel inside.
inline Vec3 PositionAt(const CameraDepth& depth, const ObscuranceSettings& s, float x, float y)
{
    const int32_t cx = std::clamp(int32_t(x), 0, depth.width - 1);
    const int32_t cy = std::clamp(int32_t(y), 0, depth.height - 1);
    const float z = depth.cameraZ(cx, cy);
    return Vec3{((x + 0.5f) * s.projectionInfo[0] + s.projectionInfo[2]) * z, ((y + 0.5f) * s.projectionInfo[1] + s.projectionInfo[3]) * z, z};
}

// The obscurance term (1: nothing rises around it) of the texel of a target of the given size
// whose centre is at (u, v); each sample nudged by a small fraction of a texel, as a sample on a
// texel's edge may fall either way on the device.
inline float ObscuranceAt(const CameraDepth& depth, const ObscuranceSettings& s, float u, float v, float nudgeX = 0.0f, float nudgeY = 0.0f)
{
    const float tx = std::floor(u * float(depth.width) - 0.25f);
    const float ty = std::floor(v * float(depth.height) - 0.25f);
    if (depth.empty(int32_t(tx), int32_t(ty)))
        return 1.0f;
    const Vec3 p = PositionAt(depth, s, tx, ty);
    const Vec3 ex = Minus(PositionAt(depth, s, tx + 1.0f, ty), p), wx = Minus(p, PositionAt(depth, s, tx - 1.0f, ty));
    const Vec3 ny = Minus(PositionAt(depth, s, tx, ty + 1.0f), p), sy = Minus(p, PositionAt(depth, s, tx, ty - 1.0f));
    const Vec3 a = std::fabs(ex.z) <= std::fabs(wx.z) ? ex : wx;
    const Vec3 b = std::fabs(ny.z) <= std::fabs(sy.z) ? ny : sy;
    Vec3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const float length = std::sqrt(Dot(n, n));
    n = Vec3{n.x / length, n.y / length, n.z / length};
    if (Dot(n, p) > 0.0f)
        n = Vec3{-n.x, -n.y, -n.z};
    const int32_t ix = int32_t(tx), iy = int32_t(ty);
    const float turn = s.turn(((ix % 4) + 4) % 4, ((iy % 4) + 4) % 4) * 6.2831853f;
    const float reach = s.radius / (std::fabs(s.projectionInfo[0]) * -p.z);
    const float squared = s.radius * s.radius;
    float sum = 0.0f;
    for (int32_t i = 0; i < 8; ++i)
    {
        const float angle = turn + float(i) * 2.3999631f;
        const float step = reach * (float(i) + 0.5f) * 0.125f;
        const Vec3 q = PositionAt(depth, s, std::floor(tx + 0.5f + std::cos(angle) * step + nudgeX), std::floor(ty + 0.5f + std::sin(angle) * step + nudgeY));
        const Vec3 d = Minus(q, p);
        const float dd = Dot(d, d);
        if (dd < squared && dd > 1e-8f)
            sum += std::max(Dot(d, n) / std::sqrt(dd) - 0.1f, 0.0f) * (1.0f - dd / squared);
    }
    return std::clamp(1.0f - s.intensity * sum * 0.25f, 0.0f, 1.0f);
}
} // namespace obscurancereference
