/*
 * Start collects the objects that carry mesh filters and hands them to the static batch combiner
 * with this object as the root, after first moving one named child out of the hierarchy.
 */
#include "Game/Scene/StaticBatchRoot.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/StaticBatchCombiner.h"

void StaticBatchRoot::Start()
{
    Managed::Ref<VornaEngine::Transform> own = GetTransform();
    Managed::Ref<VornaEngine::Transform> unbatched = own->Find(System::String::New(GameNames::SceneScripts::kUnbatchedChild).Get());
    // Detaching must come before the gathering and combining below, so that the child no longer
    // stands under the root. A scene without such a child skips this.
    if (VornaEngine::Object::OperatorBool(unbatched.Get()))
        unbatched->SetParentWithDefaults(nullptr);
    Managed::Ref<VornaEngine::GameObject> root = GetGameObject();
    Managed::Ref<System::Array> filters = root->GetComponentsDefault<VornaEngine::MeshFilter>();
    // The combiner takes game objects, not filters, so each filter's owner goes into an array of
    // equal length at the same index.
    Managed::Ref<System::Array> objects = System::Array::NewOf<VornaEngine::GameObject>(filters->GetLength());
    for (int32_t i = 0; i < filters->GetLength(); ++i)
        objects->SetRef(i, static_cast<VornaEngine::MeshFilter*>(filters->GetRef(i))->GetGameObject().Get());
    VornaEngine::StaticBatchCombiner::CombineObjects(objects.Get(), root.Get(), false);
}

VORNA_CLASS_BEGIN(StaticBatchRoot, "", "StaticBatchRoot", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
