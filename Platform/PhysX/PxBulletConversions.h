// Conversions between the layer's value types and Bullet's, and the tags the layer puts on
// Bullet collision objects (user index) to tell an actor's object from a trigger shape's.
#pragma once

#include <LinearMath/btTransform.h>

#include "Platform/PhysX/PxBase.h"

namespace physx
{
enum : int
{
    kPxBulletActorObject = 1,
    kPxBulletTriggerObject = 2,
};

inline btVector3 ToBullet(const PxVec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

inline PxVec3 FromBullet(const btVector3& v)
{
    return PxVec3(v.x(), v.y(), v.z());
}

inline btTransform ToBullet(const PxTransform& t)
{
    return btTransform(btQuaternion(t.q.x, t.q.y, t.q.z, t.q.w), ToBullet(t.p));
}

inline PxTransform FromBullet(const btTransform& t)
{
    const btQuaternion q = t.getRotation();
    return PxTransform(FromBullet(t.getOrigin()), PxQuat(q.x(), q.y(), q.z(), q.w()));
}
}
