// Geometry queries on convex and triangle meshes, through Bullet's single-object ray and convex
// sweep tests on a Bullet shape built for the query (a triangle mesh's tree is shared, only its
// scaled view is new).
#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "Platform/PhysX/PxBulletConversions.h"
#include "Platform/PhysX/PxBulletShapes.h"
#include "Platform/PhysX/PxGeometryQuery.h"
#include "Platform/PhysX/PxMesh.h"

namespace physx
{
namespace
{
// A Bullet shape of the geometry and a collision object at the pose, for one query; an unscaled
// triangle mesh lends its own shape.
class MeshQueryObject
{
public:
    MeshQueryObject(const PxGeometry& geometry, const PxTransform& pose)
    {
        const PxTriangleMeshGeometry* triangles =
            geometry.getType() == PxGeometryType::kTriangleMesh ? &static_cast<const PxTriangleMeshGeometry&>(geometry) : nullptr;
        // The scale is compared exactly: only a scale of precisely one borrows the mesh's own
        // shape. m_Owned then stays null, which keeps the destructor from freeing a shape that
        // other users share.
        if (triangles != nullptr && triangles->scale.scale == PxVec3(1.0f, 1.0f, 1.0f))
            m_Shape = &triangles->triangleMesh->getBulletShape();
        else
        {
            m_Shape = PxCreateBulletShape(geometry);
            m_Owned = m_Shape;
        }
        m_Object.setCollisionShape(m_Shape);
        m_Object.setWorldTransform(ToBullet(pose));
    }
    ~MeshQueryObject() { PxDelete(m_Owned); }
    // A copy would hold the same m_Owned and delete it a second time.
    MeshQueryObject(const MeshQueryObject&) = delete;
    MeshQueryObject& operator=(const MeshQueryObject&) = delete;

    btCollisionObject& Object() { return m_Object; }
    btCollisionShape& Shape() { return *m_Shape; }

private:
    btCollisionShape* m_Shape;
    btCollisionShape* m_Owned = nullptr;
    btCollisionObject m_Object;
};

// The closest hit and, on a triangle mesh, the triangle it lies on.
struct MeshQueryClosestRay : btCollisionWorld::ClosestRayResultCallback
{
    MeshQueryClosestRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // The triangle is noted before the base class call, because that call lowers
        // m_closestHitFraction to this hit's fraction. A hit without shape info resets the index
        // to -1, so a triangle from a farther hit cannot linger.
        if (result.m_hitFraction <= m_closestHitFraction)
            m_Triangle = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int m_Triangle = -1;
};

PxVec3 MeshQueryScaled(const PxVec3& v, const PxVec3& scale)
{
    return PxVec3(v.x * scale.x, v.y * scale.y, v.z * scale.z);
}

// The mesh's local bounds under its scale, as a centre and half sizes.
void MeshQueryLocalBox(const PxGeometry& geometry, PxVec3& centre, PxVec3& half)
{
    const bool convex = geometry.getType() == PxGeometryType::kConvexMesh;
    const PxBounds3& bounds = convex ? static_cast<const PxConvexMeshGeometry&>(geometry).convexMesh->getLocalBounds()
                                     : static_cast<const PxTriangleMeshGeometry&>(geometry).triangleMesh->getLocalBounds();
    const PxVec3 scale = convex ? static_cast<const PxConvexMeshGeometry&>(geometry).scale.scale
                                : static_cast<const PxTriangleMeshGeometry&>(geometry).scale.scale;
    // A negative scale swaps the corners, so the half sizes need absolute values. With x from -1
    // to 3 and a scale of -2, a.x is 2 and b.x is -6, which gives a centre of -2 and a half size
    // of 4.
    const PxVec3 a = MeshQueryScaled(bounds.minimum, scale);
    const PxVec3 b = MeshQueryScaled(bounds.maximum, scale);
    centre = (a + b) * 0.5f;
    half = PxVec3(std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(b.z - a.z)) * 0.5f;
}

// A segment long enough to cross the whole mesh from the origin, and no longer than asked.
float MeshQueryReach(const PxVec3& origin, const PxGeometry& geometry, const PxTransform& pose, float maxDistance)
{
    const PxBounds3 bounds = PxMeshWorldBounds(geometry, pose, 1.0f);
    const PxVec3 centre = (bounds.minimum + bounds.maximum) * 0.5f;
    const float radius = (bounds.maximum - bounds.minimum).magnitude() * 0.5f;
    // The radius is half the diagonal of the world box, so the sum passes the far side of the mesh
    // from any origin. An origin 10 from the centre of a mesh of radius 2 gets at most 13, even
    // when maxDistance is the largest float; the segment's end stays finite and the hit fraction
    // keeps its precision.
    return std::min(maxDistance, (origin - centre).magnitude() + radius + 1.0f);
}

// Barycentric coordinates of the point on the triangle's world corners (v along b, u along c... as
// the kit gives them: the point is (1 - u - v) a + u b + v c).
void MeshQueryBarycentric(const PxTriangleMeshGeometry& geometry, const PxTransform& pose, PxU32 triangle, const PxVec3& point, float& u,
                          float& v)
{
    const PxTriangleMesh& mesh = *geometry.triangleMesh;
    const PxU16* indices = static_cast<const PxU16*>(mesh.getTriangles()) + 3 * size_t(triangle);
    PxVec3 corners[3];
    // The scale applies in mesh space, before the pose, so that the corners land in the same world
    // space as the point.
    for (int i = 0; i < 3; ++i)
        corners[i] = pose.transform(MeshQueryScaled(mesh.getVertices()[indices[i]], geometry.scale.scale));
    const PxVec3 e1 = corners[1] - corners[0], e2 = corners[2] - corners[0], p = point - corners[0];
    // Solves p = u e1 + v e2 by taking dot products with both edges. For corners (0,0,0), (2,0,0),
    // (0,2,0) and the point (1,0.5,0): d11 and d22 are 4, d12 is 0, p1 is 2 and p2 is 1, so u =
    // 8/16 = 0.5 and v = 4/16 = 0.25.
    const float d11 = e1.dot(e1), d12 = e1.dot(e2), d22 = e2.dot(e2), p1 = p.dot(e1), p2 = p.dot(e2);
    const float denominator = d11 * d22 - d12 * d12;
    // A triangle without area has no unique solution; u and v keep the values the caller set
    // beforehand.
    if (denominator == 0.0f)
        return;
    u = (d22 * p1 - d12 * p2) / denominator;
    v = (d11 * p2 - d12 * p1) / denominator;
}
}

PxBounds3 PxMeshWorldBounds(const PxGeometry& geometry, const PxTransform& pose, float inflation)
{
    PxVec3 centre, half;
    MeshQueryLocalBox(geometry, centre, half);
    const PxQuat& q = pose.q;
    const auto absolute = [](const PxVec3& v) { return PxVec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); };
    // Each half axis is rotated by itself and the absolute parts are added, which gives the
    // axis-aligned box around the rotated one. Half sizes (1,2,3) turned 90 degrees about z become
    // (2,1,3). Inflation multiplies the sizes about the centre, so 1 leaves the box as it is.
    const PxVec3 extents =
        (absolute(q.rotate(PxVec3(half.x, 0, 0))) + absolute(q.rotate(PxVec3(0, half.y, 0))) + absolute(q.rotate(PxVec3(0, 0, half.z)))) *
        inflation;
    const PxVec3 worldCentre = pose.transform(centre);
    return PxBounds3{worldCentre - extents, worldCentre + extents};
}

