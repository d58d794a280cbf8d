/*
 * Turns the physics messages sent to a test component into Received records that a test can check
 * after a step. Class setup registers one instance of the ProbeRecord template for each message,
 * and each call appends to the probe's m_Received in order of arrival. The optional m_OnMessage
 * hook then runs inside the handler. Report changes the mask the component answers with, and Names
 * reduces the records to their message names.
 */
#include "Tests/Runtime/Physics/PhysicsProbe.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Physics/CollisionReport.h"

namespace
{
// Taking the message as a template argument gives each one its own function, so the record can
// name its message without being passed it. The cast below relies on registration being for
// PhysicsProbe's class ID.
template<const BuiltinMessage& Message>
void ProbeRecord(Object& receiver, int32_t, MessageData& data)
{
    PhysicsProbe& probe = static_cast<PhysicsProbe&>(receiver);
    PhysicsProbe::Received received;
    received.message = Message.name;
    if (data.type == 56)
        received.other = static_cast<Collider*>(data.data.pointer);
    if (data.type == kMessageParamFloat)
        received.value = data.data.floatValue;
    if (data.type == kMessageParamVelocityChange)
        received.velocity = *static_cast<const Vector3f*>(data.data.pointer);
    if (data.type == kMessageParamCollision)
    {
        // The values are copied into the record, so a test can compare them later without holding
        // on to the report.
        const CollisionReport& report = *static_cast<const CollisionReport*>(data.data.pointer);
        received.side = report.secondSide;
        received.points = int(report.pointCount);
        received.thisCollider = report.GetThisCollider();
        received.otherCollider = report.GetOtherCollider();
        received.relativeVelocity = report.GetRelativeVelocity();
        // A report without points has no normal to read, so firstNormal stays zero.
        if (report.pointCount != 0)
            received.firstNormal = report.GetPointNormal(0);
    }
    // The record is stored before the hook runs, so the hook already finds the current message
    // last in m_Received.
    probe.m_Received.push_back(received);
    if (probe.m_OnMessage != nullptr)
        probe.m_OnMessage(probe, Message.name);
}

void InitializePhysicsProbeClass()
{
    RegisterMessageHandler(PhysicsProbe::kClassID, kOnTriggerEnter, &ProbeRecord<kOnTriggerEnter>, 0);
    RegisterMessageHandler(PhysicsProbe::kClassID, kOnTriggerStay, &ProbeRecord<kOnTriggerStay>, 0);
    RegisterMessageHandler(PhysicsProbe::kClassID, kOnTriggerExit, &ProbeRecord<kOnTriggerExit>, 0);
    RegisterMessageHandler(PhysicsProbe::kClassID, kOnCollisionEnter, &ProbeRecord<kOnCollisionEnter>, 0);
    RegisterMessageHandler(PhysicsProbe::kClassID, kOnCollisionStay, &ProbeRecord<kOnCollisionStay>, 0);
    RegisterMessageHandler(PhysicsProbe::kClassID, kOnCollisionExit, &ProbeRecord<kOnCollisionExit>, 0);
    RegisterMessageHandler(PhysicsProbe::kClassID, kOnDidVelocityChange, &ProbeRecord<kOnDidVelocityChange>, 0);
    RegisterMessageHandler(PhysicsProbe::kClassID, kOnJointBreak, &ProbeRecord<kOnJointBreak>, 0);
}
}

IMPLEMENT_OBJECT_CLASS(PhysicsProbe, &InitializePhysicsProbeClass, nullptr, nullptr)

void PhysicsProbe::Report(uint32_t mask)
{
    // The mask is stored before the update because GetChangeNotificationMask answers from it.
    m_ReportedMask = mask;
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateChangeNotificationMask();
}

// Repeats are kept, so two stays give two equal names.
std::vector<std::string> PhysicsProbe::Names() const
{
    std::vector<std::string> names;
    for (const Received& received : m_Received)
        names.push_back(received.message);
    return names;
}
