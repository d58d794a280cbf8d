/*
 * Delivers one clip event to the scripts of a game object. FireAnimationEvent walks the components
 * and, for the time of each script call, stores the senders in the event itself, from where the
 * argument builders read them. The method is looked up by name, given no argument or one chosen by
 * its parameter's class, and invoked; a result it returns is offered to the coroutine starter. A
 * managed copy of the event is built just for methods that take the event class.
 */
#include "Runtime/Animation/AnimationEvent.h"

#include <cstring>

#include "Runtime/Animation/AnimationBindingsClassCache.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Core/Component.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/LazyScriptCache.h"
#include "Runtime/ScriptSerialization/ScriptFieldTargets.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Null until a player installs it. Events of a legacy state then still report the legacy source,
// but their m_StateSender is null.
AnimationStateWrapperGetter s_AnimationStateWrapperGetter = nullptr;

// Event sources handed to scripts.
enum : int32_t
{
    kAnimationEventSourceNone = 0,
    kAnimationEventSourceLegacy = 1,
    kAnimationEventSourceAnimator = 2,
};

// Writes one field of a new managed object by name; a field the class lacks is left zero.
class AnimationEventFieldWriter
{
public:
    AnimationEventFieldWriter(ScriptingObjectPtr object, ScriptingClassPtr klass) : m_Object(object), m_Class(klass) {}

    // Raw byte copy: size must match the managed field's width, and object references must go
    // through Reference instead.
    void Value(const char* name, const void* value, size_t size)
    {
        if (void* slot = Slot(name))
            std::memcpy(slot, value, size);
    }
    void Reference(const char* name, ScriptingObjectPtr value)
    {
        if (void* slot = Slot(name))
            StoreScriptFieldReference(slot, value);
    }

private:
    void* Slot(const char* name)
    {
        ScriptingFieldPtr field = ScriptingClassGetFieldByName(m_Class, name);
        return field != nullptr ? reinterpret_cast<char*>(m_Object) + ScriptingFieldGetOffset(field) : nullptr;
    }

    ScriptingObjectPtr m_Object;
    ScriptingClassPtr m_Class;
};

ScriptingObjectPtr ResolveAnimationEventObject(const AnimationEvent& event)
{
    return GetOrCreateScriptingWrapper(event.objectReferenceParameter.Get());
}

// A new managed AnimationEvent with the event's values and senders; null without the class.
ScriptingObjectPtr NewManagedAnimationEvent(const AnimationEvent& event)
{
    ScriptingClassPtr klass = AnimationBindingsClassCache::Get().animationEvent;
    ScriptingObjectPtr object = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    if (object == nullptr)
        return nullptr;
    // A legacy state wins if both senders are set. With stateSender null and animatorClipInfo set
    // the source is 2, with both null it is 0; animatorStateInfo alone does not count.
    const int32_t source = event.stateSender != nullptr      ? kAnimationEventSourceLegacy
                           : event.animatorClipInfo != nullptr ? kAnimationEventSourceAnimator
                                                               : kAnimationEventSourceNone;
    // Absent infos become default-constructed ones, so the copies below have a whole struct to
    // read. Those copies take sizeof the native structs, which ties their layout to the managed
    // fields.
    const AnimatorStateInfo stateInfo = event.animatorStateInfo != nullptr ? *event.animatorStateInfo : AnimatorStateInfo();
    const AnimatorClipInfo clipInfo = event.animatorClipInfo != nullptr ? *event.animatorClipInfo : AnimatorClipInfo();
    ScriptingObjectPtr state = event.stateSender != nullptr && s_AnimationStateWrapperGetter != nullptr
                                   ? s_AnimationStateWrapperGetter(event.stateSender)
                                   : nullptr;

    AnimationEventFieldWriter fields(object, klass);
    fields.Value("time", &event.time, sizeof(event.time));
    fields.Reference("functionName", reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNew(event.functionName.c_str())));
    fields.Reference("stringParameter", reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNew(event.data.c_str())));
    fields.Reference("objectReferenceParameter", ResolveAnimationEventObject(event));
    fields.Value("floatParameter", &event.floatParameter, sizeof(event.floatParameter));
    fields.Value("intParameter", &event.intParameter, sizeof(event.intParameter));
    fields.Value("messageOptions", &event.messageOptions, sizeof(event.messageOptions));
    fields.Value("eventSource", &source, sizeof(source));
    fields.Reference("m_StateSender", state);
    fields.Value("animatorStateInfo", &stateInfo, sizeof(stateInfo));
    fields.Value("animatorClipInfo", &clipInfo, sizeof(clipInfo));
    return object;
}

