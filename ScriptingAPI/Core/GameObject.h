// VornaEngine.GameObject: the managed reference to a game object.
#pragma once

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/VornaEngineObject.h"

namespace VornaEngine
{
class Transform;

class GameObject final : public Object
{
    VORNA_CLASS(GameObject, Object)
public:
    Managed::Ref<Transform> GetTransform();
    int32_t GetLayer();
    // 0 to 31; the engine logs other values and keeps the layer.
    void SetLayer(int32_t layer);
    void SetActive(bool active);
    bool GetActiveSelf();
    bool GetActiveInHierarchy();
    bool GetIsStatic();
    // Raises VornaException for a tag number without a name.
    Managed::Ref<System::String> GetTag();
    // Raises for a null or undefined tag name.
    void SetTag(System::String* tag);
    // A path of names from a root ("Level/Ramp/Lip"); null when nothing matches.
    static Managed::Ref<GameObject> Find(System::String* path);
};
}
