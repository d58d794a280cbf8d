/*
 * Keeps the handlers in two separate structures: a map by type that owns them, and a doubly linked
 * list of those that want a frame update. The constructor installs a hook through which the player
 * loop reaches Update each frame. Handlers enter the list in their Initialize and leave it in
 * their Shutdown, or by returning true from their own update. Since that can happen in the middle
 * of a walk, a flag decides whether a node is freed at once or only emptied.
 */
#include "Runtime/CloudServices/CloudWebServicesManager.h"

#include <vector>

#include "Runtime/CloudServices/CloudServiceHandler.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Serialize/TransferKinds.h"

using VornaEngine::CloudWebService::CloudServiceHandler;

namespace
{
// Nothing beyond the base manager's fields, under the class's own root name.
IMPLEMENT_OBJECT_SERIALIZE(CloudWebServicesManager, s_CloudWebServicesManagerTransfer);

void InitializeCloudWebServicesManagerClass()
{
    RegisterObjectTransferFunctions(CloudWebServicesManager::kClassID, &s_CloudWebServicesManagerTransfer);
}

void CleanupCloudWebServicesManagerClass()
{
    RegisterObjectTransferFunctions(CloudWebServicesManager::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(CloudWebServicesManager, &InitializeCloudWebServicesManagerClass, nullptr, &CleanupCloudWebServicesManagerClass)

void CloudServicesFrameUpdate()
{
    // The manager is looked up on each call, because its destructor leaves the hook installed.
    if (auto* manager = static_cast<CloudWebServicesManager*>(GetManagerFromContext(kCloudWebServicesManagerSlot)))
        manager->Update();
}

CloudWebServicesManager::CloudWebServicesManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    GetPlayerLoopHooks().CloudServicesFrameStart = &CloudServicesFrameUpdate;
}

CloudWebServicesManager::~CloudWebServicesManager()
{
    // The loop runs over a copy, so a call coming back into ForgetHandler cannot disturb the
    // iteration.
    std::vector<CloudServiceHandler*> handlers;
    for (const auto& [type, handler] : m_Handlers)
        handlers.push_back(handler);
    m_Handlers.clear();
    for (CloudServiceHandler* handler : handlers)
    {
        // Shut down while still attached: after DetachFromManager the handler could no longer take
        // its own node off the list.
        handler->Shutdown();
        // A client still holding a reference releases it later, without this manager.
        handler->DetachFromManager();
        handler->Release();
    }
    while (m_UpdateList != nullptr)
        Unlink(m_UpdateList);
}

void CloudWebServicesManager::Update()
{
    // A handler's update reaches its listener, which may shut a handler down: entries removed
    // meanwhile are only emptied, and unlinked here.
    m_Walking = true;
    UpdateNode* node = m_UpdateList;
    while (node != nullptr)
    {
        // The handler can be emptied in two ways, by returning true or by RemoveFromUpdateList
        // during the call, so it is tested again below.
        if (node->handler != nullptr && node->handler->Update())
            node->handler = nullptr;
        // Read before Unlink frees the node. Handlers added during the walk go in front of it and
        // get their first update next frame.
        UpdateNode* next = node->next;
        if (node->handler == nullptr)
            Unlink(node);
        node = next;
    }
    m_Walking = false;
}

// The map holds the reference a handler is created with. The returned pointer adds none, so a
// caller that keeps it beyond the manager must Retain it.
CloudServiceHandler* CloudWebServicesManager::GetOrCreateHandler(int32_t type)
{
    const auto found = m_Handlers.find(type);
    if (found != m_Handlers.end())
        return found->second;
    if (type <= CloudServiceHandler::kTypeUnknown || type >= CloudServiceHandler::kTypeCount)
        return nullptr;
    CloudServiceHandler* handler = VORNA_NEW(CloudServiceHandler, kMemCloudService)(*this, type);
    m_Handlers[type] = handler;
    return handler;
}

// Makes no check for duplicates; Initialize refuses a second call while the handler is on, which
// keeps it to one live node.
void CloudWebServicesManager::AddToUpdateList(CloudServiceHandler& handler)
{
    UpdateNode* node = VORNA_NEW(UpdateNode, kMemCloudService)(UpdateNode {&handler, nullptr, m_UpdateList});
    if (m_UpdateList != nullptr)
        m_UpdateList->previous = node;
    m_UpdateList = node;
}

void CloudWebServicesManager::RemoveFromUpdateList(CloudServiceHandler& handler)
{
    UpdateNode* node = m_UpdateList;
    while (node != nullptr)
    {
        UpdateNode* next = node->next;
        if (node->handler == &handler)
        {
            if (m_Walking)
                node->handler = nullptr;
            else
                Unlink(node);
        }
        node = next;
    }
}

void CloudWebServicesManager::ForgetHandler(CloudServiceHandler& handler)
{
    for (auto entry = m_Handlers.begin(); entry != m_Handlers.end();)
        entry = entry->second == &handler ? m_Handlers.erase(entry) : std::next(entry);
}

size_t CloudWebServicesManager::GetUpdateListSize() const
{
    size_t count = 0;
    // Nodes emptied during a walk are still linked but not counted.
    for (const UpdateNode* node = m_UpdateList; node != nullptr; node = node->next)
        count += node->handler != nullptr ? 1 : 0;
    return count;
}

// A node without a previous one is the head, so the list start moves to its successor. The node is
// freed here, so a caller must read its next pointer beforehand.
void CloudWebServicesManager::Unlink(UpdateNode* node)
{
    if (node->previous != nullptr)
        node->previous->next = node->next;
    else
        m_UpdateList = node->next;
    if (node->next != nullptr)
        node->next->previous = node->previous;
    VORNA_DELETE(node, kMemCloudService);
}
