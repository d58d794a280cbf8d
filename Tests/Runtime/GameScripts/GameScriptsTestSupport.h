// What the behaviour-script tests share: the started runtime with the engine classes, the
// script manager and the delayed-call queue; a clock the tests advance frame by frame with
// the player loop's passes; a recorder of log messages; and behaviours made from script
// classes on game objects of their own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/Logging.h"

class GameScript;

struct LoggedEntry
{
    std::string message;
    LogType type;
};

class ScriptLogRecorder
{
public:
    ScriptLogRecorder();
    ~ScriptLogRecorder();
    ScriptLogRecorder(const ScriptLogRecorder&) = delete;
    ScriptLogRecorder& operator=(const ScriptLogRecorder&) = delete;

    const std::vector<LoggedEntry>& Entries() const { return m_Entries; }
    size_t Count(const std::string& text) const;
    bool Contains(const std::string& part) const;
    const std::vector<std::string>& ConsoleLines() const { return m_Console; }

private:
    static void Record(const void* self, const char* message, const char* stripped, LogType type, bool);
    static bool Console(int level, const char* format, va_list args);

    std::vector<LoggedEntry> m_Entries;
    std::vector<std::string> m_Console;
};

// The managed class of a script by name (namespace "GameScriptsTests").
ScriptingClassPtr ScriptClass(const char* name);

class ScriptTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new game object with a transform.
    GameObject& MakeObject(const char* name, bool active = true);
    // A script component of the class on the game object, through a runtime script asset.
    GameBehaviour& AddScript(GameObject& gameObject, const char* className, bool enabled = true);
    // A behaviour on an active game object of its own.
    GameBehaviour& MakeScript(const char* className, const char* objectName = nullptr);
    void Destroy(Object& object);
    // The script journal's lines so far, leaving it empty.
    static std::vector<std::string> Take();

    // One frame of the player loop's passes: start-up pass, fixed steps (each its fixed
    // updates, then the fixed pass), update, pass, late update, pass, end of frame.
    void RunFrame(float deltaTime = 0.02f, int fixedSteps = 1);
    void RunFrames(int count, float deltaTime = 0.02f);

    template<class T>
    T& Instance(GameBehaviour& behaviour)
    {
        return *static_cast<T*>(behaviour.GetInstance());
    }

    // By instance ID: a test may destroy its objects itself.
    std::vector<int32_t> m_Objects;
    // Script assets this test made; they hold their class's method cache, so they go with the test.
    std::vector<int32_t> m_Scripts;
};

// Seconds the fake clock shows (frame clock).
double ClockTime();
