#include "Runtime/Core/MessageHandlerRegistry.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
MessageHandlerRegistry* s_Registry = nullptr;

struct MessageNameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

int32_t OptionalStrcmp(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : 1;
    return std::strcmp(a, b);
}

template<typename T>
void GrowTo(dynamic_array<T>& array, size_t count, const T& value)
{
    if (array.size() < count)
        array.resize(count, value);
}
}

MessageHandlerRegistry::MessageHandlerRegistry() = default;
MessageHandlerRegistry::~MessageHandlerRegistry() = default;

int32_t MessageHandlerRegistry::FindMessageIndex(const char* name) const
{
    // The table is sorted byte-wise by name.
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(m_Messages.size()) - 1;
    while (low <= high)
    {
        const int32_t middle = (low + high) / 2;
        const int32_t order = std::strcmp(m_Messages[middle].name, name);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

bool MessageHandlerRegistry::WillHandle(Object& receiver, int32_t classID, int32_t messageIndex) const
{
    if (!HasHandler(classID, messageIndex))
        return false;
    const ClassMessageHandlers& handlers = m_Classes[classID];
    if (static_cast<size_t>(messageIndex) < handlers.handlers.size() && handlers.handlers[messageIndex] != nullptr)
        return true;
    if (handlers.genericHandler == nullptr || (m_Messages[messageIndex].options & kMessageSendToScripts) == 0)
        return false;
    return handlers.genericCanHandle != nullptr && handlers.genericCanHandle(receiver, messageIndex);
}

void MessageHandlerRegistry::GrowClassTable(int32_t classID)
{
    if (m_HighestComponentClassID < 0)
    {
        for (int32_t id = GetHighestRegisteredClassID(); id >= 0; --id)
        {
            if (FindTypeByClassID(id) != nullptr && IsDerivedFrom(id, 2))
            {
                m_HighestComponentClassID = id;
                break;
            }
        }
    }
    const int32_t highest = classID > m_HighestComponentClassID ? classID : m_HighestComponentClassID;
    if (m_Classes.size() < static_cast<size_t>(highest) + 1)
        m_Classes.resize(static_cast<size_t>(highest) + 1);
}

void CreateMessageHandlerRegistry()
{
    s_Registry = VORNA_NEW(MessageHandlerRegistry, kMemNewDelete)();

    std::map<const char*, BuiltinMessage*, MessageNameLess> byName;
    BuiltinMessage* const* messages = GetBuiltinMessages();
    const int32_t count = GetBuiltinMessageCount();
    for (int32_t i = 0; i < count; ++i)
    {
        BuiltinMessage* message = messages[i];
        if (message->options & kMessageDontRegister)
            continue;
        auto inserted = byName.emplace(message->name, message);
        if (inserted.second)
            continue;
        const BuiltinMessage* stored = inserted.first->second;
        const core::string conflict = core::string("There are conflicting definitions of the message: ") + message->name +
                                      ". The parameter of one message has to be the same across all definitions of that message.";
        if (stored->parameterType != message->parameterType)
            ErrorString(conflict.c_str());
        if (OptionalStrcmp(stored->managedParameterType, message->managedParameterType) != 0)
            ErrorString(conflict.c_str());
        if (stored->options != message->options)
            ErrorString((core::string("There are conflicting options of the message: ") + message->name).c_str());
    }

    int32_t index = 0;
    for (auto& entry : byName)
    {
        BuiltinMessage copy = *entry.second;
        copy.messageID = index++;
        s_Registry->m_Messages.push_back(copy);
    }
    s_Registry->m_MessageCount = index;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t found = (messages[i]->options & kMessageDontRegister) ? -1 : s_Registry->FindMessageIndex(messages[i]->name);
        messages[i]->messageID = found;
    }
}

void DestroyMessageHandlerRegistry()
{
    VORNA_DELETE(s_Registry, kMemNewDelete);
    s_Registry = nullptr;
}

MessageHandlerRegistry& GetMessageHandlerRegistry()
{
    return *s_Registry;
}

bool IsMessageHandlerRegistryCreated()
{
    return s_Registry != nullptr;
}

bool IsMessageHandledByAnyClass(const BuiltinMessage& message)
{
    return s_Registry != nullptr && s_Registry->HasAnyHandler(message.messageID);
}

void RegisterMessageHandler(int32_t classID, const BuiltinMessage& message, MessageHandler handler, int32_t parameterType)
{
    if (s_Registry == nullptr || classID < 0 || message.messageID < 0)
        return;
    s_Registry->GrowClassTable(classID);
    ClassMessageHandlers& handlers = s_Registry->m_Classes[classID];
    const size_t needed = static_cast<size_t>(message.messageID) + 1;
    GrowTo<MessageHandler>(handlers.handlers, needed, nullptr);
    GrowTo<int32_t>(handlers.parameterTypes, needed, 0);
    handlers.handlers[message.messageID] = handler;
    handlers.parameterTypes[message.messageID] = parameterType;
}

void RegisterAllMessagesHandler(int32_t classID, MessageHandler genericHandler, MessageCanHandle genericCanHandle)
{
    if (s_Registry == nullptr || classID < 0)
        return;
    s_Registry->GrowClassTable(classID);
    s_Registry->m_Classes[classID].genericHandler = genericHandler;
    s_Registry->m_Classes[classID].genericCanHandle = genericCanHandle;
}

void BuildMessageHandlerMatrix()
{
    MessageHandlerRegistry& registry = *s_Registry;
    const int32_t highest = GetHighestRegisteredClassID();
    if (registry.m_Classes.size() < static_cast<size_t>(highest) + 1)
        registry.m_Classes.resize(static_cast<size_t>(highest) + 1);

    for (int32_t classID = 0; classID <= highest; ++classID)
    {
        if (FindTypeByClassID(classID) == nullptr)
            continue;
        ClassMessageHandlers& own = registry.m_Classes[classID];
        for (int32_t ancestor = GetBaseClassID(classID); ancestor != 0; ancestor = GetBaseClassID(ancestor))
        {
            const ClassMessageHandlers& inherited = registry.m_Classes[ancestor];
            GrowTo<MessageHandler>(own.handlers, inherited.handlers.size(), nullptr);
            GrowTo<int32_t>(own.parameterTypes, inherited.handlers.size(), 0);
            for (size_t m = 0; m < inherited.handlers.size(); ++m)
            {
                if (own.handlers[m] == nullptr && inherited.handlers[m] != nullptr)
                {
                    own.handlers[m] = inherited.handlers[m];
                    own.parameterTypes[m] = inherited.parameterTypes[m];
                }
            }
            if (own.genericHandler == nullptr)
                own.genericHandler = inherited.genericHandler;
        }
    }

    registry.m_ClassCount = static_cast<int32_t>(registry.m_Classes.size());
    const uint64_t bitCount = static_cast<uint64_t>(registry.m_ClassCount) * static_cast<uint64_t>(registry.m_MessageCount);
    registry.m_HandlerBits.clear();
    registry.m_HandlerBits.resize(static_cast<size_t>((bitCount + 31) / 32), 0u);
    registry.m_HandlingClassCounts.clear();
    registry.m_HandlingClassCounts.resize(static_cast<size_t>(registry.m_MessageCount), 0u);

    for (int32_t classID = 0; classID < registry.m_ClassCount; ++classID)
    {
        const ClassMessageHandlers& handlers = registry.m_Classes[classID];
        for (int32_t m = 0; m < registry.m_MessageCount; ++m)
        {
            const BuiltinMessage& message = registry.m_Messages[m];
            bool handles;
            if (static_cast<size_t>(m) < handlers.handlers.size() && handlers.handlers[m] != nullptr)
            {
                const int32_t declared = handlers.parameterTypes[m];
                handles = declared == 0 || declared == message.parameterType;
                if (!handles)
                {
                    char buffer[4096];
                    std::snprintf(buffer, sizeof(buffer),
                                  "The message: %s in the class with classID: %d uses a parameter type that is different from "
                                  "the message's parameter type: %d != %d.",
                                  message.name, classID, declared, message.parameterType);
                    ErrorString(buffer);
                }
            }
            else
                handles = handlers.genericHandler != nullptr && (message.options & kMessageSendToScripts) != 0;
            if (handles)
            {
                const uint64_t bit = static_cast<uint64_t>(classID) + static_cast<uint64_t>(registry.m_ClassCount) * static_cast<uint64_t>(m);
                registry.m_HandlerBits[bit >> 5] |= 1u << (bit & 31);
                ++registry.m_HandlingClassCounts[m];
            }
        }
    }
}

void SendMessageToObject(Object& object, const BuiltinMessage& message, MessageData& data)
{
    if (s_Registry != nullptr)
        s_Registry->Dispatch(object, object.GetStoredClassID(), message.messageID, data);
}
