// Text messages from native code (the shell, native plug-ins) to the scripts of a game object
// named by path. QueueScriptMessage may be called on any thread; the main thread delivers the
// queue once a frame with DeliverQueuedScriptMessages.
#pragma once

#include <cstdint>

// One argument value, deep-copied with its holder: 1 none, 2 integer, 3 float, 4 string, 5 array.
struct ScriptMessageValue
{
    enum : int32_t
    {
        kNone = 1,
        kInteger = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5,
    };

    ScriptMessageValue() = default;
    ScriptMessageValue(const ScriptMessageValue& other);
    ScriptMessageValue& operator=(const ScriptMessageValue& other);
    ~ScriptMessageValue();

    // A copy of the text (null is the empty text).
    void SetString(const char* text);
    // count elements of type none.
    void SetArray(int32_t count);

    int32_t type = kNone;
    int32_t integer = 0;
    float single = 0.0f;
    int32_t stringLength = 0;
    char* string = nullptr;
    int32_t arrayCount = 0;
    ScriptMessageValue* array = nullptr;

private:
    void Release();
    void CopyFrom(const ScriptMessageValue& other);
};

// Null texts are taken as empty ones.
extern "C" void QueueScriptMessage(const char* objectName, const char* methodName, const char* message);
// Queues a value of any type (native producers other than QueueScriptMessage).
void QueueScriptMessageValue(const char* objectName, const char* methodName, const ScriptMessageValue& value);
// Delivers every queued message in order, including those queued by a delivered call, and empties
// the queue. Main thread only; holds the queue's lock for the whole pass.
void DeliverQueuedScriptMessages();
