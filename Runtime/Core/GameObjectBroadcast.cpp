#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"

void SendMessageToAllObjects(const BuiltinMessage& message, MessageData& data)
{
    // By instance ID: a handler may destroy game objects that are still to be visited.
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    Object::FindAllDerivedObjectIDs(GameObject::kClassID, instanceIDs, false);
    for (int32_t instanceID : instanceIDs)
    {
        auto* gameObject = static_cast<GameObject*>(Object::IDToPointer(instanceID));
        if (gameObject != nullptr && gameObject->IsActive())
            gameObject->SendMessage(message, data);
    }
}
