/*
 * Answers bounds, ray, nearest-point and sphere-sweep questions for one geometry at a pose. Convex
 * and triangle meshes go to the PxMesh functions, except in closestPoint; primitives are solved
 * here, by turning the query into the geometry's local space, testing there and turning the result
 * back. Turning and moving keep lengths, so a distance found locally also holds in the world. A
 * sphere sweep becomes a ray from the sphere's centre against the target grown by the sphere's
 * radius, which lets raycast and sweep share helpers. The helpers expect a unit direction and keep
 * no state between calls.
 */
#include "Platform/PhysX/PxGeometryQuery.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/PxBulletShapes.h"
#include "Platform/PhysX/PxFoundation.h"

namespace physx
{
namespace
{
PxVec3 GeometryQueryAbs(const PxVec3& v)
{
    return PxVec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// The world half sizes of a local box of these half extents turned by q.
PxVec3 GeometryQueryRotatedExtents(const PxQuat& q, const PxVec3& half)
{
    // Each half axis is turned on its own and the absolute parts are added, which reaches the
    // farthest corner on every world axis. Half extents (2, 1, 1) turned 90 degrees about Z give
    // (0, 2, 0) + (1, 0, 0) + (0, 0, 1) = (1, 2, 1).
    return GeometryQueryAbs(q.rotate(PxVec3(half.x, 0, 0))) + GeometryQueryAbs(q.rotate(PxVec3(0, half.y, 0))) +
           GeometryQueryAbs(q.rotate(PxVec3(0, 0, half.z)));
}

// Entry distance of a ray (local space) into a sphere at the centre; false when it misses.
bool GeometryQuerySphere(const PxVec3& origin, const PxVec3& direction, const PxVec3& centre, float radius, float& distance)
{
    // Solves t * t + 2 * b * t + c = 0 for the distance t. The leading factor is 1 only because
    // the direction has unit length.
    const PxVec3 offset = origin - centre;
    const float b = offset.dot(direction);
    const float c = offset.dot(offset) - radius * radius;
    // The origin is in or on the sphere. Testing this first means that below it the origin is
    // known to be outside.
    if (c <= 0.0f)
    {
        distance = 0.0f;
        return true;
    }
    const float discriminant = b * b - c;
    // From outside, a positive b means the ray is moving away from the centre, so both roots lie
    // behind the origin.
    if (b > 0.0f || discriminant < 0.0f)
        return false;
    // The smaller root is the entry. From (-5, 0, 0) along +X at radius 1 about the origin: b =
    // -5, c = 24, the discriminant is 1 and the distance is 4.
    distance = -b - std::sqrt(discriminant);
    return true;
}

// A sphere at the origin, with the outward normal at the hit (against the ray from inside).
bool GeometryQueryCentredSphere(const PxVec3& origin, const PxVec3& direction, float radius, float& distance, PxVec3& normal)
{
    const bool found = GeometryQuerySphere(origin, direction, PxVec3(), radius, distance);
    const PxVec3 point = origin + direction * distance;
    // A point on the surface is one radius from the origin, so dividing by the radius gives unit
    // length. On a miss distance keeps the caller's value, and the normal means nothing.
    normal = distance > 0.0f ? point * (1.0f / radius) : -direction;
    return found;
}

// Cuts the ray with the three pairs of faces: it is inside the box from the last entry to the
// first exit. With half extents of 1, a ray from (-3, 0, 0) along +X enters at 2, leaves at 4 and
// gets the normal (-1, 0, 0).
bool GeometryQueryBox(const PxVec3& origin, const PxVec3& direction, const PxVec3& half, float& distance, PxVec3& normal)
{
    float enter = -INFINITY, leave = INFINITY;
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z}, h[3] = {half.x, half.y, half.z};
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // A ray this close to parallel with a pair of faces would divide by almost zero. It either
        // stays between the two for its whole length or misses the box.
        if (std::fabs(d[i]) < 1e-12f)
        {
            if (o[i] < -h[i] || o[i] > h[i])
                return false;
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
        // A ray moving up an axis comes in through the negative face, whose outward normal is -1
        // on that axis.
        const float faceSign = d[i] > 0.0f ? -1.0f : 1.0f;
        if (t0 > t1)
            std::swap(t0, t1);
        // On a tie, at an edge or corner, the strict test keeps the face of the earlier axis.
        if (t0 > enter)
        {
            enter = t0;
            axis = i;
            sign = faceSign;
        }
        leave = std::min(leave, t1);
    }
    // Either the stretches between the faces do not overlap, or the box lies wholly behind the
    // origin.
    if (enter > leave || leave < 0.0f)
        return false;
    // The entry lies at or behind the origin, so the ray starts in the box and no face was crossed
    // to take a normal from.
    if (enter <= 0.0f || axis < 0)
    {
        distance = 0.0f;
        normal = -direction;
        return true;
    }
    distance = enter;
    normal = PxVec3(axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f);
    return true;
}

bool GeometryQueryCapsule(const PxVec3& origin, const PxVec3& direction, float radius, float halfHeight, float& distance, PxVec3& normal)
{
    // The nearest of the two end spheres and the side cylinder along X.
    bool hit = false;
    float best = INFINITY;
    PxVec3 bestNormal;
    for (float end : {-halfHeight, halfHeight})
    {
        float t = 0.0f;
        const PxVec3 centre(end, 0.0f, 0.0f);
        if (GeometryQuerySphere(origin, direction, centre, radius, t) && t < best)
        {
            best = t;
            bestNormal = origin + direction * t - centre;
            hit = true;
        }
    }
    // The side is a circle in the YZ plane, so the quadratic uses only Y and Z. Here a is the
    // squared length of the direction's YZ part, usually below 1, so the root has to be divided by
    // it.
    const float a = direction.y * direction.y + direction.z * direction.z;
    const float b = origin.y * direction.y + origin.z * direction.z;
    const float c = origin.y * origin.y + origin.z * origin.z - radius * radius;
    if (a > 1e-12f && b * b - a * c >= 0.0f)
    {
        // The clamp turns an entry behind the origin into 0, which suits an origin inside the
        // cylinder but also arises when the cylinder lies behind.
        const float t = std::max(0.0f, (-b - std::sqrt(b * b - a * c)) / a);
        const PxVec3 point = origin + direction * t;
        // The radius test rejects that second case, where the clamped point is the origin and lies
        // outside. Its slack of 1.0001 keeps true surface points that rounding pushed slightly
        // out. The X test limits the side to the part between the sphere centres.
        if (t < best && std::fabs(point.x) <= halfHeight && point.y * point.y + point.z * point.z <= radius * radius * 1.0001f)
        {
            best = t;
            // X is dropped because the side's normal is perpendicular to the axis.
            bestNormal = PxVec3(0.0f, point.y, point.z);
            hit = true;
        }
    }
    if (!hit)
        return false;
    distance = best;
    const float length = bestNormal.magnitude();
    normal = best > 0.0f && length > 0.0f ? bestNormal * (1.0f / length) : -direction;
    return true;
}
// A sphere of radius r swept against a box: the ray against the box rounded by r (three boxes
// grown along one axis each, and capsules along the twelve edges).
bool GeometryQueryRoundedBox(const PxVec3& origin, const PxVec3& direction, const PxVec3& half, float r, float& distance, PxVec3& normal)
{
    bool hit = false;
    float best = INFINITY;
    // Keeps the nearest hit so far. The test is strict, so on a tie the earlier candidate wins,
    // and the boxes are tried before the edges.
    auto keep = [&](bool found, float t, const PxVec3& n) {
        if (found && t < best)
        {
            best = t;
            normal = n;
            hit = true;
        }
    };
    for (int axis = 0; axis < 3; ++axis)
    {
        // Growing one axis moves that pair of flat faces out by r and leaves the other faces in
        // place; the rounded edges and corners are left to the capsules.
        PxVec3 grown = half;
        (axis == 0 ? grown.x : axis == 1 ? grown.y : grown.z) += r;
        float t = 0.0f;
        PxVec3 n;
        const bool found = GeometryQueryBox(origin, direction, grown, t, n);
        keep(found, t, n);
    }
    // Edges along X, Y and Z: the coordinates turned so that the edge lies along X.
    const float h[3] = {half.x, half.y, half.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        // The turn is a cyclic swap, so it keeps handedness, and back undoes it. For axis 1, (1,
        // 2, 3) becomes (2, 3, 1) and back gives (1, 2, 3).
        auto turn = [axis](const PxVec3& v) {
            return axis == 0 ? v : axis == 1 ? PxVec3(v.y, v.z, v.x) : PxVec3(v.z, v.x, v.y);
        };
        auto back = [axis](const PxVec3& v) {
            return axis == 0 ? v : axis == 1 ? PxVec3(v.z, v.x, v.y) : PxVec3(v.y, v.z, v.x);
        };
        // The two side extents follow the same cyclic order as turn, so s1 and s2 are the turned Y
        // and Z of the edge.
        const float along = h[axis], side1 = h[(axis + 1) % 3], side2 = h[(axis + 2) % 3];
        for (float s1 : {-side1, side1})
            for (float s2 : {-side2, side2})
            {
                float t = 0.0f;
                PxVec3 n;
                // Subtracting the middle of the edge from the origin puts the edge on the X axis,
                // centred where the capsule test expects it. The capsule's round ends form the
                // box's corners.
                const bool found = GeometryQueryCapsule(turn(origin) - PxVec3(0.0f, s1, s2), turn(direction), r, along, t, n);
                keep(found, t, back(n));
            }
    }
    if (!hit)
        return false;
    distance = best;
    return true;
}
}

namespace PxGeometryQuery
{
PxBounds3 getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, float inflation)
{
    if (geometry.getType() == PxGeometryType::kConvexMesh || geometry.getType() == PxGeometryType::kTriangleMesh)
        return PxMeshWorldBounds(geometry, pose, inflation);
    PxVec3 half;
    switch (geometry.getType())
    {
    // Meshes have already returned above; the cases only make the switch name every type.
    case PxGeometryType::kConvexMesh:
    case PxGeometryType::kTriangleMesh:
        break;
    case PxGeometryType::kBox:
        half = GeometryQueryRotatedExtents(pose.q, static_cast<const PxBoxGeometry&>(geometry).halfExtents);
        break;
    case PxGeometryType::kSphere:
    {
        const float r = static_cast<const PxSphereGeometry&>(geometry).radius;
        half = PxVec3(r, r, r);
        break;
    }
    case PxGeometryType::kCapsule:
    {
        const PxCapsuleGeometry& capsule = static_cast<const PxCapsuleGeometry&>(geometry);
        // The turned axis reaches its end centres, and the radius adds the same amount on each
        // world axis whatever the rotation.
        half = GeometryQueryAbs(pose.q.rotate(PxVec3(capsule.halfHeight, 0.0f, 0.0f))) + PxVec3(capsule.radius, capsule.radius, capsule.radius);
        break;
    }
    }
    half = half * inflation;
    return PxBounds3{pose.p - half, pose.p + half};
}

PxU32 raycast(const PxVec3& origin, const PxVec3& unitDirection, const PxGeometry& geometry, const PxTransform& pose, float maxDistance,
              PxRaycastHit& hit)
{
    // Written as a negated >= so that a NaN distance is refused along with negative ones; infinity
    // is accepted.
    if (!origin.isFinite() || !unitDirection.isFinite() || !(maxDistance >= 0.0f))
        return 0;
    if (geometry.getType() == PxGeometryType::kConvexMesh || geometry.getType() == PxGeometryType::kTriangleMesh)
        return PxMeshRaycast(origin, unitDirection, geometry, pose, maxDistance, hit);
    const PxVec3 localOrigin = pose.q.rotateInv(origin - pose.p);
    const PxVec3 localDirection = pose.q.rotateInv(unitDirection);
    float distance = 0.0f;
    PxVec3 normal;
    bool found = false;
    switch (geometry.getType())
    {
    case PxGeometryType::kConvexMesh:
    case PxGeometryType::kTriangleMesh:
        break;
    case PxGeometryType::kBox:
        found = GeometryQueryBox(localOrigin, localDirection, static_cast<const PxBoxGeometry&>(geometry).halfExtents, distance, normal);
        break;
    case PxGeometryType::kSphere:
    {
        const float radius = static_cast<const PxSphereGeometry&>(geometry).radius;
        found = GeometryQueryCentredSphere(localOrigin, localDirection, radius, distance, normal);
        break;
    }
    case PxGeometryType::kCapsule:
    {
        const PxCapsuleGeometry& capsule = static_cast<const PxCapsuleGeometry&>(geometry);
        found = GeometryQueryCapsule(localOrigin, localDirection, capsule.radius, capsule.halfHeight, distance, normal);
        break;
    }
    }
    // A hit at exactly maxDistance still counts. For primitives, hit is left untouched when the
    // answer is 0.
    if (!found || distance > maxDistance)
        return 0;
    hit.distance = distance;
    hit.position = origin + unitDirection * distance;
    hit.normal = pose.q.rotate(normal);
    return 1;
}

PxVec3 closestPoint(const PxVec3& point, const PxGeometry& geometry, const PxTransform& pose)
{
    const PxVec3 local = pose.q.rotateInv(point - pose.p);
    // This start value is the answer for a point already inside a sphere or capsule, and for
    // meshes.
    PxVec3 nearest = local;
    switch (geometry.getType())
    {
    case PxGeometryType::kConvexMesh:
    case PxGeometryType::kTriangleMesh:
        break;
    case PxGeometryType::kBox:
    {
        const PxVec3& h = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
        nearest = PxVec3(std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z));
        break;
    }
    case PxGeometryType::kSphere:
    {
        const float r = static_cast<const PxSphereGeometry&>(geometry).radius;
        const float length = local.magnitude();
        // Being longer than a radius that is not negative also means length is not zero, so the
        // division is defined.
        if (length > r)
            nearest = local * (r / length);
        break;
    }
    case PxGeometryType::kCapsule:
    {
        const PxCapsuleGeometry& capsule = static_cast<const PxCapsuleGeometry&>(geometry);
        // The nearest point of the axis comes first, then at most one radius outwards. With
        // halfHeight 2 and radius 1, the point (5, 0, 0) gives the axis point (2, 0, 0) and the
        // answer (3, 0, 0).
        const PxVec3 axisPoint(std::clamp(local.x, -capsule.halfHeight, capsule.halfHeight), 0.0f, 0.0f);
        const PxVec3 offset = local - axisPoint;
        const float length = offset.magnitude();
        if (length > capsule.radius)
            nearest = axisPoint + offset * (capsule.radius / length);
        break;
    }
    }
    return pose.transform(nearest);
}

