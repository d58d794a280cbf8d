#include "Runtime/GameScripts/ScriptMessageQueue.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/ScriptMessageDispatch.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace ScriptMessageQueueDetail
{
char* CopyText(const char* text, int32_t& length)
{
    length = text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
    if (length == 0)
        return nullptr;
    char* copy = static_cast<char*>(VORNA_MALLOC(kMemNewDelete, static_cast<size_t>(length) + 1));
    std::memcpy(copy, text, static_cast<size_t>(length) + 1);
    return copy;
}

struct QueuedMessage
{
    std::string objectName;
    std::string methodName;
    ScriptMessageValue value;
};

struct Queue
{
    Mutex lock;
    std::vector<QueuedMessage> messages;
};

// Made on first use by either side and kept for the life of the process: producers on other
// threads may still be queueing while the process ends.
Queue& GetQueue()
{
    static Queue* s_Queue = VORNA_NEW(Queue, kMemNewDelete)();
    return *s_Queue;
}

const int32_t kMaxConversionDepth = 10;
int32_t s_ConversionDepth = 0;

ScriptingClassPtr CorlibClass(const char* name)
{
    return ScriptingClassFromName(ScriptingGetCorlibImage(), "System", name);
}

// Nesting deeper than kMaxConversionDepth arrives as null.
ScriptingObjectPtr ToManaged(const ScriptMessageValue& value)
{
    struct DepthScope
    {
        DepthScope() { ++s_ConversionDepth; }
        ~DepthScope() { --s_ConversionDepth; }
    } depth;
    if (s_ConversionDepth > kMaxConversionDepth)
        return nullptr;
    switch (value.type)
    {
        case ScriptMessageValue::kInteger: return ScriptingBoxValue(CorlibClass("Int32"), &value.integer);
        case ScriptMessageValue::kFloat: return ScriptingBoxValue(CorlibClass("Single"), &value.single);
        case ScriptMessageValue::kString:
            return reinterpret_cast<ScriptingObjectPtr>(
                ScriptingStringNewWithLength(value.string != nullptr ? value.string : "", static_cast<size_t>(value.stringLength)));
        case ScriptMessageValue::kArray:
        {
            ScriptingArrayPtr array = ScriptingArrayNew(CorlibClass("Object"), sizeof(void*), value.arrayCount);
            for (int32_t i = 0; i < value.arrayCount; ++i)
                ScriptingArraySetRef(array, i, ToManaged(value.array[i]));
            return reinterpret_cast<ScriptingObjectPtr>(array);
        }
        default: return nullptr;
    }
}

void Deliver(const QueuedMessage& message)
{
    Transform* transform = FindGameObjectByPath(message.objectName.c_str());
    GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    if (gameObject == nullptr)
    {
        PrintConsole("SendMessage: object %s not found!\n", message.objectName.c_str());
        return;
    }
    // Held for the call: the converted value has no other owner yet.
    ScriptingObjectPtr argument = ToManaged(message.value);
    const ScriptingGCHandle handle = argument != nullptr ? ScriptingGCHandleNewWithKind(argument, kScriptingGCHandleStrong) : 0;
    const bool received = SendMessageToScripts(*gameObject, message.methodName.c_str(), argument);
    if (handle != 0)
        ScriptingGCHandleFree(handle);
    if (!received)
        PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", message.objectName.c_str(),
                     message.methodName.c_str());
}
}

ScriptMessageValue::ScriptMessageValue(const ScriptMessageValue& other)
{
    CopyFrom(other);
}

ScriptMessageValue& ScriptMessageValue::operator=(const ScriptMessageValue& other)
{
    if (this != &other)
    {
        Release();
        CopyFrom(other);
    }
    return *this;
}

ScriptMessageValue::~ScriptMessageValue()
{
    Release();
}

void ScriptMessageValue::SetString(const char* text)
{
    if (string != nullptr)
        VORNA_FREE(kMemNewDelete, string);
    string = ScriptMessageQueueDetail::CopyText(text, stringLength);
}

void ScriptMessageValue::SetArray(int32_t count)
{
    delete[] array;
    arrayCount = count > 0 ? count : 0;
    array = arrayCount > 0 ? new ScriptMessageValue[static_cast<size_t>(arrayCount)] : nullptr;
}

void ScriptMessageValue::Release()
{
    if (string != nullptr)
        VORNA_FREE(kMemNewDelete, string);
    string = nullptr;
    stringLength = 0;
    delete[] array;
    array = nullptr;
    arrayCount = 0;
}

void ScriptMessageValue::CopyFrom(const ScriptMessageValue& other)
{
    type = other.type;
    integer = other.integer;
    single = other.single;
    string = ScriptMessageQueueDetail::CopyText(other.string, stringLength);
    arrayCount = 0;
    array = nullptr;
    SetArray(other.arrayCount);
    for (int32_t i = 0; i < arrayCount; ++i)
        array[i] = other.array[i];
}

void QueueScriptMessageValue(const char* objectName, const char* methodName, const ScriptMessageValue& value)
{
    ScriptMessageQueueDetail::QueuedMessage message;
    message.objectName = objectName != nullptr ? objectName : "";
    message.methodName = methodName != nullptr ? methodName : "";
    message.value = value;
    ScriptMessageQueueDetail::Queue& queue = ScriptMessageQueueDetail::GetQueue();
    Mutex::AutoLock lock(queue.lock);
    queue.messages.push_back(std::move(message));
}

extern "C" void QueueScriptMessage(const char* objectName, const char* methodName, const char* message)
{
    ScriptMessageValue value;
    value.type = ScriptMessageValue::kString;
    value.integer = -1;
    value.single = -1.0f;
    value.SetString(message);
    QueueScriptMessageValue(objectName, methodName, value);
}

void DeliverQueuedScriptMessages()
{
    ScriptMessageQueueDetail::Queue& queue = ScriptMessageQueueDetail::GetQueue();
    // Recursive: a delivered call that queues appends to this very pass.
    Mutex::AutoLock lock(queue.lock);
    // An index, re-checked after every delivery: a delivered call may append and reallocate.
    for (size_t i = 0; i < queue.messages.size(); ++i)
    {
        const ScriptMessageQueueDetail::QueuedMessage message = queue.messages[i];
        ScriptMessageQueueDetail::Deliver(message);
    }
    while (!queue.messages.empty())
        queue.messages.pop_back();
}
