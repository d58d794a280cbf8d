// The plain value types and the flag values shared by every part of the physics kit layer:
// vectors, rotations, poses, filter data, error codes and the pair, filter, shape, actor and
// material flags the engine passes as integers.
#pragma once

#include <cmath>
#include <cstdint>

namespace physx
{
using PxU8 = uint8_t;
using PxU16 = uint16_t;
using PxU32 = uint32_t;
using PxU64 = uint64_t;
using PxI32 = int32_t;
using PxReal = float;

// The kit version the engine asks for when it creates the foundation.
inline constexpr PxU32 kPxPhysicsVersion = 0x03030100;

struct PxVec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr PxVec3() = default;
    constexpr PxVec3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    PxVec3 operator+(const PxVec3& v) const { return PxVec3(x + v.x, y + v.y, z + v.z); }
    PxVec3 operator-(const PxVec3& v) const { return PxVec3(x - v.x, y - v.y, z - v.z); }
    PxVec3 operator-() const { return PxVec3(-x, -y, -z); }
    PxVec3 operator*(float s) const { return PxVec3(x * s, y * s, z * s); }
    bool operator==(const PxVec3& v) const { return x == v.x && y == v.y && z == v.z; }
    float dot(const PxVec3& v) const { return x * v.x + y * v.y + z * v.z; }
    PxVec3 cross(const PxVec3& v) const { return PxVec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x); }
    float magnitude() const { return std::sqrt(dot(*this)); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

struct PxQuat
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr PxQuat() = default;
    constexpr PxQuat(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }
    // Finite and of unit length within a tolerance.
    bool isSane() const { return isFinite() && std::fabs(x * x + y * y + z * z + w * w - 1.0f) < 1e-3f; }
    PxQuat operator*(const PxQuat& q) const
    {
        return PxQuat(w * q.x + q.w * x + y * q.z - q.y * z, w * q.y + q.w * y + z * q.x - q.z * x,
                      w * q.z + q.w * z + x * q.y - q.x * y, w * q.w - x * q.x - y * q.y - z * q.z);
    }
    PxVec3 rotate(const PxVec3& v) const
    {
        const PxVec3 u(x, y, z);
        const PxVec3 t = u.cross(v) * 2.0f;
        return v + t * w + u.cross(t);
    }
    PxQuat getConjugate() const { return PxQuat(-x, -y, -z, w); }
    PxVec3 rotateInv(const PxVec3& v) const { return getConjugate().rotate(v); }
};

struct PxTransform
{
    PxQuat q;
    PxVec3 p;

    constexpr PxTransform() = default;
    constexpr explicit PxTransform(const PxVec3& position, const PxQuat& rotation = PxQuat()) : q(rotation), p(position) {}

    bool isValid() const { return p.isFinite() && q.isSane(); }
    // This pose applied after the local pose.
    PxTransform transform(const PxTransform& local) const { return PxTransform(q.rotate(local.p) + p, q * local.q); }
    PxVec3 transform(const PxVec3& point) const { return q.rotate(point) + p; }
    PxTransform getInverse() const { return PxTransform(q.rotateInv(-p), q.getConjugate()); }
};

// An axis-aligned box; empty while minimum exceeds maximum.
struct PxBounds3
{
    PxVec3 minimum, maximum;
    bool isEmpty() const { return minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z; }
};

// Four words the engine writes per shape; the layer passes them to the filter shader unread.
struct PxFilterData
{
    PxU32 word0 = 0, word1 = 0, word2 = 0, word3 = 0;

    constexpr PxFilterData() = default;
    constexpr PxFilterData(PxU32 w0, PxU32 w1, PxU32 w2, PxU32 w3) : word0(w0), word1(w1), word2(w2), word3(w3) {}
};

// Sizes the engine's units are measured in.
struct PxTolerancesScale
{
    float length = 1.0f;
    float mass = 1000.0f;
    float speed = 10.0f;
};

enum PxErrorCode : PxU32
{
    kPxErrorNone = 0,
    kPxErrorDebugInfo = 1,
    kPxErrorDebugWarning = 2,
    kPxErrorInvalidParameter = 4,
    kPxErrorInvalidOperation = 8,
    kPxErrorOutOfMemory = 16,
    kPxErrorInternal = 32,
    kPxErrorAbort = 64,
    kPxErrorPerformanceWarning = 128,
    kPxErrorAll = 0xFFFFFFFFu,
};

