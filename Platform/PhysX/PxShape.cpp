/*
 * Keeps a shape's geometry as plain members with a type tag and builds the matching Bullet
 * collision shape from them. StoreGeometry checks and stores, getGeometry puts the stored values
 * back together, and BuildBulletShape turns them into a Bullet object that points back to the
 * shape. Changes of geometry, pose and flags first ask the actor whether a step is running, then
 * do their work between its beginShapeChange and endShapeChange. A mesh is reference counted and
 * held from the moment it is stored until another geometry replaces it or the shape dies.
 */
#include "Platform/PhysX/PxShape.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "Platform/PhysX/PxBulletConversions.h"
#include "Platform/PhysX/PxBulletShapes.h"
#include "Platform/PhysX/PxFoundation.h"
#include "Platform/PhysX/PxMesh.h"
#include "Platform/PhysX/PxRigidActor.h"

namespace physx
{
namespace
{
// Bullet's default collision margin; thin boxes get a thinner one so that their corners stay.
constexpr float kShapeBoxMargin = 0.04f;
// Hulls keep their corners nearly sharp.
constexpr float kShapeHullMargin = 0.01f;

// Atomic so that shapes made on different threads get different serials. Relaxed order is enough,
// as no other data is published through the counter.
std::atomic<PxU64> s_NextShapeSerial{0};

// Either flag alone or neither is valid; just the two together are refused. Other bits are not
// looked at.
bool ShapeFlagsValid(PxU32 flags)
{
    return (flags & (kPxShapeSimulation | kPxShapeTrigger)) != (kPxShapeSimulation | kPxShapeTrigger);
}
}

// StoreGeometry must come first, because the Bullet shape is built from the stored members and not
// from the argument. Its result is not looked at here, so the geometry has to be valid already.
PxShape::PxShape(PxRigidActor& actor, const PxGeometry& geometry, PxMaterial& material, const PxTransform& localPose, PxU32 flags)
    : m_Actor(actor), m_LocalPose(localPose), m_Flags(flags), m_Material(&material),
      m_Serial(s_NextShapeSerial.fetch_add(1, std::memory_order_relaxed))
{
    StoreGeometry(geometry);
    BuildBulletShape();
}

PxShape::~PxShape()
{
    // The Bullet shape goes before the mesh reference, since a scaled triangle mesh shape refers
    // to the Bullet shape inside the mesh.
    PxDelete(m_BulletShape);
    ReleaseMesh();
}

// Goes by m_Type, so it must run while the type still names the old geometry. Both pointers end up
// null, which makes a second call harmless.
void PxShape::ReleaseMesh()
{
    if (m_Type == PxGeometryType::kConvexMesh && m_ConvexMesh.convexMesh != nullptr)
        m_ConvexMesh.convexMesh->release();
    if (m_Type == PxGeometryType::kTriangleMesh && m_TriangleMesh.triangleMesh != nullptr)
        m_TriangleMesh.triangleMesh->release();
    m_ConvexMesh.convexMesh = nullptr;
    m_TriangleMesh.triangleMesh = nullptr;
}

void PxShape::release()
{
    // The actor may refuse, and then the shape lives on unchanged. After a successful detach the
    // object is freed, so nothing may use it past this line.
    if (m_Actor.detachShape(*this))
        PxDelete(this);
}

// Each case validates before it writes, so a false result leaves the shape as it was. Values of a
// former type may stay behind, such as m_HalfExtents after a change from box to sphere; they do no
// harm because readers go by m_Type.
bool PxShape::StoreGeometry(const PxGeometry& geometry)
{
    switch (geometry.getType())
    {
    case PxGeometryType::kBox:
        if (!static_cast<const PxBoxGeometry&>(geometry).isValid())
            return false;
        m_HalfExtents = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
        break;
    case PxGeometryType::kSphere:
        if (!static_cast<const PxSphereGeometry&>(geometry).isValid())
            return false;
        m_Radius = static_cast<const PxSphereGeometry&>(geometry).radius;
        break;
    case PxGeometryType::kCapsule:
        if (!static_cast<const PxCapsuleGeometry&>(geometry).isValid())
            return false;
        m_Radius = static_cast<const PxCapsuleGeometry&>(geometry).radius;
        m_HalfHeight = static_cast<const PxCapsuleGeometry&>(geometry).halfHeight;
        break;
    case PxGeometryType::kConvexMesh:
    {
        const PxConvexMeshGeometry& convex = static_cast<const PxConvexMeshGeometry&>(geometry);
        if (!convex.isValid())
            return false;
        // The new mesh is acquired before the old one is released. If both are the same mesh, its
        // count goes from 1 to 2 and back to 1 and does not reach 0 in between.
        convex.convexMesh->acquireReference();
        ReleaseMesh();
        m_ConvexMesh = convex;
        break;
    }
    case PxGeometryType::kTriangleMesh:
    {
        const PxTriangleMeshGeometry& triangles = static_cast<const PxTriangleMeshGeometry&>(geometry);
        if (!triangles.isValid())
            return false;
        triangles.triangleMesh->acquireReference();
        ReleaseMesh();
        m_TriangleMesh = triangles;
        break;
    }
    default:
        return false;
    }
    // The mesh cases have already released the old mesh. Doing it again would drop the one just
    // stored when a convex mesh replaces a convex mesh.
    if (geometry.getType() != PxGeometryType::kConvexMesh && geometry.getType() != PxGeometryType::kTriangleMesh)
        ReleaseMesh();
    // Set last, because ReleaseMesh above still needs the old type.
    m_Type = geometry.getType();
    return true;
}

// Deletes the current Bullet shape, so a caller that still needs the old one must take it out of
// m_BulletShape first, as setGeometry does.
void PxShape::BuildBulletShape()
{
    PxDelete(m_BulletShape);
    m_BulletShape = PxCreateBulletShape(getGeometry().any());
    // Scene queries get from a trigger's collision object back to its PxShape through this
    // pointer.
    m_BulletShape->setUserPointer(this);
}

// Returns a new Bullet shape that the caller owns and frees with PxDelete. The geometry must be
// valid, as nothing is checked here.
btCollisionShape* PxCreateBulletShape(const PxGeometry& geometry)
{
    switch (geometry.getType())
    {
    case PxGeometryType::kBox:
    {
        const PxVec3& half = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
        btBoxShape* box = PxNew<btBoxShape>("btBoxShape", ToBullet(half));
        // The margin is at most half the smallest half extent. Half extents (1, 0.02, 1) give
        // 0.01, while a box of (1, 1, 1) gets the full 0.04.
        box->setMargin(std::min(kShapeBoxMargin, 0.5f * std::min(half.x, std::min(half.y, half.z))));
        return box;
    }
    case PxGeometryType::kCapsule:
    {
        const PxCapsuleGeometry& capsule = static_cast<const PxCapsuleGeometry&>(geometry);
        // Bullet takes the whole distance between the cap centres: radius 0.5 and half height 1
        // give a height of 2 and a total length of 3 along x.
        return PxNew<btCapsuleShapeX>("btCapsuleShapeX", capsule.radius, 2.0f * capsule.halfHeight);
    }
    case PxGeometryType::kConvexMesh:
    {
        const PxConvexMeshGeometry& convex = static_cast<const PxConvexMeshGeometry&>(geometry);
        const PxConvexMesh& mesh = *convex.convexMesh;
        // Bullet copies the vertices, stepping by the size of a PxVec3. The scale is set on this
        // hull alone, so shapes with different scales can share one mesh.
        btConvexHullShape* hull = PxNew<btConvexHullShape>("btConvexHullShape", &mesh.getVertices()->x, int(mesh.getNbVertices()),
                                                           int(sizeof(PxVec3)));
        hull->setLocalScaling(ToBullet(convex.scale.scale));
        hull->setMargin(kShapeHullMargin);
        return hull;
    }
    case PxGeometryType::kTriangleMesh:
    {
        const PxTriangleMeshGeometry& triangles = static_cast<const PxTriangleMeshGeometry&>(geometry);
        // A thin wrapper that adds the scale to the mesh's own Bullet shape. It copies no
        // triangles, so the mesh must outlive it.
        return PxNew<btScaledBvhTriangleMeshShape>("btScaledBvhTriangleMeshShape", &triangles.triangleMesh->getBulletShape(),
                                                   ToBullet(triangles.scale.scale));
    }
    // The sphere is built after the switch, so that the function returns a shape on every path.
    case PxGeometryType::kSphere:
        break;
    }
    return PxNew<btSphereShape>("btSphereShape", static_cast<const PxSphereGeometry&>(geometry).radius);
}

// Answers false for another type and leaves the argument untouched; the four getters below do the
// same.
bool PxShape::getBoxGeometry(PxBoxGeometry& geometry) const
{
    if (m_Type != PxGeometryType::kBox)
        return false;
    geometry = PxBoxGeometry(m_HalfExtents);
    return true;
}

bool PxShape::getSphereGeometry(PxSphereGeometry& geometry) const
{
    if (m_Type != PxGeometryType::kSphere)
        return false;
    geometry = PxSphereGeometry(m_Radius);
    return true;
}

bool PxShape::getCapsuleGeometry(PxCapsuleGeometry& geometry) const
{
    if (m_Type != PxGeometryType::kCapsule)
        return false;
    geometry = PxCapsuleGeometry(m_Radius, m_HalfHeight);
    return true;
}

bool PxShape::getConvexMeshGeometry(PxConvexMeshGeometry& geometry) const
{
    if (m_Type != PxGeometryType::kConvexMesh)
        return false;
    // No reference is acquired here, so the mesh pointer handed out relies on the shape's own
    // hold.
    geometry = m_ConvexMesh;
    return true;
}

bool PxShape::getTriangleMeshGeometry(PxTriangleMeshGeometry& geometry) const
{
    if (m_Type != PxGeometryType::kTriangleMesh)
        return false;
    geometry = m_TriangleMesh;
    return true;
}

// The holder is put together afresh on each call, so later changes to the shape's dimensions do
// not show in one already returned.
PxGeometryHolder PxShape::getGeometry() const
{
    switch (m_Type)
    {
    case PxGeometryType::kConvexMesh:
        return PxGeometryHolder(m_ConvexMesh);
    case PxGeometryType::kTriangleMesh:
        return PxGeometryHolder(m_TriangleMesh);
    case PxGeometryType::kBox:
        return PxGeometryHolder(PxBoxGeometry(m_HalfExtents));
    case PxGeometryType::kCapsule:
        return PxGeometryHolder(PxCapsuleGeometry(m_Radius, m_HalfHeight));
    case PxGeometryType::kSphere:
        break;
    }
    return PxGeometryHolder(PxSphereGeometry(m_Radius));
}

void PxShape::setGeometry(const PxGeometry& geometry)
{
    if (m_Actor.refuseWhileSimulating("PxShape::setGeometry"))
        return;
    if (!StoreGeometry(geometry))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxShape::setGeometry: invalid geometry");
        return;
    }
    // The old Bullet shape goes once no compound or trigger object refers to it.
    m_Actor.beginShapeChange(*this);
    btCollisionShape* old = m_BulletShape;
    // Cleared so that BuildBulletShape does not delete the old shape, which the actor's objects
    // may still use until endShapeChange.
    m_BulletShape = nullptr;
    BuildBulletShape();
    m_Actor.endShapeChange(*this);
    PxDelete(old);
}

