// The primitive shapes a shape can take. Capsules lie along the shape's local X axis.
#pragma once

#include "Platform/PhysX/PxBase.h"

namespace physx
{
enum class PxGeometryType : PxU32
{
    kSphere = 0,
    kCapsule = 2,
    kBox = 3,
};

class PxGeometry
{
public:
    PxGeometryType getType() const { return m_Type; }

protected:
    explicit PxGeometry(PxGeometryType type) : m_Type(type) {}

private:
    PxGeometryType m_Type;
};

class PxSphereGeometry : public PxGeometry
{
public:
    explicit PxSphereGeometry(float r = 0.0f) : PxGeometry(PxGeometryType::kSphere), radius(r) {}
    bool isValid() const { return std::isfinite(radius) && radius > 0.0f; }
    float radius;
};

class PxCapsuleGeometry : public PxGeometry
{
public:
    PxCapsuleGeometry(float r = 0.0f, float halfH = 0.0f) : PxGeometry(PxGeometryType::kCapsule), radius(r), halfHeight(halfH) {}
    bool isValid() const { return std::isfinite(radius) && std::isfinite(halfHeight) && radius > 0.0f && halfHeight >= 0.0f; }
    float radius;
    // Half the length of the axis between the two sphere centres.
    float halfHeight;
};

class PxBoxGeometry : public PxGeometry
{
public:
    explicit PxBoxGeometry(const PxVec3& extents = PxVec3()) : PxGeometry(PxGeometryType::kBox), halfExtents(extents) {}
    bool isValid() const { return halfExtents.isFinite() && halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f; }
    PxVec3 halfExtents;
};

// Any one of the geometries, by value.
class PxGeometryHolder
{
public:
    PxGeometryHolder() = default;
    explicit PxGeometryHolder(const PxGeometry& geometry) { storeAny(geometry); }
    void storeAny(const PxGeometry& geometry)
    {
        m_Type = geometry.getType();
        switch (m_Type)
        {
        case PxGeometryType::kSphere:
            m_Sphere = static_cast<const PxSphereGeometry&>(geometry);
            break;
        case PxGeometryType::kCapsule:
            m_Capsule = static_cast<const PxCapsuleGeometry&>(geometry);
            break;
        case PxGeometryType::kBox:
            m_Box = static_cast<const PxBoxGeometry&>(geometry);
            break;
        }
    }
    PxGeometryType getType() const { return m_Type; }
    const PxGeometry& any() const
    {
        switch (m_Type)
        {
        case PxGeometryType::kCapsule:
            return m_Capsule;
        case PxGeometryType::kBox:
            return m_Box;
        case PxGeometryType::kSphere:
            break;
        }
        return m_Sphere;
    }
    PxSphereGeometry& sphere() { return m_Sphere; }
    PxCapsuleGeometry& capsule() { return m_Capsule; }
    PxBoxGeometry& box() { return m_Box; }

private:
    PxGeometryType m_Type = PxGeometryType::kSphere;
    PxSphereGeometry m_Sphere;
    PxCapsuleGeometry m_Capsule;
    PxBoxGeometry m_Box;
};
}
