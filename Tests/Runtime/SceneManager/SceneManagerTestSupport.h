// Shared pieces of the scene-manager tests: a log recorder and a minimal operation.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Core/Component.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Logging.h"

class SceneLogRecorder
{
public:
    SceneLogRecorder() { RegisterLogMessageCallback(&Record, this); }
    ~SceneLogRecorder() { UnregisterLogMessageCallback(&Record, this); }
    bool Contains(const std::string& text) const;
    size_t Count(const std::string& text) const;
    std::vector<std::string> Messages() const;

private:
    static void Record(const void* userData, const char* message, const char*, LogType, bool);
    mutable Mutex m_Mutex;
    std::vector<std::string> m_Messages;
};

// A scene object stored without data; counts its awakes.
class SceneProbe : public Object
{
    DECLARE_OBJECT_CLASS(SceneProbe, Object, 323)
public:
    SceneProbe(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    static std::atomic<int> s_Awakes;
};

// A scene asset stored without data; journals, on the thread that read it, the order of reads.
class ReadOrderProbe : public Object
{
    DECLARE_OBJECT_CLASS(ReadOrderProbe, Object, 321)
public:
    ReadOrderProbe(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    void AwakeFromLoadOnLoadingThread() override;
    static void Record(int32_t value);
    static std::vector<int32_t> TakeJournal();

private:
    static Mutex s_Mutex;
    static std::vector<int32_t> s_Journal;
};

// A global manager stored (wrongly) inside a scene file; counts how many get made.
class StrayGlobalManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(StrayGlobalManager, GlobalGameManager, 324)
public:
    StrayGlobalManager(MemoryLabel label, ObjectCreationMode mode);
    static std::atomic<int> s_Made;
};

// A per-scene manager made by code.
class TestLevelManager : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(TestLevelManager, LevelGameManager, 326)
public:
    TestLevelManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
};

// Records the build indices "OnLevelWasLoaded" brings.
class LevelListener : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(LevelListener, Vorna::Component, 325)
public:
    LevelListener(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    static std::vector<int32_t> s_Levels;
};
