// Which class handles which built-in message. Classes register handlers in their
// initializeClass; once all have, BuildMessageHandlerMatrix folds in inherited handlers and
// builds a bit per (class, message), so a send costs one bit test per component.
#pragma once

#include <cstdint>

#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;

using MessageHandler = void (*)(Object& receiver, int32_t messageIndex, MessageData& data);
using MessageCanHandle = bool (*)(Object& receiver, int32_t messageIndex);

struct ClassMessageHandlers
{
    dynamic_array<MessageHandler> handlers{kMemPermanent};
    // Parameter type each handler declared (0 = any).
    dynamic_array<int32_t> parameterTypes{kMemPermanent};
    MessageHandler genericHandler = nullptr;
    MessageCanHandle genericCanHandle = nullptr;
};

class MessageHandlerRegistry
{
public:
    MessageHandlerRegistry();
    ~MessageHandlerRegistry();
    MessageHandlerRegistry(const MessageHandlerRegistry&) = delete;
    MessageHandlerRegistry& operator=(const MessageHandlerRegistry&) = delete;

    int32_t GetMessageCount() const { return m_MessageCount; }
    int32_t GetClassCount() const { return m_ClassCount; }
    const BuiltinMessage& GetMessage(int32_t index) const { return m_Messages[index]; }
    const char* GetMessageName(int32_t index) const { return m_Messages[index].name; }
    int32_t GetMessageParameterType(int32_t index) const { return m_Messages[index].parameterType; }
    // -1 when no kept message has that name.
    int32_t FindMessageIndex(const char* name) const;

    // Objects of the class receive the message.
    bool HasHandler(int32_t classID, int32_t messageIndex) const
    {
        if (static_cast<uint32_t>(classID) >= static_cast<uint32_t>(m_ClassCount) ||
            static_cast<uint32_t>(messageIndex) >= static_cast<uint32_t>(m_MessageCount))
            return false;
        const uint32_t bit = static_cast<uint32_t>(classID) + static_cast<uint32_t>(m_ClassCount) * static_cast<uint32_t>(messageIndex);
        return (m_HandlerBits[bit >> 5] >> (bit & 31)) & 1u;
    }
    // Some class receives the message: a send or broadcast of a message nobody handles can
    // stop before it visits a single receiver.
    bool HasAnyHandler(int32_t messageIndex) const
    {
        return static_cast<uint32_t>(messageIndex) < m_HandlingClassCounts.size() && m_HandlingClassCounts[messageIndex] != 0;
    }
    // Calls the class's handler for the message (or its generic handler) when the bit is set.
    void Dispatch(Object& receiver, int32_t classID, int32_t messageIndex, MessageData& data) const
    {
        if (!HasHandler(classID, messageIndex))
            return;
        const ClassMessageHandlers& handlers = m_Classes[classID];
        MessageHandler handler = static_cast<size_t>(messageIndex) < handlers.handlers.size() ? handlers.handlers[messageIndex] : nullptr;
        if (handler == nullptr)
            handler = handlers.genericHandler;
        handler(receiver, messageIndex, data);
    }
    // The bit is set and the class has a specific handler, or a generic one whose test agrees.
    bool WillHandle(Object& receiver, int32_t classID, int32_t messageIndex) const;
    // Switches the class's bit for the message on or off after the matrix is built (a module
    // muting a handler of a whole class for a while); unknown classes and messages are ignored.
    void SetHandlerBit(int32_t classID, int32_t messageIndex, bool enabled)
    {
        if (static_cast<uint32_t>(classID) >= static_cast<uint32_t>(m_ClassCount) ||
            static_cast<uint32_t>(messageIndex) >= static_cast<uint32_t>(m_MessageCount))
            return;
        if (HasHandler(classID, messageIndex) == enabled)
            return;
        const uint32_t bit = static_cast<uint32_t>(classID) + static_cast<uint32_t>(m_ClassCount) * static_cast<uint32_t>(messageIndex);
        if (enabled)
        {
            m_HandlerBits[bit >> 5] |= 1u << (bit & 31);
            ++m_HandlingClassCounts[messageIndex];
        }
        else
        {
            m_HandlerBits[bit >> 5] &= ~(1u << (bit & 31));
            --m_HandlingClassCounts[messageIndex];
        }
    }

private:
    friend void CreateMessageHandlerRegistry();
    friend void RegisterMessageHandler(int32_t, const BuiltinMessage&, MessageHandler, int32_t);
    friend void RegisterAllMessagesHandler(int32_t, MessageHandler, MessageCanHandle);
    friend void BuildMessageHandlerMatrix();

    void GrowClassTable(int32_t classID);

    dynamic_array<BuiltinMessage> m_Messages{kMemPermanent};
    dynamic_array<ClassMessageHandlers> m_Classes{kMemPermanent};
    dynamic_array<uint32_t> m_HandlerBits{kMemPermanent};
    // Per message, how many classes have its bit set (empty until the matrix is built).
    dynamic_array<uint32_t> m_HandlingClassCounts{kMemPermanent};
    int32_t m_ClassCount = 0;
    int32_t m_MessageCount = 0;
    int32_t m_HighestComponentClassID = -1;
};

// Creates the registry and the message table (after RegisterAllClasses, before InitializeAllClasses).
void CreateMessageHandlerRegistry();
void DestroyMessageHandlerRegistry();
MessageHandlerRegistry& GetMessageHandlerRegistry();
bool IsMessageHandlerRegistryCreated();
// The registry exists and some class receives the message.
bool IsMessageHandledByAnyClass(const BuiltinMessage& message);

void RegisterMessageHandler(int32_t classID, const BuiltinMessage& message, MessageHandler handler, int32_t parameterType);
void RegisterAllMessagesHandler(int32_t classID, MessageHandler genericHandler, MessageCanHandle genericCanHandle);
void BuildMessageHandlerMatrix();

// The same test and call for one object, by the ClassID of its flags word.
void SendMessageToObject(Object& object, const BuiltinMessage& message, MessageData& data);

// Handler thunks for member functions: RegisterMessageHandler(kClassID, kOnLayersChanged,
//     &MessageThunk<MeshRenderer, &MeshRenderer::OnLayersChanged>, kMessageParamNone).
template<class T, void (T::*Method)(MessageData&)>
void MessageThunk(Object& receiver, int32_t, MessageData& data)
{
    (static_cast<T&>(receiver).*Method)(data);
}
template<class T, void (T::*Method)()>
void MessageThunkNoData(Object& receiver, int32_t, MessageData&)
{
    (static_cast<T&>(receiver).*Method)();
}
