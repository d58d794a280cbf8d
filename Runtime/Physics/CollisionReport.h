// One contact pair of a physics step as its two sides receive it. The report is stored from
// side A; a receiver reads it from its own side (second side 0 for A, 1 for B): the other
// side's body and collider, the relative velocity as the other's minus its own, and each
// point's normal pointing away from the other collider.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"

class Collider;
class Rigidbody;

struct ContactPointRecord
{
    // Null for a shape the kit reported removed.
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    Vector3f point = Vector3f(0.0f, 0.0f, 0.0f);
    // As the kit reports it for the pair (from B towards A).
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
    float separation = 0.0f;
};

struct CollisionReport
{
    static constexpr uint32_t kMaxPoints = 16;

    // Kit pair events: 4 touch found, 8 persists, 16 lost.
    uint32_t pairFlags = 0;
    uint8_t secondSide = 0;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    // The sum of the points' impulses; zero when the kit delivered none.
    Vector3f impulse = Vector3f(0.0f, 0.0f, 0.0f);
    // A's linear velocity minus B's; a static actor counts as still.
    Vector3f relativeVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    uint32_t pointCount = 0;
    ContactPointRecord points[kMaxPoints];

    // Read from the side the report is being delivered to.
    Rigidbody* GetOtherRigidbody() const { return secondSide == 0 ? bodyB : bodyA; }
    Collider* GetOtherCollider() const { return secondSide == 0 ? colliderB : colliderA; }
    Collider* GetThisCollider() const { return secondSide == 0 ? colliderA : colliderB; }
    Vector3f GetRelativeVelocity() const { return secondSide == 0 ? -relativeVelocity : relativeVelocity; }
    Vector3f GetPointNormal(uint32_t index) const { return secondSide == 0 ? points[index].normal : -points[index].normal; }
    Collider* GetPointThisCollider(uint32_t index) const { return secondSide == 0 ? points[index].colliderA : points[index].colliderB; }
    Collider* GetPointOtherCollider(uint32_t index) const { return secondSide == 0 ? points[index].colliderB : points[index].colliderA; }
};
