// The project's holder of the analytics service handlers: one per service type, made on demand,
// each given one update per frame (the player loop's cloud-services frame-start hook) from the
// time it initialises until it asks to leave. Serializes nothing of its own.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/GameManager.h"

namespace VornaEngine::CloudWebService
{
class CloudServiceHandler;
}

class CloudWebServicesManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(CloudWebServicesManager, GlobalGameManager, 301)
public:
    using CloudServiceHandler = VornaEngine::CloudWebService::CloudServiceHandler;

    // Installs the frame hook.
    CloudWebServicesManager(MemoryLabel label, ObjectCreationMode mode);
    // Every handler, in type order, is shut down and released.
    ~CloudWebServicesManager() override;

    void Update();
    // Types 0 and 3 (and any outside the table) give none.
    CloudServiceHandler* GetOrCreateHandler(int32_t type);
    void AddToUpdateList(CloudServiceHandler& handler);
    void RemoveFromUpdateList(CloudServiceHandler& handler);
    // A released handler leaves the map.
    void ForgetHandler(CloudServiceHandler& handler);

    size_t GetUpdateListSize() const;
    size_t GetHandlerCount() const { return m_Handlers.size(); }

private:
    struct UpdateNode
    {
        CloudServiceHandler* handler;
        UpdateNode* previous;
        UpdateNode* next;
    };
    void Unlink(UpdateNode* node);

    std::map<int32_t, CloudServiceHandler*> m_Handlers;
    // New entries go to the front.
    UpdateNode* m_UpdateList = nullptr;
    bool m_Walking = false;
};

// The player loop's frame-start hook: the manager's update, when there is a manager.
void CloudServicesFrameUpdate();
