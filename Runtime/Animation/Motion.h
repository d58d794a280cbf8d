// The abstract asset class of everything an animation player can play, and the list of the
// objects that use it (state-machine controllers), which learn when it changes or goes away.
#pragma once

#include <cstdint>

#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/ObjectLinkList.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

struct BuiltinMessage;

class Motion : public NamedObject
{
    DECLARE_OBJECT_CLASS(Motion, NamedObject, 207)
public:
    Motion(MemoryLabel label, ObjectCreationMode mode);

    // Disconnects every user.
    void CleanupBeforeDestroy() override;

    // Operations Motion adds, in table order.
    virtual float GetDuration() const = 0;
    virtual float GetAverageAngularSpeed() const = 0;
    virtual Vector3f GetAverageSpeed() const = 0;
    // s · (1 + (0.5 · a)²) in double precision, with s the length of the average speed and
    // a the average angular speed.
    virtual float GetApparentSpeed() const;
    virtual bool IsLoopTime() const = 0;
    virtual bool IsLegacy() const = 0;
    // Connects the given list and the users both ways.
    virtual void LinkUser(ObjectLinkList& userList);
    virtual dynamic_array<int32_t> ListClipInstanceIDs() const = 0;

    // Sends the engine message to every user, last to first.
    void NotifyUsers(const BuiltinMessage& message);
    const ObjectLinkList& GetUsers() const { return m_Users; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

private:
    ObjectLinkList m_Users;
};