PxU32 PxMeshRaycast(const PxVec3& origin, const PxVec3& unitDirection, const PxGeometry& geometry, const PxTransform& pose, float maxDistance,
                    PxRaycastHit& hit)
{
    const float reach = MeshQueryReach(origin, geometry, pose, maxDistance);
    // Written as a negated comparison so that a NaN reach is turned away along with zero and
    // negative ones.
    if (!(reach > 0.0f))
        return 0;
    MeshQueryObject query(geometry, pose);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unitDirection * reach);
    MeshQueryClosestRay result(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to), &query.Object(),
                                    &query.Shape(), query.Object().getWorldTransform(), result);
    if (!result.hasHit())
        return 0;
    // Bullet's fraction runs along the shortened segment, so it is multiplied by reach and not by
    // maxDistance: 0.25 of a reach of 8 is a distance of 2.
    hit.distance = result.m_closestHitFraction * reach;
    hit.position = origin + unitDirection * hit.distance;
    // Normalizing a zero vector would divide by zero, so the normal then falls back to facing back
    // along the ray.
    const btVector3 normal = result.m_hitNormalWorld.length2() > 0.0f ? result.m_hitNormalWorld.normalized() : -ToBullet(unitDirection);
    hit.normal = FromBullet(normal);
    // These values stand for a convex mesh hit; only a triangle hit replaces them below. They also
    // have to be set before MeshQueryBarycentric, which may leave u and v untouched.
    hit.faceIndex = 0xFFFFFFFFu;
    hit.u = hit.v = 0.0f;
    if (geometry.getType() == PxGeometryType::kTriangleMesh && result.m_Triangle >= 0)
    {
        const PxTriangleMeshGeometry& triangles = static_cast<const PxTriangleMeshGeometry&>(geometry);
        if (PxU32(result.m_Triangle) < triangles.triangleMesh->getNbTriangles())
        {
            hit.faceIndex = PxU32(result.m_Triangle);
            MeshQueryBarycentric(triangles, pose, hit.faceIndex, hit.position, hit.u, hit.v);
        }
    }
    return 1;
}

PxU32 PxMeshSweepSphere(float radius, const PxVec3& start, const PxVec3& unitDirection, float maxDistance, const PxGeometry& geometry,
                        const PxTransform& pose, PxRaycastHit& hit)
{
    // The radius is added because the sphere's centre travels the segment while its surface does
    // the touching. This also gives a sweep with a maxDistance of 0 a segment to test.
    const float reach = MeshQueryReach(start, geometry, pose, maxDistance) + radius;
    if (!(reach > 0.0f))
        return 0;
    MeshQueryObject query(geometry, pose);
    btSphereShape sphere(radius);
    const btVector3 from = ToBullet(start);
    const btVector3 to = ToBullet(start + unitDirection * reach);
    btCollisionWorld::ClosestConvexResultCallback result(from, to);
    btCollisionWorld::objectQuerySingle(&sphere, btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                        &query.Object(), &query.Shape(), query.Object().getWorldTransform(), result, 0.0f);
    if (!result.hasHit())
        return 0;
    hit.distance = result.m_closestHitFraction * reach;
    // The added radius can carry the segment beyond the requested distance. With maxDistance 5 and
    // radius 1 the reach may be 6, and a hit at fraction 0.9 lies at 5.4, so it is dropped.
    if (hit.distance > maxDistance)
        return 0;
    // The position is the contact point on the mesh, not the sphere's centre. The hit's faceIndex,
    // u and v are not written here.
    hit.position = FromBullet(result.m_hitPointWorld);
    hit.normal = result.m_hitNormalWorld.length2() > 0.0f ? FromBullet(result.m_hitNormalWorld.normalized()) : -unitDirection;
    return 1;
}
}
