/*
 * Builds a pool on waking and fills it by cloning the prefab prewarmCount times. The clones join
 * the free list through SetPool, not by a direct call to the pool. A count of zero or less leaves
 * the pool empty, and its Acquire then returns null.
 */
#include "Game/EffectObjects/CombinerPoolSpawner.h"

#include "Game/EffectObjects/CombinerPool.h"
#include "Game/EffectObjects/MeshGroupCombiner.h"
#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"

using gamerequire::Require;
using Managed::Ref;
using VornaEngine::GameObject;

void CombinerPoolSpawner::Construct()
{
    prewarmCount = 2;
}

void CombinerPoolSpawner::Awake()
{
    pool = Managed::New<CombinerPool>();
    for (int32_t i = 0; i < prewarmCount; ++i)
    {
        Ref<GameObject> copy = VornaEngine::Object::CloneTyped<GameObject>(prefab.Get());
        copy->SetHideFlags(kCopyHideFlags);
        copy->SetActive(true);
        Ref<VornaEngine::Transform> transform = copy->GetTransform();
        // Direct children are switched on as well, but nothing deeper; SetPool below deactivates
        // the copy itself.
        for (int32_t child = 0; child < transform->GetChildCount(); ++child)
            transform->GetChild(child)->GetGameObject()->SetActive(true);
        // The copy is given the prefab's own shared material, so both refer to the same one.
        Ref<VornaEngine::Renderer> shown = prefab->GetComponent<VornaEngine::Renderer>();
        if (VornaEngine::Object::OperatorBool(shown.Get()))
            Require(copy->GetComponent<VornaEngine::Renderer>()).SetSharedMaterial(shown->GetSharedMaterial().Get());
        MeshGroupCombiner& combiner = Require(copy->GetComponent<MeshGroupCombiner>());
        // By the time OnPooled runs, the copy is inactive and already in the free list.
        combiner.SetPool(pool.Get());
        combiner.OnPooled();
    }
}

VORNA_CLASS_BEGIN(CombinerPoolSpawner, "", "CombinerPoolSpawner", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(pool);
    VORNA_FIELD(prewarmCount).Public();
    VORNA_FIELD(prefab).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
VORNA_CLASS_END
