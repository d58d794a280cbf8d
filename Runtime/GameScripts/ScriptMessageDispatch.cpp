/*
 * Calls script methods in answer to messages, by two separate routes. Built-in messages arrive by
 * index: the method comes from the behaviour's script cache, and the message data is converted to
 * its argument. Messages by name find the method through LazyFindMethod on each behaviour of one
 * game object, and the broadcast and upward forms repeat this over descendants or ancestors. A
 * called script may destroy game objects, so the by-name route keeps instance IDs across calls and
 * resolves them again.
 */
#include "Runtime/GameScripts/ScriptMessageDispatch.h"

#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScriptCache.h"
#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/GameScripts/LazyScriptCache.h"
#include "Runtime/GameScripts/ScriptFrameHooks.h"
#include "Runtime/GameScripts/ScriptMethodCalls.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Built-in messages sit in the cache behind other methods, so message 3 is read at
// kFirstBuiltinMessage + 3. A behaviour without a cache has no methods.
ScriptingMethodPtr MessageMethod(GameBehaviour& behaviour, int32_t messageIndex)
{
    if (behaviour.GetScriptCache() == nullptr)
        return nullptr;
    return behaviour.GetScriptCache()->GetMethod(GameScriptCache::kFirstBuiltinMessage + static_cast<size_t>(messageIndex));
}

// Only compares the address and never reads through the reference, so it may be asked about an
// object that is already destroyed.
bool IsAlive(GameObject& gameObject, int32_t instanceID)
{
    return Object::IDToPointer(instanceID) == &gameObject;
}
}

// Tells only whether an instance and a method exist. Whether the behaviour is runnable or enabled
// is decided at delivery.
bool CanHandleScriptMessage(Object& receiver, int32_t messageIndex)
{
    GameBehaviour& behaviour = static_cast<GameBehaviour&>(receiver);
    return behaviour.GetInstance() != nullptr && MessageMethod(behaviour, messageIndex) != nullptr;
}

void HandleScriptMessage(Object& receiver, int32_t messageIndex, MessageData& data)
{
    GameBehaviour& behaviour = static_cast<GameBehaviour&>(receiver);
    ScriptingObjectPtr instance = behaviour.GetInstance();
    ScriptingMethodPtr method = MessageMethod(behaviour, messageIndex);
    // A message accepted by CanHandleScriptMessage can still end here, because the runnable state
    // and the empty-hooks switch are tested only now.
    if (!behaviour.IsRunnable() || instance == nullptr || method == nullptr || AreScriptFrameHooksEmpty())
        return;
    const BuiltinMessage& message = GetMessageHandlerRegistry().GetMessage(messageIndex);
    // A disabled behaviour still receives messages whose options lack this flag.
    if (!behaviour.GetEnabled() && (message.options & kMessageDontSendToDisabled) != 0)
        return;

    ScriptingInvocation invocation(method);
    invocation.SetTarget(instance);
    invocation.SetObjectInstanceID(behaviour.GetInstanceID());
    ScriptingArguments& arguments = invocation.Arguments();
    // Only a method with exactly one parameter gets the data. Otherwise the arguments stay empty,
    // so a script may declare the message without its parameter.
    const bool takesArgument = ScriptingMethodGetParamCount(method) == 1;
    if (takesArgument)
    {
        switch (data.type)
        {
            case kMessageParamNone: break;
            case kMessageParamInt: arguments.AddInt(data.data.intValue); break;
            // Booleans travel in the integer field; any nonzero value counts as true.
            case kMessageParamBool: arguments.AddBoolean(data.data.intValue != 0); break;
            case kMessageParamFloat: arguments.AddFloat(data.data.floatValue); break;
            case kMessageParamScriptingObject:
            {
                ScriptingObjectPtr object = static_cast<ScriptingObjectPtr>(data.scriptingObject);
                ScriptingClassPtr expected = ScriptingTypeGetClass(ScriptingMethodGetParamType(method, 0));
                // The object is handed on as it is, so its class must be the parameter's class or
                // derive from it. A null object, or a parameter class that does not resolve, skips
                // this test.
                if (object != nullptr && expected != nullptr && !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), expected))
                {
                    ErrorStringObject(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                                   ScriptingMethodGetName(method), ScriptingClassGetName(expected),
                                                   ScriptingClassGetName(ScriptingObjectGetClass(object)))
                                          .c_str(),
                                      behaviour.GetInstanceID());
                    return;
                }
                arguments.AddObject(object);
                break;
            }
            // The 3D report is converted for each delivery, as the receiving side reads it; a method
            // that wants the collision object gets nothing while no conversion exists.
            case kMessageParamCollision:
            {
                // Reached only when the method takes the argument, so a method without a parameter
                // runs without any conversion and even without the physics module.
                IPhysics* physics = GetPhysicsModule();
                ScriptingObjectPtr collision =
                    physics != nullptr && data.data.pointer != nullptr
                        ? physics->ConvertCollisionReport(*static_cast<const CollisionReport*>(data.data.pointer))
                        : nullptr;
                if (collision == nullptr)
                    return;
                arguments.AddObject(collision);
                break;
            }
            // The 2D contact record likewise becomes a new Collision2D for each delivery.
            case kMessageParamCollision2D:
            {
                IPhysics2D* physics2D = GetPhysics2DManager();
                ScriptingObjectPtr collision =
                    physics2D != nullptr && data.data.pointer != nullptr
                        ? physics2D->CreateCollision2DObject(*static_cast<const ContactRecord2D*>(data.data.pointer))
                        : nullptr;
                // Ends the delivery to this behaviour only, before the method is invoked.
                if (collision == nullptr)
                    return;
                arguments.AddObject(collision);
                break;
            }
            // Every type not listed above is taken to carry an Object pointer, which the script
            // receives as its wrapper. A message type with other contents needs its own case.
            default: arguments.AddObject(GetOrCreateScriptingWrapper(static_cast<Object*>(data.data.pointer))); break;
        }
    }
    ScriptingObjectPtr result = invocation.Invoke();
    // The returned object may be the enumerator of a coroutine, so it goes to StartChecked. After
    // an exception nothing is started.
    if (result != nullptr && invocation.GetException() == nullptr)
        Coroutine::StartChecked(behaviour, method, result);
}

