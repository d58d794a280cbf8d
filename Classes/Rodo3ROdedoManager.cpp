/*
 * Watches the main view's touches and reports their force to game scripts. Creating the shared
 * manager swaps the view's touch callbacks for its own, which first call the saved ones and then
 * update a table of live touches, each with a small index. Force crossing a registered threshold
 * is sent as a message through a replaceable sink, while GetTouchData lets a caller poll the whole
 * table as packed records. The table holds a reference to each touch from its first update until
 * it ends or is cancelled.
 */
#include "Classes/Rodo3ROdedoManager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Classes/Input/TouchInput.h"
#include "Platform/Shell/ShellTouch.h"
#include "Runtime/GameScripts/ScriptMessageQueue.h"
#include "Runtime/Utilities/Logging.h"

namespace rodomanager
{
const char* const kObjectName = "Rodo3ROdedoManager";
std::unique_ptr<Rodo3ROdedoManager> s_Shared;
// Messages go to the script queue unless SetMessageSink puts another receiver in its place.
Rodo3ROdedoManager::MessageSink s_Sink = &QueueScriptMessage;
// The main view's callbacks as they were: the manager's versions call them.
MainViewTouchCallbacks s_Forward = {};

void Began(ShellTouch* const* touches, size_t count, ShellTouch* const* all, size_t allCount)
{
    // The original handler runs first, so the view's own touch handling is done before any
    // threshold message is sent.
    s_Forward.began(touches, count, all, allCount);
    Rodo3ROdedoManager::SharedManager().UpdateTouches(touches, count);
}

void Moved(ShellTouch* const* touches, size_t count, ShellTouch* const* all, size_t allCount)
{
    s_Forward.moved(touches, count, all, allCount);
    // Moves take the same path as begins, so a touch already down when the manager was created is
    // picked up at its first move.
    Rodo3ROdedoManager::SharedManager().UpdateTouches(touches, count);
}

void Ended(ShellTouch* const* touches, size_t count, ShellTouch* const* all, size_t allCount)
{
    s_Forward.ended(touches, count, all, allCount);
    Rodo3ROdedoManager::SharedManager().RemoveTouches(touches, count);
}

void Cancelled(ShellTouch* const* touches, size_t count, ShellTouch* const* all, size_t allCount)
{
    s_Forward.cancelled(touches, count, all, allCount);
    // A cancelled touch is dropped like an ended one; otherwise its index and its reference would
    // stay taken.
    Rodo3ROdedoManager::SharedManager().RemoveTouches(touches, count);
}

void TraitChanged(bool previous)
{
    Rodo3ROdedoManager::SharedManager().TraitCollectionDidChange(previous);
}

void PutFloat(uint8_t* at, float value)
{
    // Copied bytewise because the floats sit at odd offsets in the record, where a direct float
    // store could be misaligned.
    std::memcpy(at, &value, sizeof(value));
}
}

// The first call has a side effect: it builds the manager, and with it redirects the main view's
// callbacks. Exists answers whether that has happened without causing it.
Rodo3ROdedoManager& Rodo3ROdedoManager::SharedManager()
{
    if (rodomanager::s_Shared == nullptr)
        rodomanager::s_Shared.reset(new Rodo3ROdedoManager());
    return *rodomanager::s_Shared;
}

bool Rodo3ROdedoManager::Exists()
{
    return rodomanager::s_Shared != nullptr;
}

void Rodo3ROdedoManager::DestroyForTests()
{
    if (rodomanager::s_Shared == nullptr)
        return;
    // Gives back the reference taken for each tracked touch before the table disappears, then puts
    // the saved callbacks back in place.
    for (auto& entry : rodomanager::s_Shared->m_Touches)
        entry.first->Release();
    rodomanager::s_Shared.reset();
    GetMainViewTouchCallbacks() = rodomanager::s_Forward;
}

void Rodo3ROdedoManager::SetMessageSink(MessageSink sink)
{
    rodomanager::s_Sink = sink != nullptr ? sink : &QueueScriptMessage;
}

Rodo3ROdedoManager::Rodo3ROdedoManager()
{
    // The main view's four callbacks become the manager's, which still forward.
    MainViewTouchCallbacks& callbacks = GetMainViewTouchCallbacks();
    // Saved before being overwritten; the other way round, the forwarding functions would call
    // themselves.
    rodomanager::s_Forward = callbacks;
    callbacks.began = &rodomanager::Began;
    callbacks.moved = &rodomanager::Moved;
    callbacks.ended = &rodomanager::Ended;
    callbacks.cancelled = &rodomanager::Cancelled;
    callbacks.traitCollectionDidChange = &rodomanager::TraitChanged;
}

void Rodo3ROdedoManager::Send(const char* method, const std::string& message) const
{
    rodomanager::s_Sink(rodomanager::kObjectName, method, message.c_str());
}

