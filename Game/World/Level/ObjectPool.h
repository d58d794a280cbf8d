// ObjectPool: ready-made inactive copies of prefabs, handed out in turn. Each pool is keyed by
// its prefab's instance ID; Spawn takes the next copy (wrapping), CreatePool makes copies and
// DestroyPool destroys them. One pool object per scene is reached through instance.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class GameObject;
}

class ObjectPool : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ObjectPool, VornaEngine::GameBehaviour)
public:
    using Instances = System::Collections::Generic::List<Managed::Ref<VornaEngine::GameObject>>;
    using InstanceLists = System::Collections::Generic::List<Managed::Ref<Instances>>;
    using Ints = System::Collections::Generic::List<int32_t>;
    static Managed::Ref<ObjectPool> s_Instance;

    void Construct();
    void Awake();
    void Start();
    void OnDestroy();

    void CreatePool(VornaEngine::GameObject* prefab, int32_t count);
    Managed::Ref<VornaEngine::GameObject> Spawn(VornaEngine::GameObject* prefab, bool activate);
    void DestroyPool(VornaEngine::GameObject* prefab);
    static bool get_IsReady();

    // --- Fields, in declaration order ---
    Managed::Ref<System::Array> poolPrefabs;
    Managed::Ref<System::Array> poolCounts;
    bool hidePooled;
    bool isReady;
    // The pools: prefab instance IDs, their copies and their next indices, entry by entry.
    Managed::Ref<Ints> poolKeys;
    Managed::Ref<InstanceLists> pools;
    Managed::Ref<Ints> nextIndex;

private:
    int32_t IndexOfKey(int32_t key) const;
};
