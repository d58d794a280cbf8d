// Test programs that run managed code bring it up with this once their classes are registered:
// the class start, the engine's managed classes and internal calls, the runtime, a script
// manager over the engine assembly and the program's own, and the delayed-call queue that
// destruction from scripts goes through.
#pragma once

#include <initializer_list>

class DelayedCallManager;
class GameScriptManager;

class ScriptHostForTests
{
public:
    // programName is the runtime's first argument; testAssemblies follow "VornaEngine.dll".
    void Start(const char* programName, std::initializer_list<const char*> testAssemblies);
    // Destroys the script objects the run made, the two managers, the runtime and the classes.
    void Stop();

private:
    GameScriptManager* m_Manager = nullptr;
    DelayedCallManager* m_DelayedCalls = nullptr;
};