PxU32 sweep(const PxVec3& unitDirection, float maxDistance, const PxGeometry& geometry0, const PxTransform& pose0, const PxGeometry& geometry1,
            const PxTransform& pose1, PxRaycastHit& hit)
{
    if (geometry0.getType() != PxGeometryType::kSphere)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxGeometryQuery::sweep: only spheres are swept");
        return 0;
    }
    const float r = static_cast<const PxSphereGeometry&>(geometry0).radius;
    // Only the position of pose0 matters, since turning a sphere changes nothing.
    if (!pose0.p.isFinite() || !unitDirection.isFinite() || !(maxDistance >= 0.0f))
        return 0;
    if (geometry1.getType() == PxGeometryType::kConvexMesh || geometry1.getType() == PxGeometryType::kTriangleMesh)
        return PxMeshSweepSphere(r, pose0.p, unitDirection, maxDistance, geometry1, pose1, hit);
    const PxVec3 localOrigin = pose1.q.rotateInv(pose0.p - pose1.p);
    const PxVec3 localDirection = pose1.q.rotateInv(unitDirection);
    float distance = 0.0f;
    PxVec3 normal;
    bool found = false;
    switch (geometry1.getType())
    {
    case PxGeometryType::kConvexMesh:
    case PxGeometryType::kTriangleMesh:
        break;
    case PxGeometryType::kBox:
        found = GeometryQueryRoundedBox(localOrigin, localDirection, static_cast<const PxBoxGeometry&>(geometry1).halfExtents, r, distance, normal);
        break;
    case PxGeometryType::kSphere:
    {
        // The swept centre touches when it is the sum of the radii away. A sphere of 0.5 moving
        // towards one of radius 2 whose centre is 10 away hits at 7.5.
        const float radius = static_cast<const PxSphereGeometry&>(geometry1).radius + r;
        found = GeometryQueryCentredSphere(localOrigin, localDirection, radius, distance, normal);
        break;
    }
    case PxGeometryType::kCapsule:
    {
        const PxCapsuleGeometry& capsule = static_cast<const PxCapsuleGeometry&>(geometry1);
        found = GeometryQueryCapsule(localOrigin, localDirection, capsule.radius + r, capsule.halfHeight, distance, normal);
        break;
    }
    }
    if (!found || distance > maxDistance)
        return 0;
    hit.distance = distance;
    // The step back by r below holds only for a first touch, not for spheres that already overlap,
    // so the position comes from closestPoint.
    if (distance <= 0.0f)
    {
        hit.position = closestPoint(pose0.p, geometry1, pose1);
        hit.normal = -unitDirection;
        return 1;
    }
    hit.normal = pose1.q.rotate(normal);
    // From the sphere's centre at contact, one radius against the normal reaches the surface: in
    // the example above, 7.5 + 0.5 = 8, which is 10 - 2.
    hit.position = pose0.p + unitDirection * distance - hit.normal * r;
    return 1;
}
}
}
