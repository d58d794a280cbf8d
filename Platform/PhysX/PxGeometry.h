// The geometries a shape can take: primitives (capsules lie along the shape's local X axis) and
// cooked convex and triangle meshes under a scale.
#pragma once

#include "Platform/PhysX/PxBase.h"

namespace physx
{
class PxConvexMesh;
class PxTriangleMesh;

// The values are set by hand and skip 1, so a table indexed by them needs six slots for the five
// types.
enum class PxGeometryType : PxU32
{
    kSphere = 0,
    kCapsule = 2,
    kBox = 3,
    kConvexMesh = 4,
    kTriangleMesh = 5,
};

// A mesh's scale along the axes of the rotation (the layer supports the identity rotation only:
// meshes with another one are refused).
struct PxMeshScale
{
    PxVec3 scale = PxVec3(1.0f, 1.0f, 1.0f);
    PxQuat rotation;

    PxMeshScale() = default;
    PxMeshScale(const PxVec3& s, const PxQuat& r) : scale(s), rotation(r) {}
    // The comparisons are exact, without a tolerance. A negative factor passes, so (-1, 1, 1) is
    // accepted and mirrors the mesh, while a zero on one axis, as in (1, 1, 0), would flatten it
    // and is refused.
    bool isValid() const
    {
        return scale.isFinite() && scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f && rotation.x == 0.0f && rotation.y == 0.0f &&
               rotation.z == 0.0f && rotation.w == 1.0f;
    }
};

// Carries nothing but the type tag. Code that receives a PxGeometry& reads the tag and
// static_casts to the matching class, so the tag has to agree with the real class; the protected
// constructor leaves setting it to the derived classes.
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
    // The default radius of 0 fails this test, so a default-made sphere is invalid until it gets a
    // radius.
    bool isValid() const { return std::isfinite(radius) && radius > 0.0f; }
    float radius;
};

class PxCapsuleGeometry : public PxGeometry
{
public:
    PxCapsuleGeometry(float r = 0.0f, float halfH = 0.0f) : PxGeometry(PxGeometryType::kCapsule), radius(r), halfHeight(halfH) {}
    // halfHeight may be 0, which leaves a sphere, but the radius must be positive. The full length
    // along X is 2 * (halfHeight + radius): radius 0.5 with halfHeight 1 gives 3.
    bool isValid() const { return std::isfinite(radius) && std::isfinite(halfHeight) && radius > 0.0f && halfHeight >= 0.0f; }
    float radius;
    // Half the length of the axis between the two sphere centres.
    float halfHeight;
};

class PxBoxGeometry : public PxGeometry
{
public:
    explicit PxBoxGeometry(const PxVec3& extents = PxVec3()) : PxGeometry(PxGeometryType::kBox), halfExtents(extents) {}
    // A box that is flat on one axis is refused, as are negative, infinite and NaN extents.
    bool isValid() const { return halfExtents.isFinite() && halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f; }
    PxVec3 halfExtents;
};

// A cooked convex mesh under a scale; the geometry holds no reference, the shape made with it does.
class PxConvexMeshGeometry : public PxGeometry
{
public:
    PxConvexMeshGeometry() : PxGeometry(PxGeometryType::kConvexMesh) {}
    PxConvexMeshGeometry(PxConvexMesh* mesh, const PxMeshScale& meshScale = PxMeshScale())
        : PxGeometry(PxGeometryType::kConvexMesh), scale(meshScale), convexMesh(mesh)
    {
    }
    bool isValid() const { return convexMesh != nullptr && scale.isValid(); }
    PxMeshScale scale;
    PxConvexMesh* convexMesh = nullptr;
};

// An unscoped enum, so that its values combine with | into the PxU32 meshFlags without casts.
enum PxMeshGeometryFlag : PxU32
{
    kPxMeshDoubleSided = 0x2,
};

