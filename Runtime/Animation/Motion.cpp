/*
 * Implements the parts of a motion that do not depend on its kind: a speed estimate built from the
 * virtual averages, and the two-way links to users, which are cut before the base class cleans up.
 */
#include "Runtime/Animation/Motion.h"

#include <cmath>

#include "Runtime/Core/MessageIdentifiers.h"

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Motion, nullptr, nullptr, nullptr)

Motion::Motion(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Users(*this)
{
}

void Motion::CleanupBeforeDestroy()
{
    m_Users.DisconnectAll();
    Super::CleanupBeforeDestroy();
}

float Motion::GetApparentSpeed() const
{
    const Vector3f speed = GetAverageSpeed();
    const double length = std::sqrt(double(speed.x) * speed.x + double(speed.y) * speed.y + double(speed.z) * speed.z);
    // An average speed of length 3 with an angular speed of 2 gives 3 · (1 + 1²) = 6.
    const double halfAngular = 0.5 * double(GetAverageAngularSpeed());
    return float(length * (1.0 + halfAngular * halfAngular));
}

void Motion::LinkUser(ObjectLinkList& userList)
{
    ObjectLinkList::Connect(userList, m_Users);
}

void Motion::NotifyUsers(const BuiltinMessage& message)
{
    MessageData data;
    m_Users.NotifyAll(message, data);
}
