/*
 * Carries work and signals from any thread to the main thread and calls managed methods by name.
 * Two process-wide queues hold the traffic: closures that complete a request, and method names
 * with an optional code. A pop first drains the closures, then delivers at most one signal through
 * Invoke, which looks the method up on the platform class. Each queue has its own lock, and the
 * two are not held together by the code here. The support record supplies the scripting domain
 * that calls from other threads attach to.
 */
#include "Runtime/GameCenter/GameCenterSupport.h"

#include <deque>
#include <mutex>

#include "Platform/GameServices/GameCenterKit.h"
#include "Runtime/Core/ObjectDefines.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CommandLine.h"

namespace
{
const int32_t kPlaceholderSize = 76;

struct CallbackEntry
{
    // Only the pointer is stored, so the text must outlive the entry; a string literal does.
    const char* method;
    int32_t code;
};

// mutex guards callbacks and completionMutex guards completions. With separate locks, a thread
// posting a completion does not wait for a signal being delivered under mutex.
struct Queues
{
    Mutex mutex;
    std::deque<CallbackEntry> callbacks;
    std::mutex completionMutex;
    std::deque<std::function<void()>> completions;
};

// Allocated once and never deleted, so a thread that still posts while the process exits finds
// live mutexes and queues.
Queues& GetQueues()
{
    static Queues* s_Queues = new Queues();
    return *s_Queues;
}

// Attaches a thread other than the main thread to the managed runtime for a call's span.
class ScopedScriptingThreadAttach
{
public:
    // The tests run left to right: the main thread and a null domain never reach the attach call.
    // m_Attached records whether this object made an attachment, so the destructor detaches only
    // then.
    explicit ScopedScriptingThreadAttach(ScriptingDomainPtr domain)
        : m_Attached(!Thread::CurrentThreadIsMainThread() && domain != nullptr && AttachCurrentThreadToScripting(domain) != nullptr)
    {
    }
    ~ScopedScriptingThreadAttach()
    {
        if (m_Attached)
            DetachCurrentThreadFromScripting();
    }
    // A copy would carry m_Attached along and detach the thread twice.
    ScopedScriptingThreadAttach(const ScopedScriptingThreadAttach&) = delete;
    ScopedScriptingThreadAttach& operator=(const ScopedScriptingThreadAttach&) = delete;

private:
    bool m_Attached;
};

ScriptingClassPtr PlatformClass()
{
    return GetCommonScriptingClasses().gameCenterPlatform;
}

void Invoke(const char* method, const std::function<void(ScriptingArguments&)>& addArguments)
{
    // Attached before the class and method lookups and kept until return, because both lookups and
    // the call itself use the managed runtime.
    ScopedScriptingThreadAttach attach(GetGameCenterSupport().domain);
    const ScriptingClassPtr klass = PlatformClass();
    if (klass == nullptr)
        return;
    ScriptingInvocation invocation(klass, method);
    if (invocation.GetMethod() == nullptr)
        return;
    // Runs only after the method was found, so the callers' lambdas do no work for a missing one.
    addArguments(invocation.Arguments());
    invocation.Invoke();
}
}

GameCenterSupport& GetGameCenterSupport()
{
    // The static's initializer runs once even when several threads make the first call together;
    // the others wait until the record is filled.
    static GameCenterSupport* s_Support = [] {
        GameCenterSupport* support = new GameCenterSupport();
        // Loading the service once: the local player's class says whether it is there.
        support->supported = GameCenterKitHasClass("GKLocalPlayer");
        support->domain = ScriptingDomainGet();
        return support;
    }();
    return *s_Support;
}

void SetGameCenterUserImage(ScriptingObjectPtr texture)
{
    GameCenterSupport& support = GetGameCenterSupport();
    // The old handle goes first, so replacing an image leaves one strong handle. A null texture
    // stores 0, which makes a later call skip the free.
    if (support.userImage != 0)
        ScriptingGCHandleFree(support.userImage);
    support.userImage = texture != nullptr ? ScriptingGCHandleNewWithKind(texture, kScriptingGCHandleStrong) : 0;
}

void QueueGameCenterCallback(const char* method, int32_t code)
{
    Queues& queues = GetQueues();
    Mutex::AutoLock lock(queues.mutex);
    queues.callbacks.push_back({method, code});
}

void PostGameCenterCompletion(std::function<void()> work)
{
    Queues& queues = GetQueues();
    std::lock_guard<std::mutex> lock(queues.completionMutex);
    queues.completions.push_back(std::move(work));
}

size_t RunGameCenterCompletions()
{
    Queues& queues = GetQueues();
    std::deque<std::function<void()>> completions;
    {
        std::lock_guard<std::mutex> lock(queues.completionMutex);
        // Swapping empties the shared queue in one step and lets the work run without the lock, so
        // a work item may post again without deadlock. If three are queued and the second posts
        // another, this call runs three and returns 3; the fourth waits for the next run.
        completions.swap(queues.completions);
    }
    for (std::function<void()>& work : completions)
        work();
    return completions.size();
}

