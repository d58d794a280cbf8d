// Game objects a test makes (each with a transform) or takes in, destroyed at its end (the later ones,
// children among them, first; those the test destroyed itself are passed over).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Transform/Transform.h"

// Deletes the game object and its components outright (marked as being destroyed first), without
// the engine's destroy: for fixtures whose cases check that bookkeeping themselves.
inline void DeleteGameObjectOutrightForTests(GameObject& gameObject)
{
    gameObject.MarkBeingDestroyed();
    while (gameObject.GetComponentCount() > 0)
    {
        Vorna::Component* component = &gameObject.GetComponentAtIndex(0);
        gameObject.RemoveComponentAtIndex(0);
        Object::DeleteLocked(component);
    }
    Object::DeleteLocked(&gameObject);
}

class GameObjectsForTests
{
public:
    // A new game object at the local position, under parent when given.
    GameObject& Make(const char* name, GameObject* parent, Vector3f position)
    {
        GameObject* gameObject = CreateGameObject(name);
        Transform& transform = *gameObject->GetTransform<Transform>();
        if (parent != nullptr)
            transform.SetParent(parent->GetTransform<Transform>(), false);
        transform.SetLocalPosition(position);
        return Track(*gameObject);
    }
    // Takes a game object made elsewhere into the set.
    GameObject& Track(GameObject& gameObject)
    {
        m_Objects.push_back({gameObject.GetInstanceID(), &gameObject});
        return gameObject;
    }
    void DestroyLiving()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object::IDToPointer(it->first) == it->second)
                DestroyObjectHighLevel(it->second);
        m_Objects.clear();
    }
    // Forgets them all (the test destroyed them).
    void Clear() { m_Objects.clear(); }

    template<class T>
    static T& Add(GameObject& gameObject)
    {
        return *static_cast<T*>(AddComponentByClassID(gameObject, T::kClassID));
    }

private:
    std::vector<std::pair<int32_t, GameObject*>> m_Objects;
};
