#include "Classes/Input/TouchTable.h"

#include <algorithm>
#include <cstring>

#include "Platform/Shell/ShellStateFlags.h"
#include "Platform/Shell/ShellTouch.h"
#include "Runtime/Math/Float4.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
static_assert(offsetof(ShellTouchPoint, y) == sizeof(double), "a point loads as two doubles");
static_assert(offsetof(TouchRecord, rawPosition) == offsetof(TouchRecord, position) + sizeof(Vector2f) &&
                  offsetof(Vector2f, y) == sizeof(float),
              "a record's position and raw position store as four floats");

uint64_t s_TouchTableEventMark = 0;

bool IsTouchTablePhaseOver(int32_t phase)
{
    return phase == kShellTouchEnded || phase == kShellTouchCancelled;
}

// View points (origin top left) to screen pixels (origin bottom left), in float32: lanes 0-1
// the location, 2-3 the previous location. A view without bounds gives the origin rather than
// a division by zero.
Float4 TouchTableToScreen(Float4 points, const ShellTouchView* view, TouchScreenSize screen)
{
    const float width = view != nullptr ? float(view->boundsWidth) : 0.0f;
    const float height = view != nullptr ? float(view->boundsHeight) : 0.0f;
    if (width <= 0.0f || height <= 0.0f)
        return Float4::Splat(0.0f);
    const Float4 fraction = points / Float4::Set(width, height, width, height);
    // x and 1 - y of each point, as one subtraction: the sign flip is exact, and -0 - (-x) is x
    // for every x, the sign of a zero included.
    const Float4 flipped = Float4::Set(-0.0f, 1.0f, -0.0f, 1.0f) - fraction * Float4::Set(-1.0f, 1.0f, -1.0f, 1.0f);
    return Float4::Set(screen.width, screen.height, screen.width, screen.height) * flipped;
}

void TouchTableResetSlot(TouchTableEntry& entry, int32_t phase)
{
    entry.deltaPosition = Vector2f();
    entry.deltaTime = 0.0f;
    entry.tapCount = 0;
    entry.phase = phase;
    entry.pendingPhase = 0;
    entry.pressure = 1.0f;
    entry.maximumPossiblePressure = 1.0f;
    entry.altitudeAngle = 0.0f;
    entry.azimuthAngle = 0.0f;
}
// One event's values into its slot (ProcessTouchEvents' only write, so it inlines there).
void WriteTouchEntry(TouchTableEntry& entry, const ShellTouch& touch, const ShellTouchView* referenceView, TouchScreenSize screen,
                     const ShellStateFlags& flags, uint32_t frame, bool forceTouchAvailable)
{
    if (flags.os90)
        entry.type = touch.type;
    // The precise-stylus path needs stylus support, which this platform does not have.
    const Float4 points = Float4::LoadDoubles(&touch.location.x, &touch.previousLocation.x);
    const Float4 onScreen = TouchTableToScreen(points, referenceView, screen);
    // The position and the raw position are neighbours: one store.
    LowHalves(onScreen, points).Store(&entry.position.x);
    (Float4::Load2(&entry.deltaPosition.x) + (onScreen - onScreen.High())).Store2(&entry.deltaPosition.x);
    if (flags.os80)
    {
        entry.radius = touch.majorRadius;
        entry.radiusVariance = touch.majorRadiusTolerance;
    }
    entry.tapCount = touch.tapCount;
    entry.deltaTime += float(std::max(0.0, touch.timestamp - entry.lastEventTime));
    entry.lastEventTime = touch.timestamp;
    entry.frameStamp = frame;
    if (entry.type == kShellTouchStylus || forceTouchAvailable)
    {
        entry.pressure = touch.force;
        entry.maximumPossiblePressure = touch.maximumPossibleForce;
    }
    entry.deltaTime = std::max(0.0f, entry.deltaTime);
    entry.lastEventTime = std::max(0.0, entry.lastEventTime);
}
}

TouchTable::TouchTable()
{
    std::memset(static_cast<void*>(m_Slots), 0, sizeof(m_Slots));
    std::memset(static_cast<void*>(m_Published), 0, sizeof(m_Published));
    Reset();
}

void TouchTable::Initialize()
{
    Reset();
    m_FrameCounter = 1;
}

void TouchTable::Reset()
{
    ReleasePublished();
    m_UsedCount = 0;
    m_LiveSetValid = false;
    for (uint32_t i = 0; i < kSlotCount; ++i)
    {
        TouchTableEntry& entry = m_Slots[i];
        entry.fingerId = int32_t(i);
        if (entry.touch != nullptr)
            entry.touch->Release();
        entry.touch = nullptr;
        entry.frameStamp = 0;
        entry.phase = kShellTouchCancelled;
        entry.pendingPhase = 0;
    }
    // The emulated mouse starts again with no button down, where the next player's first touch is.
    m_PreviousActiveCount = 0;
    m_LastMousePosition = Vector2f();
    m_PreviousButtonDown[0] = m_PreviousButtonDown[1] = false;
}

