#include "Runtime/GameScripts/ScriptMethodCalls.h"

#include <cstring>

#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/GameScripts/LazyScriptCache.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
bool IsPrimitiveTypeCode(int32_t code)
{
    return code >= kScriptingTypeBoolean && code <= kScriptingTypeDouble;
}

// The argument converted to the parameter's primitive type (float, double and 32-bit int
// only); false when no conversion applies.
bool ConvertPrimitive(ScriptingObjectPtr argument, int32_t argumentCode, int32_t parameterCode, unsigned char* value, uint32_t& size)
{
    const void* source = ScriptingUnbox(argument);
    double number = 0.0;
    switch (argumentCode)
    {
        case kScriptingTypeInt32: number = *static_cast<const int32_t*>(source); break;
        case kScriptingTypeFloat: number = *static_cast<const float*>(source); break;
        case kScriptingTypeDouble: number = *static_cast<const double*>(source); break;
        default: return false;
    }
    switch (parameterCode)
    {
        case kScriptingTypeInt32:
        {
            const int32_t converted = static_cast<int32_t>(number);
            std::memcpy(value, &converted, sizeof(converted));
            size = sizeof(converted);
            return true;
        }
        case kScriptingTypeFloat:
        {
            // From a double the one rounding of the cast; from an int the int's own.
            const float converted = argumentCode == kScriptingTypeInt32 ? static_cast<float>(*static_cast<const int32_t*>(source))
                                                                    : static_cast<float>(number);
            std::memcpy(value, &converted, sizeof(converted));
            size = sizeof(converted);
            return true;
        }
        case kScriptingTypeDouble:
        {
            std::memcpy(value, &number, sizeof(number));
            size = sizeof(number);
            return true;
        }
        default: return false;
    }
}

ScriptingObjectPtr InvokeThroughReflection(GameBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                           ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr invokeMember = GetCommonScriptingClasses().setupCoroutineInvokeMember;
    if (invokeMember == nullptr)
    {
        ErrorStringObject("Unable to find method InvokeMember in [VornaEngine.dll]VornaEngine.SetupCoroutine", behaviour.GetInstanceID());
        return nullptr;
    }
    ScriptingInvocation invocation(invokeMember);
    invocation.SetLogException(false);
    invocation.Arguments().AddObject(behaviour.GetInstance());
    invocation.Arguments().AddString(ScriptingMethodGetName(method));
    invocation.Arguments().AddObject(argument);
    ScriptingObjectPtr result = invocation.Invoke();
    *exception = invocation.GetException();
    return result;
}
}

bool CallMessageMethod(GameBehaviour& behaviour, ScriptingMethodPtr method)
{
    ScriptingObjectPtr instance = behaviour.GetInstance();
    if (method == nullptr || instance == nullptr)
        return false;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvoke(method, instance, nullptr, &exception);
    if (exception == nullptr)
        return true;
    LogScriptingException(exception, behaviour.GetInstanceID());
    return false;
}

bool CallMethodByName(GameBehaviour& behaviour, const char* name)
{
    ScriptingClassPtr klass = behaviour.GetScriptClass();
    ScriptingMethodPtr method = klass != nullptr ? ScriptingFindMethodInHierarchy(klass, name, kScriptingSearchNoParameters) : nullptr;
    if (method == nullptr)
        return false;
    CallMessageMethod(behaviour, method);
    return true;
}

ScriptingMethodPtr FindMethod(GameBehaviour& behaviour, const char* name)
{
    if (behaviour.GetInstance() == nullptr || behaviour.GetScriptClass() == nullptr)
        return nullptr;
    // Coroutines are started by name every frame: the class's hierarchy is searched once per name.
    return LazyFindMethod(behaviour.GetScriptClass(), name);
}

ScriptingObjectPtr CallMethodWithOptionalArgument(GameBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                                  ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    ScriptingObjectPtr instance = behaviour.GetInstance();
    if (method == nullptr || instance == nullptr)
        return nullptr;
    const int32_t parameters = ScriptingMethodGetParamCount(method);
    if (parameters == 0)
        return ScriptingMethodInvoke(method, instance, nullptr, exception);

    if (argument == nullptr || parameters > 1)
    {
        core::string text = FormatString("Failed to call function %s of class %s\n", ScriptingMethodGetName(method),
                                         behaviour.GetScriptClassName().c_str());
        if (argument == nullptr)
            text += FormatString("Calling function %s with no parameters but the function requires %d.", ScriptingMethodGetName(method),
                                 parameters);
        else
            text += FormatString("Calling function %s with 1 parameter but the function requires %d.", ScriptingMethodGetName(method),
                                 parameters);
        ErrorStringObject(text.c_str(), behaviour.GetInstanceID());
        return nullptr;
    }

    const GameScriptClasses& classes = GetGameScriptClasses();
    ScriptingClassPtr parameter = ScriptingTypeGetClass(ScriptingMethodGetParamType(method, 0));
    ScriptingClassPtr argumentClass = ScriptingObjectGetClass(argument);
    const int32_t parameterCode = ScriptingTypeGetTypeCode(parameter);
    ScriptingArguments arguments;
    bool fits = false;
    if (IsPrimitiveTypeCode(parameterCode) && !ScriptingClassIsEnum(parameter))
    {
        if (argumentClass == parameter)
            fits = arguments.AddValue(parameter, ScriptingUnbox(argument), static_cast<uint32_t>(ScriptingClassArrayElementSize(parameter)));
        else
        {
            alignas(8) unsigned char value[8] = {};
            uint32_t size = 0;
            if (ConvertPrimitive(argument, ScriptingTypeGetTypeCode(argumentClass), parameterCode, value, size))
                fits = arguments.AddValue(parameter, value, size);
        }
    }
    else if (parameterCode == kScriptingTypeString)
    {
        if (argumentClass == classes.coreString)
        {
            arguments.AddObject(argument);
            fits = true;
        }
    }
    else if (parameter == classes.coreObject)
    {
        arguments.AddObject(argument);
        fits = true;
    }
    else if (ScriptingClassIsValueType(parameter))
    {
        if (argumentClass == parameter)
            fits = arguments.AddValue(parameter, ScriptingUnbox(argument), static_cast<uint32_t>(ScriptingClassArrayElementSize(parameter)));
    }
    else if (parameter != nullptr && ScriptingClassIsSubclassOf(argumentClass, parameter))
    {
        arguments.AddObject(argument);
        fits = true;
    }
    if (!fits)
        return InvokeThroughReflection(behaviour, method, argument, exception);
    return ScriptingInvokeMethod(method, instance, arguments, exception, 0);
}

Coroutine* CallMethodAndStartCoroutine(GameBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = CallMethodWithOptionalArgument(behaviour, method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, behaviour.GetInstanceID());
        return nullptr;
    }
    if (result == nullptr)
        return nullptr;
    return Coroutine::StartChecked(behaviour, method, result);
}
