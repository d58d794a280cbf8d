/*
 * Keeps the table from message slots to method names and signature checkers, together with the
 * parameter check those checkers share. Each built-in checker lists the classes its message passes
 * and hands them to CheckMethodParameterTypes, which returns the method, or logs an error and
 * returns null. Module slots start empty and are filled through RegisterScriptMessageChecker, so a
 * slot read before that has a null name.
 */
#include "Runtime/GameScripts/ScriptMessageNames.h"

#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
constexpr uint32_t kScriptErrorMode = 2052;

ScriptingMethodPtr CheckAgainst(ScriptingMethodPtr method, ScriptingClassPtr klass, const char* const* names, int32_t count,
                                int32_t instanceID)
{
    // Holds two classes, so count must not exceed 2.
    ScriptingClassPtr expected[2] = {};
    for (int32_t i = 0; i < count; ++i)
        expected[i] = FindEngineScriptingClass(names[i]);
    return CheckMethodParameterTypes(method, klass, expected, names, count, instanceID);
}

ScriptingMethodPtr CheckRenderImage(ScriptingMethodPtr method, ScriptingClassPtr klass, int32_t instanceID)
{
    static const char* const kNames[] = {"RenderTexture", "RenderTexture"};
    return CheckAgainst(method, klass, kNames, 2, instanceID);
}

// The method's own count decides which of the two lists applies.
ScriptingMethodPtr CheckSerializeNetworkView(ScriptingMethodPtr method, ScriptingClassPtr klass, int32_t instanceID)
{
    static const char* const kNames[] = {"BitStream", "NetworkMessageInfo"};
    // A method with two parameters is checked against both names. One with three is checked
    // against the first alone and is rejected with a message that asks for exactly 1.
    return CheckAgainst(method, klass, kNames, ScriptingMethodGetParamCount(method) == 2 ? 2 : 1, instanceID);
}

ScriptingMethodPtr CheckNetworkInstantiate(ScriptingMethodPtr method, ScriptingClassPtr klass, int32_t instanceID)
{
    static const char* const kNames[] = {"NetworkMessageInfo"};
    return CheckAgainst(method, klass, kNames, 1, instanceID);
}

ScriptingMethodPtr CheckAudioFilterRead(ScriptingMethodPtr method, ScriptingClassPtr klass, int32_t instanceID)
{
    const GameScriptClasses& classes = GetGameScriptClasses();
    static const char* const kNames[] = {"Single[]", "Int32"};
    // The array class is built from the core Single class, so it exists only once that class is
    // known. Here the names serve the error text alone, while CheckAgainst also looks classes up
    // by them.
    ScriptingClassPtr expected[] = {classes.coreSingle != nullptr ? ScriptingArrayClassOf(classes.coreSingle, 1) : nullptr, classes.coreInt32};
    return CheckMethodParameterTypes(method, klass, expected, kNames, 2, instanceID);
}

// The position is the slot number, so the order must match ScriptMessageSlot. Start and Main stand
// twice, at 5 and 6 and again at 11 and 12, because the enum keeps two forms of each. The null
// entries at the end are slots 22 to 28.
ScriptMessageSlotEntry s_Slots[kScriptMessageSlotCount] = {
    {"Update", nullptr},
    {"LateUpdate", nullptr},
    {"FixedUpdate", nullptr},
    {"Awake", nullptr},
    {"__internalAwake", nullptr},
    {"Start", nullptr},
    {"Main", nullptr},
    {"OnRenderObject", nullptr},
    {"OnEnable", nullptr},
    {"OnDisable", nullptr},
    {"OnDisableINTERNAL", nullptr},
    {"Start", nullptr},
    {"Main", nullptr},
    {"OnRenderImage", &CheckRenderImage},
    {"OnDrawGizmos", nullptr},
    {"OnGUI", nullptr},
    {"OnValidate", nullptr},
    {"OnSerializeNetworkView", &CheckSerializeNetworkView},
    {"OnNetworkInstantiate", &CheckNetworkInstantiate},
    {"OnDestroy", nullptr},
    {"OnAudioFilterRead", &CheckAudioFilterRead},
    {"OnDidApplyAnimationProperties", nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
};
}

// The index is not checked; it must lie between 0 and 28.
const ScriptMessageSlotEntry& GetScriptMessageSlot(int32_t slot)
{
    return s_Slots[slot];
}

void RegisterScriptMessageChecker(int32_t slot, ScriptMessageChecker checker, const char* name)
{
    // Keeps the engine's own slots from being replaced: 21 and 29 are refused, 22 to 28 are
    // accepted.
    if (slot < kScriptFirstModuleSlot || slot >= kScriptMessageSlotCount)
    {
        ErrorStringMsg("Script message slot %d can not be registered.", slot);
        return;
    }
    // Registering a slot again replaces its earlier entry.
    s_Slots[slot] = {name, checker};
}

void LogScriptCacheError(const char* message, int32_t behaviourInstanceID)
{
    ScriptingManager* manager = GetScriptingManagerUntyped();
    // Without a script manager the error is still logged, with 0 as its identifier.
    LogMessage(message, 0, __FILE__, __LINE__, kScriptErrorMode, behaviourInstanceID, manager != nullptr ? manager->GetInstanceID() : 0);
}

ScriptingMethodPtr CheckMethodParameterTypes(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                                             const char* const* expectedNames, int32_t count, int32_t behaviourInstanceID)
{
    const char* className = ScriptingClassGetName(klass);
    const char* methodName = ScriptingMethodGetName(method);
    // The count is settled first, since the loop below asks the method for the type of each
    // parameter up to count.
    if (ScriptingMethodGetParamCount(method) != count)
    {
        const core::string head = FormatString("Script error (%s): %s.\n", className, methodName);
        LogScriptCacheError(
            FormatString("%sThe function must have exactly %i parameters.\n%s", head.c_str(), count, "The function will be ignored.").c_str(),
            behaviourInstanceID);
        return nullptr;
    }
    ScriptingClassPtr coreObject = GetGameScriptClasses().coreObject;
    for (int32_t i = 0; i < count; ++i)
    {
        ScriptingClassPtr parameter = ScriptingTypeGetClass(ScriptingMethodGetParamType(method, i));
        // The caller passes an object of the expected class, so a parameter may be broader but not
        // narrower: a base class of RenderTexture fits, a class derived from it does not. The null
        // test comes first, because an unresolved parameter would equal an unresolved core Object.
        // If the expected class is null, only the core Object fits.
        const bool fits = parameter != nullptr &&
                          (parameter == coreObject || (expected[i] != nullptr && ScriptingClassIsSubclassOf(expected[i], parameter)));
        if (fits)
            continue;
        core::string message = FormatString("Script error(%s): %s.\n", className, methodName);
        message += "The function parameters have to be of type: ";
        // Lists all expected types, not just the misfit, for example "BitStream and
        // NetworkMessageInfo". The first misfit ends the check, so a method is reported once per
        // check.
        for (int32_t n = 0; n < count; ++n)
        {
            if (n != 0)
                message += " and ";
            message += expectedNames[n];
        }
        message += ".\nThe function will be ignored.";
        LogScriptCacheError(message.c_str(), behaviourInstanceID);
        return nullptr;
    }
    return method;
}