bool SendMessageToScripts(GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    if (!gameObject.IsActive())
        return false;
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool called = false;
    // The count is read again each round, because a called method may add or remove components.
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Vorna::Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.IsDerivedFromClassID(GameBehaviour::kClassID))
            continue;
        GameBehaviour& behaviour = static_cast<GameBehaviour&>(component);
        if (behaviour.GetInstance() == nullptr)
            continue;
        // The lookup uses the behaviour's own class, so behaviours of different classes on one
        // object can answer with different methods. Unlike HandleScriptMessage, this loop does not
        // look at the enabled state.
        ScriptingMethodPtr method = LazyFindMethod(behaviour.GetScriptClass(), name);
        if (method == nullptr)
            continue;
        CallMethodAndStartCoroutine(behaviour, method, argument);
        called = true;
        // The call may have destroyed the game object, and the next round would then read its
        // components. A method has run by now, so the answer is true.
        if (!IsAlive(gameObject, gameObjectID))
            return true;
    }
    return called;
}

bool BroadcastToScripts(GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    // The children are noted before any script runs, so a method that destroys or moves children
    // cannot disturb the walk. Children added by this object's own methods are not visited.
    std::vector<int32_t> children;
    if (Transform* transform = gameObject.GetTransform())
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                children.push_back(child->GetInstanceID());
    bool called = SendMessageToScripts(gameObject, name, argument);
    for (int32_t childID : children)
    {
        Object* child = Object::IDToPointer(childID);
        // The |= always evaluates its right side, whereas || would stop calling children after the
        // first success.
        if (child != nullptr)
            called |= BroadcastToScripts(*static_cast<GameObject*>(child), name, argument);
    }
    return called;
}

bool SendUpwardsToScripts(GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    // The whole chain is fixed before the first call: for C under B under A it holds C, B, A, even
    // if a script on C moves it elsewhere.
    std::vector<int32_t> chain;
    chain.push_back(gameObject.GetInstanceID());
    for (Transform* t = gameObject.GetTransform() != nullptr ? gameObject.GetTransform()->GetParent() : nullptr; t != nullptr;
         t = t->GetParent())
        if (GameObject* ancestor = t->GetGameObjectPtr())
            chain.push_back(ancestor->GetInstanceID());
    bool called = false;
    for (int32_t id : chain)
    {
        Object* object = Object::IDToPointer(id);
        // An ancestor destroyed by an earlier call is passed over, and the walk goes on with the
        // next one.
        if (object != nullptr)
            called |= SendMessageToScripts(*static_cast<GameObject*>(object), name, argument);
    }
    return called;
}
