#include "Runtime/Core/DelayedCallManager.h"

#include <algorithm>
#include <cmath>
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
    m_Incoming.push_back(call);
}

DelayedCallManager::Container::iterator DelayedCallManager::InsertSorted(const std::vector<DelayedCall>& calls, const SortKey* first,
                                                                         const SortKey* last)
{
    // Each entry's place (after every queued entry of its time) lies at or past the previous
    // one's: a few steps forward find it, else one search of the tree.
    constexpr int kMaxSteps = 8;
    Container::iterator firstInserted = m_CallQueue.end();
    Container::iterator at = m_CallQueue.begin();
    for (const SortKey* key = first; key != last; ++key)
    {
        const DelayedCall& call = calls[key->index];
        int steps = 0;
        while (at != m_CallQueue.end() && at->time <= call.time && steps < kMaxSteps)
        {
            ++at;
            ++steps;
        }
        if (at != m_CallQueue.end() && at->time <= call.time)
            at = m_CallQueue.upper_bound(call);
        const Container::iterator inserted = m_CallQueue.emplace_hint(at, call);
        if (key == first)
            firstInserted = inserted;
    }
    return firstInserted;
}

void DelayedCallManager::SortKeysByTime(const std::vector<DelayedCall>& calls)
{
    // Equal times keep queue order. The entries are large: small keys of time and position are
    // sorted and the entries stay where they are.
    const size_t count = calls.size();
    m_SortKeys.resize(count);
    bool sorted = true;
    for (size_t i = 0; i < count; ++i)
    {
        const double time = calls[i].time;
        m_SortKeys[i] = {time, i};
        // A time that is not a number compares with nothing: the stable sort places it.
        sorted = sorted && !std::isnan(time) && (i == 0 || !(time < calls[i - 1].time));
    }
    if (!sorted)
        std::stable_sort(m_SortKeys.begin(), m_SortKeys.end(), [](const SortKey& a, const SortKey& b) { return a.time < b.time; });
}

void DelayedCallManager::FlushPending()
{
    if (m_BatchNext < m_Batch.size())
    {
        // The pass has not reached these yet: its cursor moves back to the first of them
        // when they sort before it.
        const bool beforeCursor = m_NextIterator == m_CallQueue.end() || BatchEntry(m_BatchNext).time < m_NextIterator->time;
        const Container::iterator first = InsertSorted(m_Batch, m_SortKeys.data() + m_BatchNext, m_SortKeys.data() + m_SortKeys.size());
        if (beforeCursor)
            m_NextIterator = first;
    }
    m_Batch.clear();
    m_SortKeys.clear();
    m_BatchNext = 0;
    if (m_Incoming.empty())
        return;
    SortKeysByTime(m_Incoming);
    InsertSorted(m_Incoming, m_SortKeys.data(), m_SortKeys.data() + m_SortKeys.size());
    m_SortKeys.clear();
    m_Incoming.clear();
}

void DelayedCallManager::Update(uint32_t stageMask)
{
    const double now = CurrentTime();
    const int32_t frameCount = CurrentFrameCount();
    ++m_PassCounter;
    // The entries queued since the last pass are walked in time order beside the queue; only
    // those that stay pending enter it.
    m_Batch.swap(m_Incoming);
    m_BatchNext = 0;
    SortKeysByTime(m_Batch);

    m_NextIterator = m_CallQueue.begin();
    for (;;)
    {
        // On equal times the queue's entries come first: they were queued earlier.
        const bool fromBatch = m_BatchNext < m_Batch.size() &&
                               (m_NextIterator == m_CallQueue.end() || m_SortKeys[m_BatchNext].time < m_NextIterator->time);
        if (!fromBatch && m_NextIterator == m_CallQueue.end())
            break;
        const DelayedCall& call = fromBatch ? BatchEntry(m_BatchNext) : *m_NextIterator;
        if (call.time > now)
            break;
        const bool runsNow = (call.modeMask & stageMask) != 0 && call.queuedInPass != m_PassCounter && call.frame <= frameCount;
        if (!runsNow)
        {
            if (fromBatch)
                m_CallQueue.emplace_hint(m_NextIterator, BatchEntry(m_BatchNext++));
            else
                ++m_NextIterator;
            continue;
        }
        Object* object = Object::IDToPointer(call.objectInstanceID);
        const DelayedCall taken = call;
        if (fromBatch)
            ++m_BatchNext;
        else
            m_CallQueue.erase(m_NextIterator++);
        if (object != nullptr && taken.repeat)
        {
            DelayedCall next = taken;
            next.time += next.repeatRate;
            if ((next.modeMask & kWaitForNextFrame) != 0)
                next.frame = frameCount + 1;
            // Everything queued before it enters the queue first, so equal times keep queue order.
            FlushPending();
            m_CallQueue.insert(next);
            next.callback(object, next.userData);
        }
        else if (object != nullptr)
        {
            const int32_t result = taken.callback(object, taken.userData);
            if (taken.cleanup != nullptr && result == 1)
                taken.cleanup(taken.userData);
        }
        else if (taken.cleanup != nullptr)
            taken.cleanup(taken.userData);
        // A callback may have cancelled the entry this pass would visit next; the cursor moved.
    }
    // What the pass did not reach stays queued; entries queued during it wait in m_Incoming.
    if (m_BatchNext < m_Batch.size())
        InsertSorted(m_Batch, m_SortKeys.data() + m_BatchNext, m_SortKeys.data() + m_SortKeys.size());
    m_Batch.clear();
    m_SortKeys.clear();
    m_BatchNext = 0;
    m_NextIterator = m_CallQueue.end();
}

template<class Matches>
void DelayedCallManager::CancelMatching(Matches matches)
{
    // Entries leave first and their clean-ups run afterwards, so a clean-up that cancels
    // more entries cannot invalidate this walk.
    FlushPending();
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
    auto matches = [&](const DelayedCall& call) {
        return call.objectInstanceID == objectInstanceID && call.callback == callback &&
               (filter == nullptr || filter(call.userData, filterArgument));
    };
    // The batch's unvisited entries are the keys from the cursor on (a batch is never empty
    // while its keys are another vector's).
    const bool inBatch = !m_Batch.empty() && std::any_of(m_SortKeys.begin() + static_cast<std::ptrdiff_t>(m_BatchNext), m_SortKeys.end(),
                                                         [&](const SortKey& key) { return matches(m_Batch[key.index]); });
    return inBatch || std::any_of(m_CallQueue.begin(), m_CallQueue.end(), matches) || std::any_of(m_Incoming.begin(), m_Incoming.end(), matches);
}

void DelayedCallManager::ClearAll()
{
    // Each entry leaves the queue before its calls, so a callback that cancels other entries
    // (destroying an object cancels its calls) only moves the cursor past them. Entries queued
    // by a call join the walk where their time puts them, before or after the cursor.
    FlushPending();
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
        FlushPending();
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
