// A test component that reports a chosen change-notification mask (which handlers its game
// object claims to have) and records the physics messages it receives, in order.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Core/Component.h"
#include "Runtime/Math/Vector3.h"

class Collider;
struct CollisionReport;

class PhysicsProbe : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(PhysicsProbe, Vorna::Component, 318)
public:
    struct Received
    {
        std::string message;
        // The collider argument of trigger messages.
        Collider* other = nullptr;
        // Collision messages: the side the report was read from and its point count.
        int side = -1;
        int points = 0;
        Vector3f velocity = Vector3f(0.0f, 0.0f, 0.0f);
        // The report's view from the receiver's side (collision messages).
        Collider* thisCollider = nullptr;
        Collider* otherCollider = nullptr;
        Vector3f relativeVelocity = Vector3f(0.0f, 0.0f, 0.0f);
        Vector3f firstNormal = Vector3f(0.0f, 0.0f, 0.0f);
        // The float argument ("OnJointBreak").
        float value = 0.0f;
    };

    PhysicsProbe(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    uint32_t GetChangeNotificationMask() const override { return m_ReportedMask; }

    // Takes effect through the game object's mask.
    void Report(uint32_t mask);
    // The received messages by name.
    std::vector<std::string> Names() const;

    uint32_t m_ReportedMask = 0;
    std::vector<Received> m_Received;
    // Called inside every handler when set.
    void (*m_OnMessage)(PhysicsProbe& self, const char* message) = nullptr;
};
