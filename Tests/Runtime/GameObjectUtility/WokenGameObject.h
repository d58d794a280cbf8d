// A game object made in code as the hierarchy cases and benchmarks make theirs: reset, named, with
// a reset Transform under the parent (when given), and woken but not activated.
#pragma once

#include "Runtime/Core/GameObject.h"
#include "Runtime/Transform/Transform.h"

inline GameObject& MakeWokenGameObject(const char* name, Transform* parent)
{
    auto* gameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    auto* transform = static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    transform->Reset();
    gameObject->AddComponentEntry(*transform);
    if (parent != nullptr)
        transform->SetParent(parent, false);
    gameObject->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return *gameObject;
}
