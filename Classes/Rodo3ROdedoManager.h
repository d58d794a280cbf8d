// Force-touch reporting for scripts over the shell's touch input. Made on first use, the manager
// takes over the main view's four touch callbacks (its versions still feed the touch table),
// gives every live touch the lowest free index (modulo 256), tells the scene object
// "Rodo3ROdedoManager" when a touch's force rises above one of its thresholds and when the
// device's force-touch answer changes, and hands out packed snapshots of the tracked touches.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class ShellTouch;

class Rodo3ROdedoManager
{
public:
    static constexpr size_t kRecordSize = 17;
    // Where its script messages go: QueueScriptMessage unless tests give another.
    using MessageSink = void (*)(const char* objectName, const char* methodName, const char* message);

    static Rodo3ROdedoManager& SharedManager();
    static bool Exists();
    static void SetMessageSink(MessageSink sink);
    // Tests: the manager gone and the main view's callbacks given back.
    static void DestroyForTests();

    // The smallest index no tracked touch has, modulo 256.
    int32_t GetNewIndex() const;
    // -1 for a touch without one.
    int32_t GetIndexForTouch(const ShellTouch* touch) const;
    void UpdateTouches(ShellTouch* const* touches, size_t count);
    void RemoveTouches(ShellTouch* const* touches, size_t count);
    bool Is3DTouchAvailable() const;
    bool IsTouchRadiusAvailable() const { return true; }
    // The tracked touches' count; when above 0, *out receives count x 17 bytes from malloc (the
    // caller frees them): index, force, maximum force, major radius, its tolerance.
    int32_t GetTouchData(uint8_t** out) const;
    void AddThreshold(float threshold);
    void RemoveThreshold(float threshold);
    void ClearThresholds();
    // Ascending, with their hit states.
    const std::map<float, bool>& GetThresholds() const { return m_Thresholds; }
    size_t GetTrackedCount() const { return m_Touches.size(); }

    // The main view's trait change: the force-touch answer it had before.
    void TraitCollectionDidChange(bool previousAvailable);

    // The shortest decimal that reads back as the same float ("0.5", "2").
    static std::string FormatThreshold(float threshold);

private:
    Rodo3ROdedoManager();
    void Send(const char* method, const std::string& message) const;

    // In the order the touches came, as the platform's table enumerates them here.
    std::vector<std::pair<ShellTouch*, int32_t>> m_Touches;
    std::map<float, bool> m_Thresholds;
};