void PxShape::setLocalPose(const PxTransform& pose)
{
    if (m_Actor.refuseWhileSimulating("PxShape::setLocalPose"))
        return;
    if (!pose.isValid())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxShape::setLocalPose: pose is not valid");
        return;
    }
    // The same pose, bit for bit, changes nothing: its objects stay as they are (a body's colliders
    // are posed again each time the body's object moves, mostly to where they were).
    if (std::memcmp(&pose, &m_LocalPose, sizeof(PxTransform)) == 0)
        return;
    // The pose is written between the two calls, so endShapeChange sees the new one. As the
    // comparison above goes by bits, 0.0 and -0.0 count as different and come through here.
    m_Actor.beginShapeChange(*this);
    m_LocalPose = pose;
    m_Actor.endShapeChange(*this);
}

void PxShape::setFlag(PxShapeFlag flag, bool value)
{
    // The combined flags are checked as a whole. To turn a simulation shape into a trigger, clear
    // the simulation flag first or pass both changes to setFlags at once; setting the trigger flag
    // first is refused.
    setFlags(value ? (m_Flags | flag) : (m_Flags & ~flag));
}

void PxShape::setFlags(PxU32 flags)
{
    if (m_Actor.refuseWhileSimulating("PxShape::setFlags"))
        return;
    if (!ShapeFlagsValid(flags))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                "PxShape::setFlags: a shape cannot be a simulation shape and a trigger");
        return;
    }
    // Unchanged flags return early, which spares the actor the update and keeps the shape's pairs.
    if (flags == m_Flags)
        return;
    m_Actor.beginShapeChange(*this);
    // A shape that becomes or stops being a trigger forms new pairs.
    if (((flags ^ m_Flags) & kPxShapeTrigger) != 0)
        m_Actor.forgetShapePairs(*this);
    // Written after the old pairs are forgotten and before endShapeChange, so that the actor
    // finishes the change with the new flags.
    m_Flags = flags;
    m_Actor.endShapeChange(*this);
}

