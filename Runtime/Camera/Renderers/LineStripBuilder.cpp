/*
 * Turns a list of positions into a triangle strip that faces the camera. BuildLineStripVertices
 * moves the positions into camera space, offsets a pair of vertices to either side of the line and
 * takes them back to world space. Their colour comes from InterpolateColorKeys or from a blend of
 * the two end colours.
 */
#include "Runtime/Camera/Renderers/LineStripBuilder.h"

#include <cmath>

#include "Runtime/Math/MinMaxAABB.h"

ColorRGBA32 InterpolateColorKeys(const ColorRGBA32 keys[kLineColorKeyCount], float t)
{
    // For t = 0.5, a is 131071 (0x1FFFF), which gives k = 1 and f = 255: key 1 blended 255/256 of
    // the way to key 2.
    const uint32_t a = uint32_t(t * 262143.0f);
    // t outside 0..1 holds at the last pair of keys.
    const uint32_t k = (a >> 16) < 3 ? a >> 16 : 3;
    const uint32_t f = (a >> 8) & 0xFFu;
    const uint32_t c0 = keys[k].GetUInt32();
    const uint32_t c1 = keys[k + 1].GetUInt32();
    // Two channels per word, each lane at most 255 × 256.
    const uint32_t rb = (((c0 & 0x00FF00FFu) * (256 - f) + (c1 & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const uint32_t ga = ((((c0 >> 8) & 0x00FF00FFu) * (256 - f) + ((c1 >> 8) & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    return ColorRGBA32(rb | ga << 8);
}

namespace linestrip
{
ColorRGBA32 BlendColors(const ColorRGBA32& start, const ColorRGBA32& end, float t)
{
    // Dividing the weights by 255 brings the byte channels to 0..1 in the same step. Red 200 to
    // 100 at t = 0.25 gives (150 + 25) / 255.
    const float s = (1.0f - t) / 255.0f;
    const float e = t / 255.0f;
    return ColorToRGBA32(ColorRGBAf(s * float(start.r) + e * float(end.r), s * float(start.g) + e * float(end.g),
                                    s * float(start.b) + e * float(end.b), s * float(start.a) + e * float(end.a)));
}
}

void BuildLineStripVertices(const LineParameters& params, const Vector3f* positions, int32_t count)
{
    LineVertex* out = params.m_Vertices;
    const Matrix4x4f& toCamera = params.m_WorldToCamera;
    const Matrix4x4f& toWorld = params.m_CameraToWorld;
    // With a count of 1 this would be zero and t below would be 0 / 0, hence the minimum of two
    // positions.
    const float last = float(count - 1);
    Vector3f next = toCamera.MultiplyPoint3(positions[0]);
    Vector3f d(0.0f, 0.0f, 0.0f);
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector3f v = next;
        // The last position has no segment after it and keeps the direction of the one before.
        if (i + 1 < count)
        {
            next = toCamera.MultiplyPoint3(positions[i + 1]);
            d = v - next;
        }
        // The x and y of v × d: across the segment as the camera sees it.
        float sx = v.y * d.z - v.z * d.y;
        float sy = v.z * d.x - v.x * d.z;
        const float length = std::sqrt(sx * sx + sy * sy);
        // A zero length means a repeated position or a segment pointing straight at the camera.
        // The offset stays zero and both vertices fall on the position.
        if (length != 0.0f)
        {
            sx /= length;
            sy /= length;
        }
        const float t = float(i) / last;
        // Widths 1 and 3 at the middle of three positions (t = 0.5) give a width of 2, so half is
        // 1.
        const float half = ((1.0f - t) * params.startWidth + t * params.endWidth) * 0.5f;
        const float ox = half * sx;
        const float oy = half * sy;
        const ColorRGBA32 color =
            params.m_UseColorKeys ? InterpolateColorKeys(params.m_ColorKeys, t) : linestrip::BlendColors(params.m_StartColor, params.m_EndColor, t);
        out[0] = LineVertex{toWorld.MultiplyPoint3(Vector3f(v.x - ox, v.y - oy, v.z)), color, t, 1.0f};
        out[1] = LineVertex{toWorld.MultiplyPoint3(Vector3f(v.x + ox, v.y + oy, v.z)), color, t, 0.0f};
        out += 2;
        if (params.m_Bounds != nullptr)
            params.m_Bounds->Encapsulate(positions[i]);
    }
    if (params.m_Bounds != nullptr)
        params.m_Bounds->Encapsulate(positions[count - 1]);
}
