// Finding managed classes and methods by name, the functions run after a scripting domain
// has been created (and at its teardown), and the filling of the core classes record.
// Engine code looks classes up once and keeps the handles.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

struct CoreScriptingClasses;

// A name with '/' is a nested class ("Outer/Inner/Deeper"); a trailing '/' is ignored.
ScriptingClassPtr FindScriptingClass(const char* assemblyName, const char* nameSpace, const char* name);
// As FindScriptingClass; a missing class logs "Unable to find type [%s]%s.%s".
ScriptingClassPtr FindScriptingClassOrLog(const char* assemblyName, const char* nameSpace, const char* name);
// The method by name with any parameter count, default search flags.
ScriptingMethodPtr FindScriptingMethodByName(const char* assemblyName, const char* nameSpace, const char* className,
                                             const char* methodName);
// As FindScriptingMethodByName; a missing class or method logs "Unable to find method %s in [%s]%s.%s".
ScriptingMethodPtr FindScriptingMethodOrLog(const char* assemblyName, const char* nameSpace, const char* className,
                                            const char* methodName);
ScriptingMethodPtr GetScriptingMethod(ScriptingClassPtr klass, const char* name);
// Searches with the flags; when nothing is found and flag 8 is clear, again from the parent.
ScriptingMethodPtr ScriptingFindMethodInHierarchy(ScriptingClassPtr klass, const char* name, int32_t searchFlags);
// The class itself, then its parents, one class at a time; stopClass itself is never searched.
ScriptingMethodPtr ScriptingFindMethodInHierarchyUpTo(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass);
// The first class from klass towards stopClass that is not generic (or stopClass).
ScriptingClassPtr FindFirstNonGenericBase(ScriptingClassPtr klass, ScriptingClassPtr stopClass);

using ScriptingDomainCallback = void (*)();
// Appends to the after-created and the teardown lists (64 entries each); either may be null.
void RegisterScriptingDomainCallbacks(ScriptingDomainCallback afterCreated, ScriptingDomainCallback teardown);
// Takes registered callbacks off the lists again; either may be null.
void UnregisterScriptingDomainCallbacks(ScriptingDomainCallback afterCreated, ScriptingDomainCallback teardown);
// Run in registration order: the after-created list by RegisterScriptingBuiltinClasses, the
// teardown list when the runtime stops.
void RunScriptingDomainCreatedCallbacks();
void RunScriptingDomainTeardownCallbacks();

// Runs the after-created list, then fills the record from the core library (logging what is missing).
void RegisterScriptingBuiltinClasses(CoreScriptingClasses& classes);