void TouchTable::SetViewTouchMode(const ShellTouchView* view, int32_t mode)
{
    ClearViewTouchMode(view);
    if (mode == 0)
        m_IgnoredViews.insert(view);
    else if (mode == 1)
        m_MainRelativeViews.insert(view);
}

void TouchTable::ClearViewTouchMode(const ShellTouchView* view)
{
    m_IgnoredViews.erase(view);
    m_MainRelativeViews.erase(view);
}

int32_t TouchTable::GetViewTouchMode(const ShellTouchView* view) const
{
    return m_IgnoredViews.count(view) != 0 ? 0 : m_MainRelativeViews.count(view) != 0 ? 1 : -1;
}

bool TouchTable::IsSlotFinished(const TouchTableEntry& entry) const
{
    return (entry.frameStamp >= m_FrameCounter && IsTouchTablePhaseOver(entry.phase)) || IsTouchTablePhaseOver(entry.pendingPhase);
}

TouchTableEntry* TouchTable::LastSlotOf(const ShellTouch* touch)
{
    // A touch has at most one unfinished slot (it takes a new one only when it has none, and a
    // finished slot is retired before it could count again): the slot it last wrote is mostly it.
    const uint32_t last = touch->tableSlot;
    if (last >= m_UsedCount)
        return nullptr;
    TouchTableEntry& entry = m_Slots[last];
    return entry.touch == touch && !IsSlotFinished(entry) ? &entry : nullptr;
}

int32_t TouchTable::FindSlot(const ShellTouch* touch)
{
    return LastSlotOf(touch) != nullptr ? int32_t(touch->tableSlot) : SearchSlot(touch);
}

int32_t TouchTable::SearchSlot(const ShellTouch* touch) const
{
    for (uint32_t i = 0; i < m_UsedCount; ++i)
    {
        // The owner first: it rules out every other slot before their phases are read.
        const TouchTableEntry& entry = m_Slots[i];
        if (entry.touch == touch && !IsSlotFinished(entry))
            return int32_t(i);
    }
    return -1;
}

int32_t TouchTable::TakeFreeSlot(ShellTouch* touch)
{
    for (uint32_t i = 0; i < kSlotCount; ++i)
        if (m_Slots[i].touch == nullptr)
        {
            touch->Retain();
            m_Slots[i].touch = touch;
            m_LiveSetValid = false;
            m_UsedCount = std::max(m_UsedCount, i + 1);
            return int32_t(i);
        }
    LogMessage("Out of free touches!", 0, __FILE__, __LINE__, kLogModeError);
    return -1;
}

void TouchTable::ApplyTouchEvent(TouchTableEntry& entry, const ShellTouch& touch, const ShellTouchView* reference, TouchScreenSize screen)
{
    const int32_t phase = touch.phase;
    if (phase == kShellTouchBegan)
    {
        entry.lastEventTime = touch.timestamp;
        TouchTableResetSlot(entry, phase);
    }
    else if (entry.frameStamp < m_FrameCounter)
        TouchTableResetSlot(entry, phase);
    else if (IsTouchTablePhaseOver(phase))
    {
        // An end in the frame the touch began is published as began first.
        if (entry.phase == kShellTouchBegan)
            entry.pendingPhase = phase;
        else
            entry.phase = phase;
    }
    else if (phase == kShellTouchMoved && entry.phase == kShellTouchStationary)
        entry.phase = kShellTouchMoved;
    WriteTouchEntry(entry, touch, reference, screen, GetShellStateFlags(), m_FrameCounter, m_ForceTouchAvailable);
}

void TouchTable::ProcessTouchEvents(ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches, size_t allCount,
                                    const ShellTouchView* mainView, TouchScreenSize screen)
{
    // The events of a gesture: touches of views without a touch mode, each in the slot it last
    // wrote. The first touch off that path hands itself and the rest to the general path, in a
    // tail call: the path keeps nothing across a call but the live-set compare.
    if (!m_IgnoredViews.empty() || !m_MainRelativeViews.empty())
        return ProcessTouchEventsFrom(0, touches, touchCount, allTouches, allCount, mainView, screen);
    for (size_t t = 0; t < touchCount; ++t)
    {
        ShellTouch* touch = touches[t];
        if (touch == nullptr)
            continue;
        TouchTableEntry* entry = LastSlotOf(touch);
        if (entry == nullptr)
            return ProcessTouchEventsFrom(t, touches, touchCount, allTouches, allCount, mainView, screen);
        ApplyTouchEvent(*entry, *touch, touch->view, screen);
    }
    CheckLiveTouches(allTouches, allCount);
}

