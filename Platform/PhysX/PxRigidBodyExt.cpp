/*
 * Turns a body's simulation shapes into mass properties, and a force at a point into a force plus
 * a torque. The mass calculation walks the shape list twice: first for the total volume and the
 * centre of mass, then to share the mass out by volume and sum the inertia about that centre. The
 * sum is diagonalised because the body takes three principal moments and a mass frame, not a full
 * matrix.
 */
#include <LinearMath/btMatrix3x3.h>

#include "Platform/PhysX/PxBulletConversions.h"
#include "Platform/PhysX/PxMesh.h"
#include "Platform/PhysX/PxRigidActor.h"

namespace physx
{
namespace
{
constexpr float kRigidBodyExtPi = 3.14159265358979f;

struct RigidBodyExtShapeMass
{
    float volume = 0.0f;
    // Inertia per unit mass about the shape's centre, along its own axes.
    btVector3 inertia;
};

RigidBodyExtShapeMass RigidBodyExtMassOf(const PxShape& shape)
{
    RigidBodyExtShapeMass result;
    PxBoxGeometry box;
    PxSphereGeometry sphere;
    PxCapsuleGeometry capsule;
    PxConvexMeshGeometry convex;
    if (shape.getConvexMeshGeometry(convex))
    {
        // A hull weighs as its scaled bounds; triangle meshes have no volume.
        const PxBounds3& bounds = convex.convexMesh->getLocalBounds();
        const PxVec3 s = convex.scale.scale;
        box.halfExtents = PxVec3(std::fabs(s.x) * (bounds.maximum.x - bounds.minimum.x), std::fabs(s.y) * (bounds.maximum.y - bounds.minimum.y),
                                 std::fabs(s.z) * (bounds.maximum.z - bounds.minimum.z)) *
                          0.5f;
    }
    // For a hull the mesh pointer is already set, so the short circuit skips getBoxGeometry and
    // keeps the half extents worked out above.
    if (convex.convexMesh != nullptr || shape.getBoxGeometry(box))
    {
        const PxVec3 h = box.halfExtents;
        result.volume = 8.0f * h.x * h.y * h.z;
        // Half extents (1, 2, 3) give volume 48 and, per unit mass, (13, 10, 5) / 3.
        result.inertia = btVector3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) / 3.0f;
    }
    else if (shape.getSphereGeometry(sphere))
    {
        const float r = sphere.radius;
        result.volume = 4.0f / 3.0f * kRigidBodyExtPi * r * r * r;
        result.inertia = btVector3(1.0f, 1.0f, 1.0f) * (0.4f * r * r);
    }
    else if (shape.getCapsuleGeometry(capsule))
    {
        // A cylinder along X and two hemispheres whose centres of mass lie 3r/8 beyond its ends.
        const float r = capsule.radius, h = capsule.halfHeight;
        const float cylinder = kRigidBodyExtPi * r * r * 2.0f * h;
        const float spheres = 4.0f / 3.0f * kRigidBodyExtPi * r * r * r;
        result.volume = cylinder + spheres;
        const float axial = cylinder * 0.5f * r * r + spheres * 0.4f * r * r;
        // Moving both hemispheres from their own centres of mass to the capsule's adds h^2 + 3hr/4
        // to the sphere's 2r^2/5. With r = h = 1 the volume is about 10.47 and the inertia per
        // unit mass about 0.46 along X and 1.21 across.
        const float across = cylinder * (0.25f * r * r + h * h / 3.0f) + spheres * (0.4f * r * r + h * h + 0.75f * h * r);
        result.inertia = btVector3(axial, across, across) / result.volume;
    }
    return result;
}

// Resets mass and inertia only; the centre of mass pose stays as it was.
void RigidBodyExtFallback(PxRigidDynamic& body)
{
    body.setMass(1.0f);
    body.setMassSpaceInertiaTensor(PxVec3(1.0f, 1.0f, 1.0f));
}
}

