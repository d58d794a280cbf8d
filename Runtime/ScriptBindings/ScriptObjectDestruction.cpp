/*
 * Carries out a script's destroy request in two steps: behaviours that must stop now are disabled,
 * then the object is handed to the delayed destruction. The request is dropped before either step
 * when the world isn't playing or the ID finds no object.
 */
#include "Runtime/ScriptBindings/ScriptObjectDestruction.h"

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/DestroyObjectDelayed.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace ScriptObjectDestructionDetail
{
void DisableBehaviours(const GameObject& gameObject)
{
    // The count is read again on each pass because disabling a behaviour can run script code that
    // changes the component list.
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Vorna::Component& component = gameObject.GetComponentAtIndex(i);
        if (component.IsDerivedFromClassID(Behaviour::kClassID))
            static_cast<Behaviour&>(component).SetEnabled(false);
    }
}

void DisableAtOnce(Object& object)
{
    if (object.IsDerivedFromClassID(Behaviour::kClassID))
    {
        static_cast<Behaviour&>(object).SetEnabled(false);
        // Only the behaviour itself is disabled; others on the same game object stay as they are.
        return;
    }
    // Any other kind of object has nothing to disable and just waits for its destruction.
    if (!object.IsDerivedFromClassID(GameObject::kClassID))
        return;
    const GameObject& gameObject = static_cast<const GameObject&>(object);
    DisableBehaviours(gameObject);
    const Transform* transform = gameObject.GetTransform<Transform>();
    if (transform == nullptr)
        return;
    // A disabled behaviour's handler may change the hierarchy: the count is read at each step.
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        if (const GameObject* child = transform->GetChild(i).GetGameObjectPtr())
            DisableBehaviours(*child);
}
}

void DestroyObjectFromScript(int32_t instanceID, float delay)
{
    if (!IsWorldPlaying())
    {
        LogMessage("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you really want to "
                   "destroy something in edit mode. Since this will destroy objects permanently.",
                   0, __FILE__, __LINE__, kLogModeError);
        return;
    }
    Object* object = Object::IDToPointer(instanceID);
    if (object == nullptr)
        return;
    // A delay of 0 or -1 disables now, while 0.5 leaves the behaviours running until the
    // destruction.
    if (delay <= 0.0f)
        ScriptObjectDestructionDetail::DisableAtOnce(*object);
    DestroyObjectDelayed(*object, delay);
}
