// What the contact listener and filter need of an effector component (a component that shapes
// the contacts of the colliders it drives). No effector class exists yet; a collider keeps a
// pointer to the one on its game object and the listener calls these hooks through it.
#pragma once

#include <cstdint>

class b2Body;
class b2Contact;
class b2Fixture;
class Collider2D;

// One tracked contact as an effector sees it from its own collider's side.
struct EffectorContact2D
{
    b2Body* ownBody = nullptr;
    Collider2D* ownCollider = nullptr;
    b2Fixture* ownFixture = nullptr;
    int32_t ownChildIndex = 0;
    b2Body* otherBody = nullptr;
    Collider2D* otherCollider = nullptr;
    b2Fixture* otherFixture = nullptr;
    int32_t otherChildIndex = 0;
    b2Contact* contact = nullptr;
    bool ownIsFixtureA = false;
};

class Effector2D
{
public:
    virtual ~Effector2D() = default;
    virtual bool IsEffectorEnabled() const = 0;
    virtual bool UsesColliderMask() const = 0;
    virtual uint32_t GetColliderMask() const = 0;
    virtual bool RejectsCollider(const Collider2D& other) const = 0;
    // Whether to track the contact; side is 0 for fixture A, 1 for fixture B.
    virtual bool ShouldTrackContact(int32_t side, Collider2D& own, Collider2D& other, b2Contact& contact) = 0;
    virtual void TrackContact(const EffectorContact2D& record) = 0;
    virtual void ContactBegan(const EffectorContact2D& record) = 0;
    virtual void ContactPreSolve(const EffectorContact2D& record, Collider2D& own, Collider2D& other, b2Contact& contact) = 0;
    // Drops the tracked record of the contact (the last record takes its place).
    virtual void ForgetContact(const b2Contact& contact) = 0;
};
