// How light travels between the input points of one system. Each point stands for a disc facing
// along its normal whose area is s^2, s being the distance to its nearest point facing the same
// way (within about 25 degrees; the nearest point of any facing when there is none), which is
// exact for points on a grid. The form factor at point i of the disc of point j, at distance d, is
// A_j cos_i cos_j / (pi d^2 + A_j): the irradiance at i per unit of exitance leaving j. Discs of
// radius 0.75 s (so that neighbours on a grid overlap) hide points from each other and from lights.
// A point's sky view is 1 minus the form factors it sees, at least 0.
#pragma once

#include <cstdint>

#include "Platform/GIKit/EnlightenData.h"
#include "Platform/GIKit/GeoTypes.h"

namespace Enlighten
{
struct PointLink
{
    uint32_t from;
    float factor;
    // Unit direction from the receiving point towards the sender.
    float towards[3];
};

class PointTransport
{
public:
    // The links between every pair of points that face each other unhidden; false when memory is
    // short (the transport is then empty).
    bool Build(const InputPoint* points, uint32_t count);
    bool IsBuilt() const { return m_Built; }
    uint32_t GetPointCount() const { return m_PointCount; }

    // Whether the way from the point's surface along direction (length 1 per step) is crossed by
    // another point's disc before maxSteps (an unbounded way for directional light).
    bool IsHidden(uint32_t point, const float direction[3], float maxSteps) const;
    // Whether the segment from the point's surface to the target is crossed.
    bool IsHiddenFrom(uint32_t point, const float target[3]) const;

    const PointLink* GetLinks(uint32_t point, uint32_t& count) const;
    float GetSkyView(uint32_t point) const { return m_SkyView[point]; }

private:
    bool Crosses(uint32_t skipA, uint32_t skipB, const float origin[3], const float direction[3], float maxSteps) const;
    void Origin(uint32_t point, float out[3]) const;

    const InputPoint* m_Points = nullptr;
    uint32_t m_PointCount = 0;
    bool m_Built = false;
    Geo::GeoArray<float> m_Spacing;
    Geo::GeoArray<float> m_SkyView;
    Geo::GeoArray<uint32_t> m_LinkStart;
    Geo::GeoArray<PointLink> m_Links;
};
} // namespace Enlighten
