/*
 * Turns names into managed class and method handles by asking the manager in the context, and
 * fills the core classes record with handles found that way. The lookups are layered: a method
 * lookup first resolves its class and hands a null result on, and the logging forms wrap the plain
 * ones and still return null. Two static callback lists, shared by the process, are run around the
 * life of a scripting domain. Filling the record depends on a manager being in the context and on
 * the common classes record being set already.
 */
#include "Runtime/Scripting/ScriptingLookup.h"

#include <cstring>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/CallbackArray.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Zero-initialised static storage: empty before any static initialiser registers.
CallbackArray<> s_DomainCreatedCallbacks;
CallbackArray<> s_DomainTeardownCallbacks;

// Looks only at the types nested directly in outer and compares the simple name, so a deeper class
// is reached by one call per level. The first match wins.
ScriptingClassPtr FindNestedClass(ScriptingClassPtr outer, const char* name)
{
    std::vector<ScriptingClassPtr> nested;
    ScriptingClassGetNestedTypes(outer, nested);
    for (ScriptingClassPtr klass : nested)
        if (std::strcmp(ScriptingClassGetName(klass), name) == 0)
            return klass;
    return nullptr;
}
}

ScriptingClassPtr FindScriptingClass(const char* assemblyName, const char* nameSpace, const char* name)
{
    if (name == nullptr)
        return nullptr;
    // A plain name goes to the manager whole, without the copy that splitting needs.
    if (std::strchr(name, '/') == nullptr)
        return ScriptingManager::FindClassInContext(assemblyName, nameSpace, name);

    // Split in a copy; empty components (a trailing '/') are skipped.
    core::string components(name);
    // Stays null when the name holds nothing but slashes: "/" yields no component, the loop body
    // never runs and null is returned.
    ScriptingClassPtr klass = nullptr;
    bool first = true;
    char* state = nullptr;
    // strtok_r writes terminators into the buffer, which is why it must not run on the caller's
    // string. Its position is kept in the local state, so lookups on other threads do not disturb
    // it.
    for (char* component = strtok_r(components.data(), "/", &state); component != nullptr; component = strtok_r(nullptr, "/", &state))
    {
        // Only the first component uses the assembly and namespace. For "Outer/Inner", "Outer" is
        // found through the manager, then "Inner" among the nested types of that class.
        klass = first ? ScriptingManager::FindClassInContext(assemblyName, nameSpace, component) : FindNestedClass(klass, component);
        first = false;
        // Stopping here also keeps a null class from being passed to FindNestedClass as the outer
        // one.
        if (klass == nullptr)
            return nullptr;
    }
    return klass;
}

ScriptingClassPtr FindScriptingClassOrLog(const char* assemblyName, const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = FindScriptingClass(assemblyName, nameSpace, name);
    if (klass == nullptr)
        ErrorString(FormatString("Unable to find type [%s]%s.%s", assemblyName, nameSpace, name).c_str());
    return klass;
}

ScriptingMethodPtr FindScriptingMethodByName(const char* assemblyName, const char* nameSpace, const char* className,
                                             const char* methodName)
{
    // A class that is not found arrives as null, which GetScriptingMethod turns into a null
    // method.
    return GetScriptingMethod(FindScriptingClass(assemblyName, nameSpace, className), methodName);
}

ScriptingMethodPtr FindScriptingMethodOrLog(const char* assemblyName, const char* nameSpace, const char* className,
                                            const char* methodName)
{
    // Goes through the lookup that does not log, so a missing class gives one message, the one
    // about the method, and not a second about the type.
    ScriptingMethodPtr method = FindScriptingMethodByName(assemblyName, nameSpace, className, methodName);
    if (method == nullptr)
        ErrorString(FormatString("Unable to find method %s in [%s]%s.%s", methodName, assemblyName, nameSpace, className).c_str());
    return method;
}

ScriptingMethodPtr GetScriptingMethod(ScriptingClassPtr klass, const char* name)
{
    // The -1 leaves the parameter count open, so a name with several overloads cannot be narrowed
    // down here.
    return klass == nullptr ? nullptr : ScriptingClassFindMethodDefault(klass, name, -1);
}

ScriptingMethodPtr ScriptingFindMethodInHierarchy(ScriptingClassPtr klass, const char* name, int32_t searchFlags)
{
    if (klass == nullptr)
        return nullptr;
    if (ScriptingMethodPtr method = ScriptingClassFindMethod(klass, name, -1, searchFlags))
        return method;
    if ((searchFlags & kScriptingSearchThisClassOnly) != 0)
        return nullptr;
    // The recursion ends at the null parent of the topmost class, caught by the first test.
    return ScriptingFindMethodInHierarchy(ScriptingClassGetParent(klass), name, searchFlags);
}

