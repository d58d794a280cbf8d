/*
 * Keeps one hidden game object in step with the request flag, remembering it by instance ID in a
 * single shared state. Each update looks that ID up again, then either destroys the object or
 * finds or creates it and returns its script component.
 */
#include "Runtime/IMGUI/UserAuthorizationDialog.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviour.h"

UserAuthorizationState& GetUserAuthorizationState()
{
    static UserAuthorizationState s_State;
    return s_State;
}

GameBehaviour* UpdateUserAuthorizationDialog(UserAuthorizationState& state)
{
    // An ID that no longer resolves to a game object counts as no dialog, so an active update
    // makes a new one.
    Object* found = state.dialog != 0 ? Object::IDToPointer(state.dialog) : nullptr;
    GameObject* dialog = found != nullptr && found->IsDerivedFromClassID(GameObject::kClassID) ? static_cast<GameObject*>(found) : nullptr;
    if (state.active == 0)
    {
        if (dialog != nullptr)
            DestroyObjectHighLevel(dialog, true);
        state.dialog = 0;
        return nullptr;
    }
    if (dialog == nullptr)
    {
        static const char* const kComponents[] = {"Transform", "UserAuthorizationDialog", nullptr};
        dialog = CreateGameObjectWithComponents("", kComponents);
        if (dialog == nullptr)
            return nullptr;
        state.dialog = dialog->GetInstanceID();
        dialog->SetHideFlags(1);
    }
    return static_cast<GameBehaviour*>(dialog->QueryComponentByClassID(GameBehaviour::kClassID));
}
