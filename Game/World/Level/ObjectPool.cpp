/*
 * Keeps copies of prefabs in three parallel lists, where one index gives a pool's key, its copies
 * and its next position. Start builds the pools set up on the component, and CreatePool can add
 * more at run time. Spawn cycles through the copies and has no counterpart for handing one back: a
 * copy is simply reused when its turn comes. Other code reaches the current pool object through
 * the static instance and can ask get_IsReady whether Start has finished.
 */
#include "Game/World/Level/ObjectPool.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/World/Lighting/LightFader.h"
#include "Game/World/Level/ParticleScripts.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"

Managed::Ref<ObjectPool> ObjectPool::s_Instance;

namespace objectpool
{
namespace Names = GameNames::World;

core::string Describe(VornaEngine::GameObject& prefab, int32_t key, const char* lead)
{
    return core::string(lead) + System::String::ToUTF8(prefab.GetName().Get()) + Names::kPoolKeyText + std::to_string(key) + Names::kPoolEndText;
}
}

// The lists exist from construction on, so CreatePool and Spawn do not depend on Start having run.
void ObjectPool::Construct()
{
    poolKeys = Managed::New<Ints>();
    pools = Managed::New<InstanceLists>();
    nextIndex = Managed::New<Ints>();
}

void ObjectPool::Awake()
{
    // A second pool object is warned about but still takes over below: the last one to wake is the
    // instance.
    if (VornaEngine::Object::OperatorBool(s_Instance.Get()))
        VornaEngine::Debug::LogWarningMessage(System::String::New(objectpool::Names::kSecondPool).Get());
    s_Instance = this;
}

void ObjectPool::OnDestroy()
{
    // Clears the reference only if it is still this object's; a pool replaced by a later one must
    // not wipe out its successor.
    if (s_Instance.Get() == this)
        s_Instance = nullptr;
}

void ObjectPool::Start()
{
    isReady = false;
    // A missing prefab array counts as no pools, and the component still becomes ready.
    const int32_t prefabCount = poolPrefabs ? poolPrefabs->GetLength() : 0;
    // poolCounts is read with the prefab's index, so it needs at least as many entries as
    // poolPrefabs.
    for (int32_t i = 0; i < prefabCount; ++i)
        CreatePool(static_cast<VornaEngine::GameObject*>(poolPrefabs->GetRef(i)), poolCounts->At<int32_t>(i));
    isReady = true;
}

int32_t ObjectPool::IndexOfKey(int32_t key) const
{
    return poolKeys->IndexOf(key);
}

void ObjectPool::CreatePool(VornaEngine::GameObject* prefab, int32_t count)
{
    const int32_t key = prefab->ReadInstanceId();
    int32_t index = IndexOfKey(key);
    // A prefab that already has a pool gets its new copies added to it: a call for 5 and then one
    // for 3 leave 8 under one key.
    if (index < 0)
    {
        index = poolKeys->GetCount();
        poolKeys->Add(key);
        pools->Add(Managed::New<Instances>());
        nextIndex->Add(0);
    }
    Instances& instances = *(*pools)[index];
    for (int32_t i = 0; i < count; ++i)
    {
        Managed::Ref<VornaEngine::GameObject> copy = Managed::Cast<VornaEngine::GameObject>(VornaEngine::Object::Internal_CloneSingle(prefab).Get());
        copy->SetActive(false);
        // Passing true takes in inactive children, which matters because the copy has just been
        // deactivated. The flags set here and below keep the effect scripts from destroying an
        // object the pool still lists.
        Managed::Ref<System::Array> faders = copy->GetComponentsInChildrenOfType(LightFader::StaticClass().GetTypeObject(), true);
        for (int32_t f = 0; faders && f < faders->GetLength(); ++f)
            static_cast<LightFader*>(faders->GetRef(f))->destroyWhenDone = false;
        Managed::Ref<System::Array> destructs = copy->GetComponentsInChildrenOfType(ParticleAutoDestruct::StaticClass().GetTypeObject(), true);
        for (int32_t d = 0; destructs && d < destructs->GetLength(); ++d)
            static_cast<ParticleAutoDestruct*>(destructs->GetRef(d))->deactivateOnly = true;
        instances.Add(copy);
        if (hidePooled)
            copy->SetHideFlags(1);
    }
}

// Hands out the copy whose turn it is without checking whether it is still in use, so the pool's
// size limits how many can be out at once. Without activate the copy is returned in the state it
// is in.
Managed::Ref<VornaEngine::GameObject> ObjectPool::Spawn(VornaEngine::GameObject* prefab, bool activate)
{
    const int32_t key = prefab->ReadInstanceId();
    const int32_t index = IndexOfKey(key);
    if (index < 0)
    {
        VornaEngine::Debug::LogErrorMessage(System::String::New(objectpool::Describe(*prefab, key, objectpool::Names::kPoolMissingSpawn)).Get());
        return nullptr;
    }
    Instances& instances = *(*pools)[index];
    // A pool made with a count of 0 has no copy at index 0, so the caller gets null, here without
    // a log message.
    if (instances.GetCount() == 0)
        return nullptr;
    int32_t& next = (*nextIndex)[index];
    Managed::Ref<VornaEngine::GameObject> instance = instances[next];
    // With 3 copies the index runs 0, 1, 2 and back to 0.
    next = next + 1 >= instances.GetCount() ? 0 : next + 1;
    if (activate)
        instance->SetActive(true);
    return instance;
}

void ObjectPool::DestroyPool(VornaEngine::GameObject* prefab)
{
    const int32_t key = prefab->ReadInstanceId();
    const int32_t index = IndexOfKey(key);
    if (index < 0)
    {
        VornaEngine::Debug::LogWarningMessage(System::String::New(objectpool::Describe(*prefab, key, objectpool::Names::kPoolMissingDestroy)).Get());
        return;
    }
    Instances& instances = *(*pools)[index];
    // Goes backwards so that RemoveAt does not shift entries still to be visited.
    for (int32_t i = instances.GetCount() - 1; i >= 0; --i)
    {
        VornaEngine::Object::DestroyWithoutDelay(instances[i].Get());
        instances.RemoveAt(i);
    }
    // All three lists drop the same index; leaving one out would pair later keys with the wrong
    // copies.
    poolKeys->RemoveAt(index);
    pools->RemoveAt(index);
    nextIndex->RemoveAt(index);
}

bool ObjectPool::get_IsReady()
{
    return VornaEngine::Object::OperatorBool(s_Instance.Get()) && s_Instance->isReady;
}

VORNA_CLASS_BEGIN(ObjectPool, "", "ObjectPool", GetGameAssembly, Managed::kClassPublic)
    c.Static("instance", &Self::s_Instance);
    VORNA_FIELD(poolPrefabs).Public();
    VORNA_FIELD(poolCounts).Public();
    VORNA_FIELD(hidePooled).Public();
    VORNA_FIELD(isReady);
    VORNA_FIELD(poolKeys);
    VORNA_FIELD(pools);
    VORNA_FIELD(nextIndex);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(CreatePool);
    VORNA_METHOD(Spawn);
    VORNA_METHOD(DestroyPool);
    VORNA_METHOD(get_IsReady);
VORNA_CLASS_END
