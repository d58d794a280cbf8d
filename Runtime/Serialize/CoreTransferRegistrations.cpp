#include "Runtime/Serialize/CoreTransferRegistrations.h"

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
// Classes without a field list of their own (EditorExtension, the game managers,
// DelayedCallManager) use the table of their nearest base.
IMPLEMENT_OBJECT_SERIALIZE(Object, s_ObjectTransfer);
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

const CoreTransferEntry s_CoreTransfers[] = {
    {Object::kClassID, &s_ObjectTransfer},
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
