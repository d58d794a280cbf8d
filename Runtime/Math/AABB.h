// Axis-aligned bounding box, stored as centre and extents (half sizes).
#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() = default;
    AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    static AABB FromMinMax(const Vector3f& min, const Vector3f& max) { return AABB((min + max) * 0.5f, (max - min) * 0.5f); }

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }
    bool operator==(const AABB& b) const { return m_Center == b.m_Center && m_Extent == b.m_Extent; }

    // Grows the box to hold the point.
    void Encapsulate(const Vector3f& point);
    void Encapsulate(const AABB& box);
    // Inclusive of the faces.
    bool IsInside(const Vector3f& point) const;

    // All six values 0.
    static const AABB zero;

    static const char* GetTypeString() { return "AABB"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Extent, "m_Extent");
    }
};

// True when the boxes touch or overlap: on every axis the distance between the centres is
// at most the sum of the extents.
bool IntersectAABBAABB(const AABB& a, const AABB& b);

// The smallest axis-aligned box holding the transformed box.
AABB TransformAABB(const AABB& box, const Matrix4x4f& matrix);
