/*
 * Records the six 2D trigger and collision messages sent to a probe component, so that tests can
 * check what arrived and in what order. One handler template is instantiated per message and
 * registered when the class is initialised. Each call turns the message data into one entry in the
 * probe's list and then runs the probe's optional callback.
 */
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/ContactRecord2D.h"

namespace
{
template<const BuiltinMessage& Message>
void Probe2DRecord(Object& receiver, int32_t, MessageData& data)
{
    Physics2DProbe& probe = static_cast<Physics2DProbe&>(receiver);
    Physics2DProbe::Received received;
    received.message = Message.name;
    if (data.type == Collider2D::kClassID)
        received.other = static_cast<Collider2D*>(data.data.pointer);
    if (data.type == kMessageParamCollision2D)
    {
        const ContactRecord2D& record = *static_cast<const ContactRecord2D*>(data.data.pointer);
        // With swap set the receiver is on the record's A side, so its own collider is A and the
        // other is B; otherwise the two are reversed.
        received.own = record.swap ? record.colliderA : record.colliderB;
        received.other = record.swap ? record.colliderB : record.colliderA;
    }
    // The entry is stored before the callback runs, so a callback that reads m_Received already
    // finds the current message.
    probe.m_Received.push_back(received);
    if (probe.m_OnMessage != nullptr)
        probe.m_OnMessage(probe, Message.name);
}

void InitializePhysics2DProbeClass()
{
    RegisterMessageHandler(Physics2DProbe::kClassID, kOnTriggerEnter2D, &Probe2DRecord<kOnTriggerEnter2D>, 0);
    RegisterMessageHandler(Physics2DProbe::kClassID, kOnTriggerStay2D, &Probe2DRecord<kOnTriggerStay2D>, 0);
    RegisterMessageHandler(Physics2DProbe::kClassID, kOnTriggerExit2D, &Probe2DRecord<kOnTriggerExit2D>, 0);
    RegisterMessageHandler(Physics2DProbe::kClassID, kOnCollisionEnter2D, &Probe2DRecord<kOnCollisionEnter2D>, 0);
    RegisterMessageHandler(Physics2DProbe::kClassID, kOnCollisionStay2D, &Probe2DRecord<kOnCollisionStay2D>, 0);
    RegisterMessageHandler(Physics2DProbe::kClassID, kOnCollisionExit2D, &Probe2DRecord<kOnCollisionExit2D>, 0);
}
}

IMPLEMENT_OBJECT_CLASS(Physics2DProbe, &InitializePhysics2DProbeClass, nullptr, nullptr)

std::vector<std::string> Physics2DProbe::Names() const
{
    std::vector<std::string> names;
    for (const Received& received : m_Received)
        names.push_back(received.message);
    return names;
}
