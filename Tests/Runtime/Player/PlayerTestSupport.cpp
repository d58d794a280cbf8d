#include "Tests/Runtime/Player/PlayerTestSupport.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
void Record(const char* name, const MessageData& data)
{
    std::string text = name;
    if (data.type == kMessageParamBool)
        text += data.data.boolValue ? " true" : " false";
    ReceivedMessages().push_back(text);
}

void OnFocus(Object&, int32_t, MessageData& data)
{
    Record("OnApplicationFocus", data);
}

void OnPause(Object&, int32_t, MessageData& data)
{
    Record("OnApplicationPause", data);
}

void OnQuit(Object&, int32_t, MessageData& data)
{
    Record("OnApplicationQuit", data);
}
}

void RegisterTestModules()
{
    ModuleEvents().push_back("list");
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    registry.moduleBeforeInitialize.Register([] { ModuleEvents().push_back("before initialise"); });
    registry.moduleCreateInterface.Register([] { ModuleEvents().push_back("create interface"); });
    registry.moduleCleanup.Register([] { ModuleEvents().push_back("clean-up"); });
}

std::vector<std::string>& ModuleEvents()
{
    static std::vector<std::string> s_Events;
    return s_Events;
}

void RegisterTestMessageHandlers()
{
    RegisterMessageHandler(Transform::kClassID, kOnApplicationFocus, &OnFocus, kMessageParamBool);
    RegisterMessageHandler(Transform::kClassID, kOnApplicationPause, &OnPause, kMessageParamBool);
    RegisterMessageHandler(Transform::kClassID, kOnApplicationQuit, &OnQuit, kMessageParamNone);
}

std::vector<std::string>& ReceivedMessages()
{
    static std::vector<std::string> s_Messages;
    return s_Messages;
}

ManagerInContext::ManagerInContext(int32_t slot, int32_t classID) : m_Slot(slot)
{
    m_Manager = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    m_Manager->Reset();
    m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    SetManagerInContext(slot, m_Manager);
}

ManagerInContext::~ManagerInContext()
{
    SetManagerInContext(m_Slot, nullptr);
    Object::DeleteLocked(m_Manager);
}

MessageListener::MessageListener() : m_GameObject(CreateGameObject("Application message listener"))
{
}

MessageListener::~MessageListener()
{
    DestroyObjectHighLevel(m_GameObject);
}