// The argument of a one-parameter method by its parameter class; false when the parameter
// cannot take anything from an event.
bool AddAnimationEventArgument(const AnimationEvent& event, ScriptingTypePtr parameterType, ScriptingArguments& arguments)
{
    ScriptingClassPtr parameter = ScriptingTypeGetClass(parameterType);
    const int32_t code = ScriptingTypeGetTypeCode(parameterType);
    if (parameter == nullptr)
        return false;
    // Tested ahead of the type codes, so an enum parameter takes the event's int whatever code its
    // type reports.
    if (ScriptingClassIsEnum(parameter))
    {
        arguments.AddEnum(event.intParameter);
        return true;
    }
    switch (code)
    {
        case kScriptingTypeFloat: arguments.AddFloat(event.floatParameter); return true;
        case kScriptingTypeInt32: arguments.AddInt(event.intParameter); return true;
        case kScriptingTypeString: arguments.AddString(event.data); return true;
        default: break;
    }
    // The match is exact: a parameter of a base class of the event class does not get the event.
    ScriptingClassPtr eventClass = AnimationBindingsClassCache::Get().animationEvent;
    if (eventClass != nullptr && parameter == eventClass)
    {
        ScriptingObjectPtr managedEvent = NewManagedAnimationEvent(event);
        arguments.AddObject(managedEvent);
        // Without a managed event the call is refused, although a null argument has already been
        // added; the caller then drops the invocation.
        return managedEvent != nullptr;
    }
    ScriptingClassPtr engineObject = GetCommonScriptingClasses().vornaEngineObject;
    if (engineObject != nullptr && ScriptingClassIsSubclassOf(parameter, engineObject))
    {
        ScriptingObjectPtr object = ResolveAnimationEventObject(event);
        // A referenced object of the wrong class refuses the call: a method that takes a material
        // gets no texture. A missing object passes, and the method receives null.
        if (object != nullptr && !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), parameter))
            return false;
        arguments.AddObject(object);
        return true;
    }
    return false;
}

// Calls the event's method on one script component that has a method of the event's name.
void CallAnimationEventOnScript(AnimationEvent& event, GameBehaviour& behaviour)
{
    ScriptingObjectPtr instance = behaviour.GetInstance();
    ScriptingClassPtr klass = behaviour.GetScriptClass();
    // A script without an instance or without the method is skipped silently, because the event is
    // offered to every script component and not each of them needs to handle it.
    ScriptingMethodPtr method = instance != nullptr && klass != nullptr ? LazyFindMethod(klass, event.functionName.c_str()) : nullptr;
    if (method == nullptr)
        return;

    ScriptingInvocation invocation(instance, method);
    invocation.SetObjectInstanceID(behaviour.GetInstanceID());
    const int32_t parameters = ScriptingMethodGetParamCount(method);
    // The parameter's type is read just when there is exactly one. A method without parameters is
    // called with the event's values ignored; two or more parameters end in the error below.
    const bool fits = parameters == 0 ||
                      (parameters == 1 &&
                       AddAnimationEventArgument(event, ScriptingMethodGetParamType(method, 0), invocation.Arguments()));
    if (!fits)
    {
        ErrorStringObject(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters "
                                       "and the parameter can only be: string, float, int, enum, Object and AnimationEvent.",
                                       ScriptingMethodGetName(method), behaviour.GetScriptClassName().c_str())
                              .c_str(),
                          behaviour.GetInstanceID());
        return;
    }

    // Copied before the call, since behaviour may no longer exist afterwards and must not be read
    // until this ID has been looked up again.
    const int32_t behaviourID = behaviour.GetInstanceID();
    // The earlier value is restored, not cleared, so an event fired from inside another event's
    // method leaves the outer call's ban in place.
    const int32_t previous = IsImmediateDestroyDisallowed();
    SetImmediateDestroyDisallowed(1);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    SetImmediateDestroyDisallowed(previous);
    // The method may have destroyed its own component (deferred) or game object.
    if (result != nullptr && exception == nullptr && Object::IDToPointer(behaviourID) == &behaviour)
        Coroutine::StartChecked(behaviour, method, result);
}
}

void SetAnimationStateWrapperGetter(AnimationStateWrapperGetter getter)
{
    s_AnimationStateWrapperGetter = getter;
}

bool FireAnimationEvent(AnimationEvent& event, Vorna::Component& component, AnimationState* state, const AnimatorStateInfo* stateInfo,
                        const AnimatorClipInfo* clipInfo)
{
    // A component without a game object also gives false. True means the object was active, not
    // that a method was found or ran.
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    // By index and instance ID: a method may add or remove components.
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) != GameBehaviour::kClassID)
            continue;
        GameBehaviour& behaviour = static_cast<GameBehaviour&>(gameObject->GetComponentAtIndex(i));
        // Set anew for each script: a method that fires this same event again ends with the
        // senders cleared, and the next script still needs them.
        event.stateSender = state;
        event.animatorStateInfo = stateInfo;
        event.animatorClipInfo = clipInfo;
        CallAnimationEventOnScript(event, behaviour);
        // The event outlives the call inside its clip, while the senders belong to the caller, so
        // no pointer to them may stay behind.
        event.stateSender = nullptr;
        event.animatorStateInfo = nullptr;
        event.animatorClipInfo = nullptr;
    }
    return true;
}