// The rest offset must stay strictly below the contact offset after each call, so order matters
// when both change. From 0 and 0.02 to 0.05 and 0.1, set the contact offset first; a rest offset
// of 0.05 would be refused while the contact offset is 0.02.
void PxShape::setContactOffset(float offset)
{
    if (!std::isfinite(offset) || offset <= m_RestOffset)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                "PxShape::setContactOffset: offset must be finite and greater than the rest offset");
        return;
    }
    m_ContactOffset = offset;
}

// The mirror of setContactOffset: when both offsets go below the present rest offset, this one has
// to be set first.
void PxShape::setRestOffset(float offset)
{
    if (!std::isfinite(offset) || offset >= m_ContactOffset)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                "PxShape::setRestOffset: offset must be finite and less than the contact offset");
        return;
    }
    m_RestOffset = offset;
}

void PxShape::setMaterials(PxMaterial* const* materials, PxU16 count)
{
    if (materials == nullptr || count == 0 || materials[0] == nullptr)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxShape::setMaterials: no material given");
        return;
    }
    // A shape has one material, so the entries after the first are ignored.
    m_Material = materials[0];
}

// Writes one entry at most and returns how many it wrote, 0 when there is no room.
PxU32 PxShape::getMaterials(PxMaterial** buffer, PxU32 size) const
{
    if (buffer == nullptr || size == 0)
        return 0;
    buffer[0] = m_Material;
    return 1;
}
}
