// Calls of script methods on a behaviour's instance: cached message methods, methods found
// by name, and calls with an optional argument that may start a coroutine.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class GameBehaviour;
class Coroutine;

// A call of the method on the instance with exception logging against the behaviour; the
// arguments are dropped for a method without parameters. True when nothing was thrown.
bool CallMessageMethod(GameBehaviour& behaviour, ScriptingMethodPtr method);
// A parameterless method of that name in the script class or its bases; false when none.
bool CallMethodByName(GameBehaviour& behaviour, const char* name);
// An instance method of that name in the class hierarchy; null without an instance.
ScriptingMethodPtr FindMethod(GameBehaviour& behaviour, const char* name);
// Calls with the argument converted to the method's one parameter (or without for a
// parameterless method); exceptions come back through the out value, unlogged.
ScriptingObjectPtr CallMethodWithOptionalArgument(GameBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                                  ScriptingExceptionPtr* exception);
// As above; an enumerator result starts a coroutine, which is returned (null otherwise).
Coroutine* CallMethodAndStartCoroutine(GameBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument);
