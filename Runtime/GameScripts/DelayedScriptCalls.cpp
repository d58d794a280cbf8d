/*
 * Turns script method names into delayed calls keyed by the behaviour's instance ID and one shared
 * callback, so queuing, cancelling and querying all address the same set of entries. Each request
 * carries its own heap copy of the name, which is read when the call fires or is compared, and
 * handed back through the clean-up function queued with it.
 */
#include "Runtime/GameScripts/DelayedScriptCalls.h"

#include <cstring>

#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/ScriptMethodCalls.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace
{
// Whichever comes first of the fixed-step pass and the pass after the update.
constexpr uint32_t kInvokeModes = kRunFixedFrameRate | kRunDynamicFrameRate;
constexpr float kMinimumRepeatRate = 0.00001f;

int32_t InvokeCallback(Object* object, void* userData)
{
    GameBehaviour& behaviour = static_cast<GameBehaviour&>(*object);
    if (behaviour.GetInstance() != nullptr)
        CallMethodByName(behaviour, static_cast<const char*>(userData));
    return 1;
}

void FreeName(void* userData)
{
    // The label must stay the one InvokeDelayed allocates the copy with.
    FreeWithLabel(userData, kMemDefault);
}

bool NameEquals(void* userData, void* name)
{
    return std::strcmp(static_cast<const char*>(userData), static_cast<const char*>(name)) == 0;
}
}

bool IsValidInvokeRepeatRate(float repeatRate)
{
    // The comparison is strict: 0.00001 itself, negative rates and NaN are refused, while 0.00002
    // passes.
    return repeatRate == 0.0f || repeatRate > kMinimumRepeatRate;
}

void InvokeDelayed(GameBehaviour& behaviour, const char* name, float time, float repeatRate)
{
    if (!IsValidInvokeRepeatRate(repeatRate))
        RaiseVornaException("Invoke repeat rate has to be larger than 0.00001F)");
    // A null name is stored as an empty string, so the callback and NameEquals can read the copy
    // without a null test.
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    char* copy = static_cast<char*>(AllocateWithLabel(length + 1, kMemDefault, 16, __FILE__, __LINE__));
    if (length != 0)
        std::memcpy(copy, name, length);
    copy[length] = '\0';
    GetDelayedCallManager().CallDelayed(&InvokeCallback, behaviour.GetInstanceID(), copy, &FreeName, kInvokeModes, time, repeatRate);
}

void CancelInvoke(GameBehaviour& behaviour, const char* name)
{
    // The callback is part of the key, so even a cancel without a name leaves the behaviour's
    // other delayed calls, such as its pending Start, alone.
    if (name == nullptr)
        GetDelayedCallManager().CancelCallDelayed(behaviour.GetInstanceID(), &InvokeCallback);
    else
        GetDelayedCallManager().CancelCallDelayed(behaviour.GetInstanceID(), &InvokeCallback, &NameEquals, const_cast<char*>(name));
}

bool IsInvoking(GameBehaviour& behaviour, const char* name)
{
    if (name == nullptr)
        return GetDelayedCallManager().HasDelayedCall(behaviour.GetInstanceID(), &InvokeCallback);
    return GetDelayedCallManager().HasDelayedCall(behaviour.GetInstanceID(), &InvokeCallback, &NameEquals, const_cast<char*>(name));
}
