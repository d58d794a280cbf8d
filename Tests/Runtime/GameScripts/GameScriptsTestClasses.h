// Helpers for the behaviour-script tests: the scripts' journal and calls written as a game
// writes them.
#pragma once

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/AsyncOperation.h"
#include "ScriptingAPI/Core/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/ScriptableObject.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "ScriptingAPI/Physics/Collision.h"

class GameBehaviour;

// What the scripts did, in order ("Class.Method" or free text).
std::vector<std::string>& ScriptJournal();
void Note(const std::string& entry);

// The native script component behind a script.
::GameBehaviour& NativeOf(const VornaEngine::GameBehaviour& script);
// Starts the coroutine of a script method through the script API.
Managed::Ref<VornaEngine::Coroutine> StartRoutine(VornaEngine::GameBehaviour& script, Managed::Enumerator routine);
// A managed text for the script API's name parameters.
inline Managed::Ref<System::String> Text(const char* utf8)
{
    return System::String::New(utf8);
}
