/*
 * Collects the kit's contact pairs as CollisionReport entries and later sends them as collision
 * messages. Record copies what it needs out of the kit's structures, so Dispatch works from the
 * stored list alone. Dispatch hands one report to both sides in turn, and CollisionReportSend
 * switches the report's side before each message. The list is emptied once the sending is done.
 */
#include "Runtime/Physics/CollisionReports.h"

#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxSimulationEventCallback.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
Vector3f CollisionReportVelocity(const physx::PxActor* actor)
{
    // The type test guards the cast below: a static actor has no velocity to read, and zero stands
    // in for it.
    if (actor == nullptr || actor->getConcreteType() != physx::kPxConcreteRigidDynamic)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return FromPx(static_cast<const physx::PxRigidDynamic*>(actor)->getLinearVelocity());
}

void CollisionReportSend(CollisionReport& report, uint8_t side, const BuiltinMessage& message)
{
    Collider* collider = side == 0 ? report.colliderA : report.colliderB;
    Rigidbody* body = side == 0 ? report.bodyA : report.bodyB;
    if (collider == nullptr || collider->GetShape() == nullptr)
        return;
    // Must be set before the message goes out: the receiver gets a pointer to this same report,
    // and its getters pick their side by this value.
    report.secondSide = side;
    Vorna::Component& target = body != nullptr ? static_cast<Vorna::Component&>(*body) : *collider;
    MessageData data = MessageData::FromPointer(kMessageParamCollision, &report);
    target.SendMessage(message, data);
}
}

void CollisionReports::Record(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs, uint32_t count)
{
    const uint32_t removedActor = physx::kPxContactHeaderRemovedActor0 | physx::kPxContactHeaderRemovedActor1;
    // A removed actor drops the whole batch before its userData is read.
    if ((header.flags & removedActor) != 0 || count == 0)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const physx::PxContactPair& pair = pairs[i];
        // Skipped before the report is added, so no half-filled entry remains and the removed
        // shape's userData is never read.
        if ((pair.flags & (physx::kPxContactPairRemovedShape0 | physx::kPxContactPairRemovedShape1)) != 0)
            continue;
        CollisionReport& report = m_Reports.emplace_back();
        report.pairFlags = pair.events;
        report.bodyA = static_cast<Rigidbody*>(header.actors[0]->userData);
        report.bodyB = static_cast<Rigidbody*>(header.actors[1]->userData);
        report.colliderA = static_cast<Collider*>(pair.shapes[0]->userData);
        report.colliderB = static_cast<Collider*>(pair.shapes[1]->userData);
        if (pair.contactCount != 0)
        {
            physx::PxContactPairPoint points[CollisionReport::kMaxPoints];
            // The buffer's size is passed along, so at most 16 points of a pair are kept.
            report.pointCount = pair.extractContacts(points, CollisionReport::kMaxPoints);
            const bool impulses = (pair.flags & physx::kPxContactPairHasImpulses) != 0;
            for (uint32_t p = 0; p < report.pointCount; ++p)
            {
                ContactPointRecord& record = report.points[p];
                record.colliderA = report.colliderA;
                record.colliderB = report.colliderB;
                record.point = FromPx(points[p].position);
                record.normal = FromPx(points[p].normal);
                record.separation = points[p].separation;
                if (impulses)
                    report.impulse += FromPx(points[p].impulse);
            }
        }
        // Taken while recording, so velocities changed by a message handler don't alter the
        // reports still waiting.
        report.relativeVelocity = CollisionReportVelocity(header.actors[0]) - CollisionReportVelocity(header.actors[1]);
    }
}

void CollisionReports::Dispatch()
{
    // Handlers may add reports of their own only in a later step: the list is walked by index.
    for (size_t i = 0; i < m_Reports.size(); ++i)
    {
        const uint32_t flags = m_Reports[i].pairFlags;
        for (const auto& [event, message] : {std::pair{physx::kPxPairNotifyTouchFound, &kOnCollisionEnter},
                                              std::pair{physx::kPxPairNotifyTouchLost, &kOnCollisionExit},
                                              std::pair{physx::kPxPairNotifyTouchPersists, &kOnCollisionStay}})
        {
            // One report can carry several events. Flags 4 and 16 together send enter to A and B,
            // then exit to A and B.
            if ((flags & event) == 0)
                continue;
            CollisionReportSend(m_Reports[i], 0, *message);
            CollisionReportSend(m_Reports[i], 1, *message);
        }
    }
    m_Reports.clear();
}