class PxTriangleMeshGeometry : public PxGeometry
{
public:
    PxTriangleMeshGeometry() : PxGeometry(PxGeometryType::kTriangleMesh) {}
    PxTriangleMeshGeometry(PxTriangleMesh* mesh, const PxMeshScale& meshScale = PxMeshScale(), PxU32 flags = 0)
        : PxGeometry(PxGeometryType::kTriangleMesh), scale(meshScale), meshFlags(flags), triangleMesh(mesh)
    {
    }
    bool isValid() const { return triangleMesh != nullptr && scale.isValid(); }
    PxMeshScale scale;
    PxU32 meshFlags = 0;
    // A plain pointer, as in the convex geometry: copying the geometry copies the pointer, and the
    // mesh has to stay alive while it is used.
    PxTriangleMesh* triangleMesh = nullptr;
};

// Any one of the geometries, by value.
class PxGeometryHolder
{
public:
    // Starts as a sphere of radius 0, which isValid refuses, until something is stored.
    PxGeometryHolder() = default;
    explicit PxGeometryHolder(const PxGeometry& geometry) { storeAny(geometry); }
    // From a geometry of known type, without the dispatch.
    explicit PxGeometryHolder(const PxSphereGeometry& geometry) : m_Type(PxGeometryType::kSphere), m_Sphere(geometry) {}
    explicit PxGeometryHolder(const PxCapsuleGeometry& geometry) : m_Type(PxGeometryType::kCapsule), m_Capsule(geometry) {}
    explicit PxGeometryHolder(const PxBoxGeometry& geometry) : m_Type(PxGeometryType::kBox), m_Box(geometry) {}
    explicit PxGeometryHolder(const PxConvexMeshGeometry& geometry) : m_Type(PxGeometryType::kConvexMesh), m_Convex(geometry) {}
    explicit PxGeometryHolder(const PxTriangleMeshGeometry& geometry) : m_Type(PxGeometryType::kTriangleMesh), m_Triangles(geometry) {}
    // Copies only the member that the tag selects; the other four keep what they held before. The
    // casts are unchecked and rely on the tag matching the geometry's real class.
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
        case PxGeometryType::kConvexMesh:
            m_Convex = static_cast<const PxConvexMeshGeometry&>(geometry);
            break;
        case PxGeometryType::kTriangleMesh:
            m_Triangles = static_cast<const PxTriangleMeshGeometry&>(geometry);
            break;
        }
    }
    PxGeometryType getType() const { return m_Type; }
    // The reference points into this holder, so it lives no longer than the holder does, and a
    // later storeAny may change what it shows or leave it on a member that is no longer the
    // current one.
    const PxGeometry& any() const
    {
        switch (m_Type)
        {
        case PxGeometryType::kCapsule:
            return m_Capsule;
        case PxGeometryType::kBox:
            return m_Box;
        case PxGeometryType::kConvexMesh:
            return m_Convex;
        case PxGeometryType::kTriangleMesh:
            return m_Triangles;
        case PxGeometryType::kSphere:
            break;
        }
        // The sphere is returned after the switch so that every path returns a value.
        return m_Sphere;
    }
    // These accessors do not look at m_Type: ask getType() first, or the member returned may be
    // one that was never stored. Writing through them does not change the type either.
    PxSphereGeometry& sphere() { return m_Sphere; }
    PxCapsuleGeometry& capsule() { return m_Capsule; }
    PxBoxGeometry& box() { return m_Box; }
    PxConvexMeshGeometry& convexMesh() { return m_Convex; }
    PxTriangleMeshGeometry& triangleMesh() { return m_Triangles; }

private:
    // The five geometries sit side by side, not in a union, so each is a constructed object at all
    // times and the holder copies member by member.
    PxGeometryType m_Type = PxGeometryType::kSphere;
    PxSphereGeometry m_Sphere;
    PxCapsuleGeometry m_Capsule;
    PxBoxGeometry m_Box;
    PxConvexMeshGeometry m_Convex;
    PxTriangleMeshGeometry m_Triangles;
};
}