ScriptingMethodPtr ScriptingFindMethodInHierarchyUpTo(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    // The flag confines each search to one class. Without it, the search of a class below
    // stopClass could go on into the parents and return a method of stopClass or above. A null
    // stopClass lets the walk run to the top of the hierarchy.
    for (; klass != nullptr && klass != stopClass; klass = ScriptingClassGetParent(klass))
        if (ScriptingMethodPtr method = ScriptingClassFindMethod(klass, name, -1, kScriptingSearchThisClassOnly))
            return method;
    return nullptr;
}

ScriptingClassPtr FindFirstNonGenericBase(ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    // Skips generic definitions as well as their instantiations: for a class Derived<int> whose
    // parent is the plain class Base, the result is Base.
    while (klass != nullptr && klass != stopClass && (ScriptingClassIsGeneric(klass) || ScriptingClassIsInflated(klass)))
        klass = ScriptingClassGetParent(klass);
    // klass is null here when the parents ran out without meeting stopClass, or when it was null
    // from the start; stopClass is then the answer, even if generic itself.
    return klass != nullptr ? klass : stopClass;
}

void RegisterScriptingDomainCallbacks(ScriptingDomainCallback afterCreated, ScriptingDomainCallback teardown)
{
    if (afterCreated != nullptr)
        s_DomainCreatedCallbacks.Register(afterCreated);
    if (teardown != nullptr)
        s_DomainTeardownCallbacks.Register(teardown);
}

void UnregisterScriptingDomainCallbacks(ScriptingDomainCallback afterCreated, ScriptingDomainCallback teardown)
{
    if (afterCreated != nullptr)
        s_DomainCreatedCallbacks.Unregister(afterCreated);
    if (teardown != nullptr)
        s_DomainTeardownCallbacks.Unregister(teardown);
}

void RunScriptingDomainCreatedCallbacks()
{
    s_DomainCreatedCallbacks.Invoke();
}

void RunScriptingDomainTeardownCallbacks()
{
    s_DomainTeardownCallbacks.Invoke();
}

void RegisterScriptingBuiltinClasses(CoreScriptingClasses& classes)
{
    // The callbacks run before the record is reset and filled, so they cannot count on the handles
    // assigned below.
    RunScriptingDomainCreatedCallbacks();

    // Puts fields that are not assigned below back to their defaults, so that nothing from an
    // earlier filling remains.
    classes = CoreScriptingClasses();
    // Read from the common classes record, which has to be filled before this call for engineImage
    // to be set.
    ScriptingClassPtr engineObject = GetCommonScriptingClasses().vornaEngineObject;
    classes.engineImage = engineObject != nullptr ? ScriptingClassGetImage(engineObject) : nullptr;

    // The core library keeps its collection types in "System.Collections".
    const char* kCorlib = ScriptingGetCorlibImage()->GetName();
    // Fixes the assembly to the core library. A class that is missing is logged and leaves its
    // field null while the filling goes on, so users of the record must expect null fields.
    auto find = [kCorlib](const char* nameSpace, const char* name) { return FindScriptingClassOrLog(kCorlib, nameSpace, name); };
    classes.enumClass = find("System", "Enum");
    classes.iEnumerator = find("System.Collections", "IEnumerator");
    classes.systemObject = find("System", "Object");
    classes.intPtr = find("System", "IntPtr");
    classes.uInt16 = find("System", "UInt16");
    classes.uInt32 = find("System", "UInt32");
    classes.int16 = find("System", "Int16");
    classes.int64 = find("System", "Int64");
    classes.boolean = find("System", "Boolean");
    classes.multicastDelegate = find("System", "MulticastDelegate");
    classes.hashtable = find("System.Collections", "Hashtable");
    classes.arrayList = find("System.Collections", "ArrayList");
    classes.dateTime = find("System", "DateTime");
    classes.iDictionary = find("System.Collections", "IDictionary");
    classes.iList = find("System.Collections", "IList");
    classes.byteClass = find("System", "Byte");
    classes.charClass = find("System", "Char");
    classes.int32 = find("System", "Int32");
    classes.string = find("System", "String");
    classes.single = find("System", "Single");
    // Built from the element class instead of looked up by name, hence the test that the element
    // class was found.
    classes.singleArray = classes.single != nullptr ? ScriptingArrayClassOf(classes.single, 1) : nullptr;
    classes.doubleClass = find("System", "Double");
    // These are the interfaces' own methods, not those of an implementing class. A property is
    // found through its getter's method name, as with get_Current.
    classes.iEnumeratorMoveNext = FindScriptingMethodOrLog(kCorlib, "System.Collections", "IEnumerator", "MoveNext");
    classes.iEnumeratorGetCurrent = FindScriptingMethodOrLog(kCorlib, "System.Collections", "IEnumerator", "get_Current");
    classes.iDisposableDispose = FindScriptingMethodOrLog(kCorlib, "System", "IDisposable", "Dispose");
}