// Pair flags: what the filter shader asks of a shape pair, and the events a report carries.
using PxPairFlags = PxU32;
enum PxPairFlag : PxU32
{
    kPxPairSolveContact = 0x1,
    kPxPairNotifyTouchFound = 0x4,
    kPxPairNotifyTouchPersists = 0x8,
    kPxPairNotifyTouchLost = 0x10,
    kPxPairNotifyContactPoints = 0x200,
    kPxPairDetectDiscreteContact = 0x400,
    kPxPairDetectContinuousContact = 0x800,
    kPxPairTouchEvents = kPxPairNotifyTouchFound | kPxPairNotifyTouchPersists | kPxPairNotifyTouchLost,
};

// What the filter shader answers for a pair: 0 keeps it, suppress (or kill) gives it no contacts.
using PxFilterFlags = PxU32;
enum PxFilterFlag : PxU32
{
    kPxFilterDefault = 0,
    kPxFilterKill = 0x1,
    kPxFilterSuppress = 0x2,
};

// What the filter shader learns of each object besides its filter data.
using PxFilterObjectAttributes = PxU32;
enum PxFilterObjectFlag : PxU32
{
    kPxFilterObjectRigidStatic = 0x0,
    kPxFilterObjectRigidDynamic = 0x1,
    kPxFilterObjectTrigger = 0x20,
};

using PxSimulationFilterShader = PxFilterFlags (*)(PxFilterObjectAttributes attributes0, PxFilterData data0,
                                                   PxFilterObjectAttributes attributes1, PxFilterData data1,
                                                   PxPairFlags& pairFlags, const void* constantBlock, PxU32 constantBlockSize);

// Actor kinds for counting and listing a scene's actors.
enum PxActorTypeSelection : PxU32
{
    kPxActorSelectStatic = 0x1,
    kPxActorSelectDynamic = 0x2,
    kPxActorSelectCloth = 0x20,
};

enum PxConcreteType : PxU32
{
    kPxConcreteRigidDynamic = 5,
    kPxConcreteRigidStatic = 6,
    kPxConcreteCloth = 11,
};

enum PxShapeFlag : PxU32
{
    kPxShapeSimulation = 0x1,
    kPxShapeSceneQuery = 0x2,
    kPxShapeTrigger = 0x4,
    // Drawn by a debugger; the layer keeps the bit and does nothing with it.
    kPxShapeVisualization = 0x8,
};

enum PxActorFlag : PxU32
{
    kPxActorDisableGravity = 0x2,
};

enum PxRigidBodyFlag : PxU32
{
    kPxRigidBodyKinematic = 0x1,
    kPxRigidBodyEnableCCD = 0x4,
};

// How a force or torque acts: over the step (force, acceleration) or at once (impulse,
// velocity change); acceleration and velocity change ignore the mass.
enum class PxForceMode : PxU32
{
    kForce = 0,
    kImpulse = 1,
    kVelocityChange = 2,
    kAcceleration = 3,
};

enum PxMaterialFlag : PxU32
{
    kPxMaterialDisableFriction = 0x1,
};

// Friction and restitution combine modes; of two shapes the higher mode wins.
enum PxCombineMode : PxU32
{
    kPxCombineAverage = 0,
    kPxCombineMin = 1,
    kPxCombineMultiply = 2,
    kPxCombineMax = 3,
};

enum PxSceneFlag : PxU32
{
    kPxSceneEnableContinuousCollision = 0x4,
    kPxSceneAdaptiveForce = 0x10,
};

// Flags of a reported contact pair, of its header and of a trigger pair.
enum PxContactPairFlag : PxU32
{
    kPxContactPairRemovedShape0 = 0x1,
    kPxContactPairRemovedShape1 = 0x2,
    kPxContactPairHasImpulses = 0x20,
};
enum PxContactPairHeaderFlag : PxU32
{
    kPxContactHeaderRemovedActor0 = 0x1,
    kPxContactHeaderRemovedActor1 = 0x2,
};
enum PxTriggerPairFlag : PxU32
{
    kPxTriggerPairRemovedTriggerShape = 0x1,
    kPxTriggerPairRemovedOtherShape = 0x2,
};
}
