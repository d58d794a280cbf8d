/*
 * Starts the engine classes and the scripting runtime once for the whole test program, and
 * captures log output for single tests. A LogRecorder listens from construction to destruction on
 * two channels: log messages arrive with the recorder as user data, console lines through a hook
 * that finds it in a file-level pointer.
 */
#include "Tests/Runtime/Scripting/ScriptingTestSupport.h"

#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
// The console hook has no user-data parameter, so the current recorder is kept here. It holds one
// recorder at a time.
LogRecorder* s_ConsoleRecorder = nullptr;

class ScriptingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Both sets of registrations have to be in place before the registered classes are
        // started, and the test assembly is loaded into a runtime that is already initialized.
        InvokeCoreClassRegistrations();
        InvokeScriptingClassRegistrations();
        StartRegisteredClassesForTests();
        const char* arguments[] = {"ScriptingTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        Managed::LoadAssembly("ScriptingTests");
    }

    void TearDown() override
    {
        CleanupScriptingRuntime();
        CleanupAllClasses();
    }
};

// Runs during static initialization, before the tests start. GoogleTest takes ownership of the
// environment.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptingEnvironment);
}

LogRecorder::LogRecorder()
{
    RegisterLogMessageCallback(&Record, this);
    s_ConsoleRecorder = this;
    SetPrintConsoleHook(&Console);
}

LogRecorder::~LogRecorder()
{
    SetPrintConsoleHook(nullptr);
    s_ConsoleRecorder = nullptr;
    UnregisterLogMessageCallback(&Record, this);
}

void LogRecorder::Record(const void* self, const char* message, const char* stripped, LogType type, bool)
{
    static_cast<LogRecorder*>(const_cast<void*>(self))->m_Messages.push_back({message, stripped != nullptr ? stripped : "", type});
}

bool LogRecorder::Console(int, const char* format, va_list args)
{
    char line[1024];
    // Lines longer than 1023 characters are cut to fit the buffer.
    vsnprintf(line, sizeof(line), format, args);
    if (s_ConsoleRecorder != nullptr)
        s_ConsoleRecorder->m_Console.push_back(line);
    return false;
}