// Finds the lowest index not in use: with 0, 1 and 3 taken it returns 2, and a finished touch's
// index is given out again. The remainder keeps the result within 0 to 255, which fits the single
// byte it gets in a record.
int32_t Rodo3ROdedoManager::GetNewIndex() const
{
    for (int32_t n = 0;; ++n)
        if (std::none_of(m_Touches.begin(), m_Touches.end(), [n](const auto& entry) { return entry.second == n % 256; }))
            return n % 256;
}

int32_t Rodo3ROdedoManager::GetIndexForTouch(const ShellTouch* touch) const
{
    for (const auto& entry : m_Touches)
        if (entry.first == touch)
            return entry.second;
    return -1;
}

// Starts tracking unknown touches, then tests the force against each threshold. The flag makes a
// message mark a crossing and not a level: for a single touch and a threshold of 0.5, forces of
// 0.3, 0.6, 0.8, 0.4 and 0.7 send messages at 0.6 and 0.7 only. A force equal to the threshold
// does not count as a hit.
void Rodo3ROdedoManager::UpdateTouches(ShellTouch* const* touches, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        ShellTouch* touch = touches[i];
        if (touch == nullptr)
            continue;
        int32_t index = GetIndexForTouch(touch);
        if (index < 0)
        {
            index = GetNewIndex();
            // Held while tracked, as the platform's table holds its keys.
            touch->Retain();
            m_Touches.emplace_back(touch, index);
        }
        for (auto& [threshold, hit] : m_Thresholds)
        {
            if (double(touch->force) > double(threshold))
            {
                if (!hit)
                {
                    hit = true;
                    // The message joins index and threshold with a semicolon, so touch 0 passing
                    // 0.5 sends "0;0.5".
                    Send("ForceDidHitThreshold", std::to_string(index) + ";" + FormatThreshold(threshold));
                }
            }
            else if (hit)
                hit = false;
        }
    }
}

void Rodo3ROdedoManager::RemoveTouches(ShellTouch* const* touches, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        auto found = std::find_if(m_Touches.begin(), m_Touches.end(), [&](const auto& entry) { return entry.first == touches[i]; });
        // Touches that are not tracked, null ones included, are passed over, so a touch is
        // released only if it was retained here.
        if (found == m_Touches.end())
            continue;
        found->first->Release();
        m_Touches.erase(found);
    }
}

bool Rodo3ROdedoManager::Is3DTouchAvailable() const
{
    return IsShellForceTouchAvailable();
}

int32_t Rodo3ROdedoManager::GetTouchData(uint8_t** out) const
{
    // With no touches, or no place for the result, only the count is returned and nothing is
    // allocated.
    const int32_t count = int32_t(m_Touches.size());
    if (count <= 0 || out == nullptr)
        return count;
    // The block comes from malloc and is not remembered here, so it passes to the caller, who must
    // free it.
    uint8_t* records = static_cast<uint8_t*>(std::malloc(size_t(count) * kRecordSize));
    if (records == nullptr)
        return 0;
    uint8_t* at = records;
    for (const auto& [touch, index] : m_Touches)
    {
        // Without force support the record carries a force of 1 and a maximum of -1, so a reader
        // can tell it from a real measurement. The fields fill bytes 0 to 16: the index, then four
        // floats in native byte order. kRecordSize must therefore cover at least 17.
        const bool force = touch->maximumPossibleForce > 0.0f;
        at[0] = uint8_t(index);
        rodomanager::PutFloat(at + 1, force ? touch->force : 1.0f);
        rodomanager::PutFloat(at + 5, force ? touch->maximumPossibleForce : -1.0f);
        // The shell's touches always carry a radius.
        rodomanager::PutFloat(at + 9, touch->majorRadius);
        rodomanager::PutFloat(at + 13, touch->majorRadiusTolerance);
        at += kRecordSize;
    }
    *out = records;
    return count;
}

void Rodo3ROdedoManager::AddThreshold(float threshold)
{
    PrintConsole("Threshold added: %s\n", FormatThreshold(threshold).c_str());
    // Adding a threshold again clears its flag, so it can fire once more even while the touch is
    // still pressed hard.
    m_Thresholds[threshold] = false;
}

void Rodo3ROdedoManager::RemoveThreshold(float threshold)
{
    // The key is compared exactly, so the value must be the same float that was added.
    m_Thresholds.erase(threshold);
}

void Rodo3ROdedoManager::ClearThresholds()
{
    m_Thresholds.clear();
}

void Rodo3ROdedoManager::TraitCollectionDidChange(bool previousAvailable)
{
    const bool now = Is3DTouchAvailable();
    // Speaks up only on a real change: going from unavailable to available sends "true", and an
    // unchanged state sends nothing.
    if (now != previousAvailable)
        Send("TraitCollectionDidChange", now ? "true" : "false");
}

std::string Rodo3ROdedoManager::FormatThreshold(float threshold)
{
    char text[32];
    // Gives the shortest text that reads back as the same float, whatever the locale: 0.5 becomes
    // "0.5" and 1.0 becomes "1". No terminator is written, so the string's length comes from the
    // returned end pointer.
    const auto result = std::to_chars(text, text + sizeof(text), threshold);
    return std::string(text, result.ptr);
}
