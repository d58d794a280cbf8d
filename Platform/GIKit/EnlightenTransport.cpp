/*
 * Turns a system's input points into weighted links between the points that see each other, plus a
 * sky view for each point, and tests whether a ray leaving a point is blocked. Build has to
 * succeed before links, sky views or hiding tests are asked for, because they read the spacings
 * and tables it fills. The point array is kept by pointer and not copied, so it has to outlive the
 * transport. Each ray test walks all points, which makes Build cubic in the point count at worst.
 */
#include "Platform/GIKit/EnlightenTransport.h"

#include <cmath>

namespace Enlighten
{
namespace
{
constexpr float kPi = 3.14159265f;
// Points facing within about 25 degrees of each other lie on the same surface.
constexpr float kSameFacing = 0.9f;
constexpr float kOccluderRadius = 0.75f;
// How far above its surface a way starts, as a share of the point's spacing.
constexpr float kLift = 0.05f;

float TransportDot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float TransportDistanceSquared(const float a[3], const float b[3])
{
    const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    return TransportDot(d, d);
}
} // namespace

void PointTransport::Origin(uint32_t point, float out[3]) const
{
    // The lift keeps a ray that leaves the surface from meeting the discs of neighbours in the
    // same plane: they lie behind its start and give a negative t. With spacing 2 the start is 0.1
    // above the point.
    const InputPoint& p = m_Points[point];
    for (int32_t c = 0; c < 3; ++c)
        out[c] = p.position[c] + p.normal[c] * m_Spacing[point] * kLift;
}

bool PointTransport::Crosses(uint32_t skipA, uint32_t skipB, const float origin[3], const float direction[3], float maxSteps) const
{
    for (uint32_t k = 0; k < m_PointCount; ++k)
    {
        if (k == skipA || k == skipB)
            continue;
        const InputPoint& disc = m_Points[k];
        const float facing = TransportDot(direction, disc.normal);
        // A ray almost parallel to the disc would divide by nearly zero below. The sign of facing
        // is not tested, so discs block from both sides.
        if (std::fabs(facing) < 1e-8f)
            continue;
        const float toDisc[3] = {disc.position[0] - origin[0], disc.position[1] - origin[1], disc.position[2] - origin[2]};
        const float t = TransportDot(toDisc, disc.normal) / facing;
        // Written as negations so that a NaN t is rejected too. Both ends are excluded.
        if (!(t > 0.0f) || !(t < maxSteps))
            continue;
        const float hit[3] = {origin[0] + direction[0] * t, origin[1] + direction[1] * t, origin[2] + direction[2] * t};
        // Spacing 2 gives radius 1.5, which covers the corner of a grid cell 1.41 away. A point
        // with spacing 0 blocks nothing.
        const float radius = m_Spacing[k] * kOccluderRadius;
        if (TransportDistanceSquared(hit, disc.position) < radius * radius)
            return true;
    }
    return false;
}

bool PointTransport::IsHidden(uint32_t point, const float direction[3], float maxSteps) const
{
    float origin[3];
    Origin(point, origin);
    return Crosses(point, point, origin, direction, maxSteps);
}

bool PointTransport::IsHiddenFrom(uint32_t point, const float target[3]) const
{
    float origin[3];
    Origin(point, origin);
    // Left unnormalised, so t runs from 0 at the origin to 1 at the target and the limit of 1
    // ignores discs beyond it.
    const float way[3] = {target[0] - origin[0], target[1] - origin[1], target[2] - origin[2]};
    return Crosses(point, point, origin, way, 1.0f);
}

const PointLink* PointTransport::GetLinks(uint32_t point, uint32_t& count) const
{
    // Starts of 0, 3, 3 mean three links for point 0 and none for point 1.
    count = m_LinkStart[point + 1] - m_LinkStart[point];
    return m_Links.Data() + m_LinkStart[point];
}

bool PointTransport::Build(const InputPoint* points, uint32_t count)
{
    m_Built = false;
    m_Points = points;
    m_PointCount = count;
    if (!m_Spacing.Resize(count) || !m_SkyView.Resize(count) || !m_LinkStart.Resize(size_t(count) + 1) || !m_Links.Resize(0))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        float same = INFINITY, any = INFINITY;
        for (uint32_t j = 0; j < count; ++j)
        {
            if (j == i)
                continue;
            const float d2 = TransportDistanceSquared(points[i].position, points[j].position);
            // Coincident points are passed over, or both would get spacing 0.
            if (!(d2 > 0.0f))
                continue;
            any = std::fmin(any, d2);
            if (TransportDot(points[i].normal, points[j].normal) > kSameFacing)
                same = std::fmin(same, d2);
        }
        const float nearest = std::isfinite(same) ? same : any;
        m_Spacing[i] = std::isfinite(nearest) ? std::sqrt(nearest) : 0.0f;
    }
    // Needs the spacing of every point, since areas, lifts and disc radii of other points are read
    // here.
    for (uint32_t i = 0; i < count; ++i)
    {
        m_LinkStart[i] = uint32_t(m_Links.Size());
        float seen = 0.0f;
        float origin[3];
        Origin(i, origin);
        for (uint32_t j = 0; j < count; ++j)
        {
            if (j == i)
                continue;
            const float offset[3] = {points[j].position[0] - points[i].position[0], points[j].position[1] - points[i].position[1],
                                     points[j].position[2] - points[i].position[2]};
            const float d2 = TransportDot(offset, offset);
            if (!(d2 > 0.0f))
                continue;
            const float d = std::sqrt(d2);
            const float towards[3] = {offset[0] / d, offset[1] / d, offset[2] / d};
            const float cosI = TransportDot(points[i].normal, towards);
            const float cosJ = -TransportDot(points[j].normal, towards);
            if (cosI <= 0.0f || cosJ <= 0.0f)
                continue;
            float target[3];
            Origin(j, target);
            const float way[3] = {target[0] - origin[0], target[1] - origin[1], target[2] - origin[2]};
            if (Crosses(i, j, origin, way, 1.0f))
                continue;
            const float area = m_Spacing[j] * m_Spacing[j];
            // Spacing 1, distance 2 and both cosines 1 give 1 / (12.57 + 1), about 0.074. The area
            // in the divisor keeps the factor from exceeding 1 at short distances.
            const float factor = area * cosI * cosJ / (kPi * d2 + area);
            if (!m_Links.PushBack(PointLink{j, factor, {towards[0], towards[1], towards[2]}}))
                return false;
            seen += factor;
        }
        // The factors are approximations and can add up to more than 1.
        m_SkyView[i] = std::fmax(1.0f - seen, 0.0f);
    }
    // The closing entry lets GetLinks read point + 1 for the last point.
    m_LinkStart[count] = uint32_t(m_Links.Size());
    m_Built = true;
    return true;
}
} // namespace Enlighten