void TouchTable::ProcessTouchEventsFrom(size_t first, ShellTouch* const* touches, size_t touchCount, ShellTouch* const* allTouches,
                                        size_t allCount, const ShellTouchView* mainView, TouchScreenSize screen)
{
    for (size_t t = first; t < touchCount; ++t)
    {
        ShellTouch* touch = touches[t];
        if (touch == nullptr || (!m_IgnoredViews.empty() && m_IgnoredViews.count(touch->view) != 0))
            continue;
        int32_t index = FindSlot(touch);
        if (index < 0)
            index = TakeFreeSlot(touch);
        if (index < 0)
            continue;
        touch->tableSlot = uint32_t(index);
        const ShellTouchView* reference =
            !m_MainRelativeViews.empty() && m_MainRelativeViews.count(touch->view) != 0 ? mainView : touch->view;
        ApplyTouchEvent(m_Slots[index], *touch, reference, screen);
    }
    CheckLiveTouches(allTouches, allCount);
}

void TouchTable::CheckLiveTouches(ShellTouch* const* allTouches, size_t allCount)
{
    // The touches of the last event had every slot's owner among them: while no slot takes a
    // new owner, the same touches again leave no slot stale (the events of one gesture). Tested
    // here, so that the events of a gesture never enter the marking walk.
    if (m_LiveSetValid && allCount == m_LiveSetCount && std::equal(allTouches, allTouches + allCount, m_LiveSet))
        return;
    MarkStaleTouches(allTouches, allCount);
}

void TouchTable::MarkStaleTouches(ShellTouch* const* allTouches, size_t allCount)
{
    // Process-wide, so that no two event sets of any table share a mark.
    const uint64_t mark = ++s_TouchTableEventMark;
    for (size_t i = 0; i < allCount; ++i)
        if (allTouches[i] != nullptr)
            allTouches[i]->eventMark = mark;
    bool everyOwnerLive = true;
    for (uint32_t i = 0; i < m_UsedCount; ++i)
    {
        TouchTableEntry& entry = m_Slots[i];
        // A marked touch is live whatever its phase: most slots stop at the mark.
        if (entry.touch == nullptr || entry.touch->eventMark == mark)
            continue;
        everyOwnerLive = false;
        if (IsTouchTablePhaseOver(entry.phase) || IsTouchTablePhaseOver(entry.pendingPhase))
            continue;
        entry.phase = kShellTouchCancelled;
        LogMessage("Stale touch detected!", 0, __FILE__, __LINE__, kLogModeError);
    }
    m_LiveSetValid = everyOwnerLive && allCount <= kLiveSetCapacity;
    if (m_LiveSetValid)
    {
        std::copy(allTouches, allTouches + allCount, m_LiveSet);
        m_LiveSetCount = allCount;
    }
}

void TouchTable::UpdateTouchesForFrame(InputManager* input, InputEventQueue& queue, TouchScreenSize screen)
{
    const uint32_t used = m_UsedCount;
    // Only this thread writes the counter: a plain store of the next frame, not a locked increment.
    const uint32_t frame = m_FrameCounter.load(std::memory_order_relaxed);
    if (used == 0)
        ReleasePublished();
    else
    {
        // One walk settles, publishes and retires each slot in turn: a slot's steps read only
        // that slot (the published records keep the slot order).
        ReleasePublished();
        for (uint32_t i = 0; i < used; ++i)
        {
            TouchTableEntry& entry = m_Slots[i];
            if (entry.touch == nullptr)
                continue;
            if (entry.frameStamp < frame && !IsTouchTablePhaseOver(entry.phase))
            {
                // Deferred ends first; a touch without events this frame rests.
                if (IsTouchTablePhaseOver(entry.pendingPhase))
                {
                    entry.phase = entry.pendingPhase;
                    entry.pendingPhase = 0;
                }
                else
                    entry.phase = kShellTouchStationary;
                entry.deltaPosition = Vector2f();
                entry.frameStamp = frame;
            }
            entry.touch->Retain();
            m_Published[m_PublishedCount++] = entry;
            const bool over = IsTouchTablePhaseOver(entry.phase);
            if (!over && entry.type != kShellTouchIndirect)
                ++m_PublishedActiveCount;
            // Ended in a frame up to this one: published once more, then the slot is free.
            if (over && entry.frameStamp <= frame)
            {
                entry.touch->Release();
                entry.touch = nullptr;
            }
        }
    }
    m_FrameCounter.store(frame + 1, std::memory_order_release);
    while (m_UsedCount > 0 && m_Slots[m_UsedCount - 1].touch == nullptr)
        --m_UsedCount;
    if (input != nullptr)
        EmulateMouse(*input, queue, screen);
}

void TouchTable::ReleasePublished()
{
    for (uint32_t i = 0; i < m_PublishedCount; ++i)
    {
        m_Published[i].touch->Release();
        m_Published[i].touch = nullptr;
    }
    m_PublishedCount = 0;
    m_PublishedActiveCount = 0;
}

bool TouchTable::GetTouch(uint32_t index, TouchRecord& destination) const
{
    if (index >= m_PublishedCount)
        return false;
    destination = m_Published[index];
    return true;
}
