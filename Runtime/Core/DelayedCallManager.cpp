#include "Runtime/Core/DelayedCallManager.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/ManagerContext.h"

IMPLEMENT_OBJECT_CLASS(DelayedCallManager, nullptr, nullptr, nullptr)

namespace
{
const DelayedCallTimeSource* s_TimeSource = nullptr;

double CurrentTime()
{
    return s_TimeSource != nullptr ? s_TimeSource->getCurrentTime() : 0.0;
}

int32_t CurrentFrameCount()
{
    return s_TimeSource != nullptr ? s_TimeSource->getFrameCount() : 0;
}

// The clock the due time of an entry is measured on.
double ClockForMode(uint32_t modeMask)
{
    if (s_TimeSource == nullptr)
        return 0.0;
    const bool fixed = (modeMask & kRunFixedFrameRate) != 0;
    const bool dynamic = (modeMask & kRunDynamicFrameRate) != 0;
    if (fixed && dynamic)
        return std::min(s_TimeSource->getFixedTime(), s_TimeSource->getFrameTime());
    if (fixed)
        return s_TimeSource->getFixedTime();
    if (dynamic)
        return s_TimeSource->getFrameTime();
    return s_TimeSource->getCurrentTime();
}
}

void SetDelayedCallTimeSource(const DelayedCallTimeSource* source)
{
    s_TimeSource = source;
}

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_NextIterator(m_CallQueue.end()), m_PassCounter(0)
{
}

DelayedCallManager::~DelayedCallManager() = default;

void DelayedCallManager::CleanupBeforeDestroy()
{
    ClearAll();
    Super::CleanupBeforeDestroy();
}

void DelayedCallManager::CallDelayed(DelayedCallback callback, int32_t objectInstanceID, void* userData,
                                     DelayedCallCleanup cleanup, uint32_t modeMask, float delay, float repeatRate)
{
    DelayedCall call;
    call.time = static_cast<double>(delay) + ClockForMode(modeMask);
    call.frame = (modeMask & kWaitForNextFrame) != 0 ? CurrentFrameCount() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.objectInstanceID = objectInstanceID;
    call.modeMask = modeMask;
    call.queuedInPass = m_PassCounter;
    m_CallQueue.insert(call);
}

void DelayedCallManager::Update(uint32_t stageMask)
{
    const double now = CurrentTime();
    const int32_t frameCount = CurrentFrameCount();
    ++m_PassCounter;

    Container::iterator it = m_CallQueue.begin();
    while (it != m_CallQueue.end() && it->time <= now)
    {
        m_NextIterator = std::next(it);
        const DelayedCall& call = *it;
        const bool runsNow = (call.modeMask & stageMask) != 0 && call.queuedInPass != m_PassCounter && call.frame <= frameCount;
        if (runsNow)
        {
            Object* object = Object::IDToPointer(call.objectInstanceID);
            if (object != nullptr && call.repeat)
            {
                DelayedCall next = call;
                next.time += next.repeatRate;
                if ((next.modeMask & kWaitForNextFrame) != 0)
                    next.frame = frameCount + 1;
                m_CallQueue.erase(it);
                m_CallQueue.insert(next);
                next.callback(object, next.userData);
            }
            else
            {
                const DelayedCall taken = call;
                m_CallQueue.erase(it);
                if (object != nullptr)
                {
                    const int32_t result = taken.callback(object, taken.userData);
                    if (taken.cleanup != nullptr && result == 1)
                        taken.cleanup(taken.userData);
                }
                else if (taken.cleanup != nullptr)
                    taken.cleanup(taken.userData);
            }
        }
        // A callback may have cancelled the entry this pass would visit next.
        it = m_NextIterator;
    }
    m_NextIterator = m_CallQueue.end();
}

template<class Matches>
void DelayedCallManager::CancelMatching(Matches matches)
{
    // Entries leave first and their clean-ups run afterwards, so a clean-up that cancels
    // more entries cannot invalidate this walk.
    std::vector<DelayedCall> removed;
    Container::iterator it = m_CallQueue.begin();
    while (it != m_CallQueue.end())
    {
        Container::iterator next = std::next(it);
        if (matches(*it))
        {
            if (it == m_NextIterator)
                m_NextIterator = next;
            removed.push_back(*it);
            m_CallQueue.erase(it);
        }
        it = next;
    }
    for (const DelayedCall& call : removed)
    {
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
}

void DelayedCallManager::CancelCallDelayed(int32_t objectInstanceID, DelayedCallback callback, DelayedCallFilter filter,
                                           void* filterArgument)
{
    CancelMatching([&](const DelayedCall& call) {
        return call.objectInstanceID == objectInstanceID && call.callback == callback &&
               (filter == nullptr || filter(call.userData, filterArgument));
    });
}

void DelayedCallManager::CancelCallDelayedEither(int32_t objectInstanceID, DelayedCallback callbackA, DelayedCallback callbackB)
{
    CancelMatching([&](const DelayedCall& call) {
        return call.objectInstanceID == objectInstanceID && (call.callback == callbackA || call.callback == callbackB);
    });
}

bool DelayedCallManager::HasDelayedCall(int32_t objectInstanceID, DelayedCallback callback, DelayedCallFilter filter,
                                        void* filterArgument) const
{
    for (const DelayedCall& call : m_CallQueue)
    {
        if (call.objectInstanceID == objectInstanceID && call.callback == callback &&
            (filter == nullptr || filter(call.userData, filterArgument)))
            return true;
    }
    return false;
}

void DelayedCallManager::ClearAll()
{
    // Each entry leaves the queue before its calls, so a callback that cancels other entries
    // (destroying an object cancels its calls) only moves the cursor past them.
    Container::iterator it = m_CallQueue.begin();
    while (it != m_CallQueue.end())
    {
        m_NextIterator = std::next(it);
        const DelayedCall call = *it;
        m_CallQueue.erase(it);
        if ((call.modeMask & kCallOnClearAll) != 0)
        {
            if (Object* object = Object::IDToPointer(call.objectInstanceID))
                call.callback(object, call.userData);
        }
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
        it = m_NextIterator;
    }
    // Entries queued during the flush in front of the cursor still release their user data.
    for (const DelayedCall& call : m_CallQueue)
    {
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
    m_CallQueue.clear();
    m_NextIterator = m_CallQueue.end();
}

DelayedCallManager& GetDelayedCallManager()
{
    return *static_cast<DelayedCallManager*>(GetManagerFromContext(kDelayedCallManagerSlot));
}