void PopGameCenterCallback()
{
    Queues& queues = GetQueues();
    // Runs before the lock is taken, so a signal queued by a completion can already be delivered
    // in this same pop when nothing is ahead of it.
    RunGameCenterCompletions();

    // Held to the end of the function, through the managed call too: a callback that queues a
    // signal takes this mutex again on the same thread, and other threads queueing one wait.
    Mutex::AutoLock lock(queues.mutex);
    if (queues.callbacks.empty())
        return;
    // Removed before the call: a managed exception cannot deliver it twice, and what the
    // callback queues goes behind it.
    const CallbackEntry entry = queues.callbacks.front();
    queues.callbacks.pop_front();
    // An entry without a method is still used up and takes this frame's turn.
    if (entry.method == nullptr)
        return;
    // The code doubles as the marker: -1000 selects the method without parameters, while any other
    // value, 0 included, is passed as an int.
    if (entry.code == kGameCenterNoArgument)
        InvokeGameCenterCallback(entry.method);
    else
        InvokeGameCenterCallback(entry.method, entry.code);
}

// The two locks are taken one after the other, not nested, so no lock order arises between them.
void ClearGameCenterQueues()
{
    Queues& queues = GetQueues();
    {
        std::lock_guard<std::mutex> lock(queues.completionMutex);
        queues.completions.clear();
    }
    Mutex::AutoLock lock(queues.mutex);
    queues.callbacks.clear();
}

size_t GetGameCenterQueuedCount()
{
    Queues& queues = GetQueues();
    Mutex::AutoLock lock(queues.mutex);
    return queues.callbacks.size();
}

// Leaves the entry queued. When the queue is empty, method and code keep the values the caller
// gave them.
bool PeekGameCenterCallback(const char*& method, int32_t& code)
{
    Queues& queues = GetQueues();
    Mutex::AutoLock lock(queues.mutex);
    if (queues.callbacks.empty())
        return false;
    method = queues.callbacks.front().method;
    code = queues.callbacks.front().code;
    return true;
}

// Leaves userImage as it is; only the service flag and the domain are read again.
void RefreshGameCenterSupport()
{
    GameCenterSupport& support = GetGameCenterSupport();
    support.supported = GameCenterKitHasClass("GKLocalPlayer");
    support.domain = ScriptingDomainGet();
}

void InvokeGameCenterCallback(const char* method)
{
    Invoke(method, [](ScriptingArguments&) {});
}

void InvokeGameCenterCallback(const char* method, int32_t code)
{
    Invoke(method, [code](ScriptingArguments& arguments) { arguments.AddInt(code); });
}

void InvokeGameCenterCallback(const char* method, ScriptingArrayPtr array)
{
    // Retained across the whole of Invoke and released after it, also when Invoke returns early
    // because the class or method is missing.
    ScriptingObjectRetain(reinterpret_cast<ScriptingObjectPtr>(array));
    Invoke(method, [array](ScriptingArguments& arguments) { arguments.AddArray(array); });
    ScriptingObjectReleaseFloating(reinterpret_cast<ScriptingObjectPtr>(array));
}

void InvokeGameCenterCallback(const char* method, void* objectOrRecord, bool isRecord, int32_t index)
{
    Invoke(method, [&](ScriptingArguments& arguments) {
        if (isRecord)
            arguments.AddStruct(objectOrRecord);
        else
            arguments.AddObject(static_cast<ScriptingObjectPtr>(objectOrRecord));
        arguments.AddInt(index);
    });
}

// True means that the method was found and invoked, not that it succeeded. The lookup uses the
// owner's own class, and argument is read only when argumentCount is 1.
bool InvokeGameCenterOwner(ScriptingObjectPtr owner, const char* method, int32_t argumentCount, void* argument, bool isRecord)
{
    if (owner == nullptr)
        return false;
    ScopedScriptingThreadAttach attach(GetGameCenterSupport().domain);
    const ScriptingMethodPtr found = ScriptingClassFindMethodDefault(ScriptingObjectGetClass(owner), method, argumentCount);
    if (found == nullptr)
        return false;
    ScriptingInvocation invocation(owner, found);
    if (argumentCount == 1)
    {
        if (isRecord)
            invocation.Arguments().AddStruct(argument);
        else
            invocation.Arguments().AddObject(static_cast<ScriptingObjectPtr>(argument));
    }
    invocation.Invoke();
    return true;
}

ScriptingObjectPtr NewPlaceholderUserTexture()
{
    Texture2D* texture = NewTexture2D(kAwakeFromLoadCreatedByCode, kMemTexture);
    if (texture == nullptr)
        return nullptr;
    texture->Allocate(kPlaceholderSize, kPlaceholderSize, kTexFormatARGB32, 0, 1, -1, nullptr);
    return GetOrCreateScriptingWrapper(texture);
}

ScriptingObjectPtr TextureFromPNG(const std::vector<uint8_t>& png, int32_t width, int32_t height)
{
    Texture2D* texture = NewTexture2D(kAwakeFromLoadCreatedByCode, kMemTexture);
    if (texture == nullptr)
        return nullptr;
    // The PNG is decoded only into a texture that could be allocated. A failed allocation still
    // returns a managed object, so null means only that no texture was created.
    if (texture->Allocate(width, height, kTexFormatARGB32, 0, 1, -1, nullptr))
        LoadImageIntoTexture(*texture, png.data(), png.size(), false, false);
    return GetOrCreateScriptingWrapper(texture);
}

bool GameCenterDebugLogEnabled()
{
    return HasCommandLineArgument("gamecenter-debug-log");
}
