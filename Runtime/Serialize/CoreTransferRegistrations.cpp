/*
 * Ties each core object class to a table of transfer functions under its class ID, and later
 * replaces each table with null. Both directions walk the same array, so one row covers a class at
 * start-up and at shutdown. Only the addresses of the tables are passed on; the tables themselves
 * live at namespace scope and therefore outlast both calls.
 */
#include "Runtime/Serialize/CoreTransferRegistrations.h"

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
// Each concrete class has its own table, so that its root node carries its own class name;
// the abstract bases' tables serve derived classes that attach none.
IMPLEMENT_OBJECT_SERIALIZE(EditorExtension, s_EditorExtensionTransfer);
IMPLEMENT_OBJECT_SERIALIZE(DelayedCallManager, s_DelayedCallManagerTransfer);
IMPLEMENT_OBJECT_SERIALIZE(GameObject, s_GameObjectTransfer);
IMPLEMENT_OBJECT_SERIALIZE(Vorna::Component, s_ComponentTransfer);
IMPLEMENT_OBJECT_SERIALIZE(Behaviour, s_BehaviourTransfer);
IMPLEMENT_OBJECT_SERIALIZE(NamedObject, s_NamedObjectTransfer);
IMPLEMENT_OBJECT_SERIALIZE(TagManager, s_TagManagerTransfer);

struct CoreTransferEntry
{
    int32_t classID;
    const ObjectTransferFunctions* functions;
};

// Declaring a table above is not enough: without a row here neither loop passes it on, so a new
// class needs both.
const CoreTransferEntry s_CoreTransfers[] = {
    {EditorExtension::kClassID, &s_EditorExtensionTransfer},
    {DelayedCallManager::kClassID, &s_DelayedCallManagerTransfer},
    {GameObject::kClassID, &s_GameObjectTransfer},
    {Vorna::Component::kClassID, &s_ComponentTransfer},
    {Behaviour::kClassID, &s_BehaviourTransfer},
    {NamedObject::kClassID, &s_NamedObjectTransfer},
    {TagManager::kClassID, &s_TagManagerTransfer},
};
}

void RegisterCoreTransferFunctions()
{
    for (const CoreTransferEntry& entry : s_CoreTransfers)
        RegisterObjectTransferFunctions(entry.classID, entry.functions);
}

void UnregisterCoreTransferFunctions()
{
    for (const CoreTransferEntry& entry : s_CoreTransfers)
        RegisterObjectTransferFunctions(entry.classID, nullptr);
}