namespace PxRigidBodyExt
{
bool setMassAndUpdateInertia(PxRigidDynamic& body, float mass, const PxVec3* massLocalPose)
{
    if (!std::isfinite(mass) || mass <= 0.0f)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxRigidBodyExt::setMassAndUpdateInertia: mass must be positive");
        RigidBodyExtFallback(body);
        return false;
    }
    float volume = 0.0f;
    btVector3 weightedCentre(0.0f, 0.0f, 0.0f);
    for (const PxShape* shape : body.getShapeList())
    {
        if (!shape->isSimulation())
            continue;
        const float shapeVolume = RigidBodyExtMassOf(*shape).volume;
        volume += shapeVolume;
        weightedCentre += ToBullet(shape->getLocalPose().p) * shapeVolume;
    }
    // The negated test also catches a NaN volume, before anything is divided by it.
    if (!(volume > 0.0f))
    {
        PxGetFoundation().error(kPxErrorDebugWarning, __FILE__, __LINE__,
                                "PxRigidBodyExt::setMassAndUpdateInertia: the body has no simulation shape with volume");
        RigidBodyExtFallback(body);
        return false;
    }
    // Volumes 1 and 3 at x = 0 and x = 4 put the centre at 12 / 4 = 3. A given centre replaces
    // this one, and the inertia below is then taken about it.
    const btVector3 centre = massLocalPose != nullptr ? ToBullet(*massLocalPose) : weightedCentre / volume;
    const float density = mass / volume;
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const PxShape* shape : body.getShapeList())
    {
        if (!shape->isSimulation())
            continue;
        const RigidBodyExtShapeMass part = RigidBodyExtMassOf(*shape);
        const float shapeMass = part.volume * density;
        const btTransform pose = ToBullet(shape->getLocalPose());
        const btMatrix3x3& axes = pose.getBasis();
        // Scaling the columns and multiplying by the transpose is R D R^T, the shape's own inertia
        // turned into the actor's axes.
        btMatrix3x3 own = axes.scaled(part.inertia * shapeMass) * axes.transpose();
        // Parallel axes: m (|d|^2 E - d d^T).
        const btVector3 d = pose.getOrigin() - centre;
        const float d2 = d.length2();
        own += btMatrix3x3(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), d2 - d.y() * d.y(), -d.y() * d.z(),
                           -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z()) *
               shapeMass;
        tensor += own;
    }
    // tensor = axes * diagonal * axes^T: the principal axes become the mass frame's rotation.
    btMatrix3x3 axes;
    axes.setIdentity();
    tensor.diagonalize(axes, 1e-7f, 32);
    btQuaternion rotation;
    axes.getRotation(rotation);
    rotation.normalize();
    body.setMass(mass);
    // Rounding can leave a tiny negative moment, which the setter would refuse; it becomes 0,
    // infinite inertia about that axis.
    body.setMassSpaceInertiaTensor(PxVec3(std::max(0.0f, float(tensor[0][0])), std::max(0.0f, float(tensor[1][1])),
                                          std::max(0.0f, float(tensor[2][2]))));
    body.setCMassLocalPose(PxTransform(FromBullet(centre), PxQuat(rotation.x(), rotation.y(), rotation.z(), rotation.w())));
    return true;
}

void addForceAtPos(PxRigidDynamic& body, const PxVec3& force, const PxVec3& position, PxForceMode mode, bool autowake)
{
    if (mode != PxForceMode::kForce && mode != PxForceMode::kImpulse)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxRigidBodyExt::addForceAtPos: only force or impulse");
        return;
    }
    const PxVec3 centre = body.getGlobalPose().transform(body.getCMassLocalPose().p);
    body.addForce(force, mode, autowake);
    // A force (0, 10, 0) applied 2 to the +X side of the centre gives the torque (0, 0, 20).
    body.addTorque((position - centre).cross(force), mode, autowake);
}
}
}
