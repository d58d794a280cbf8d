/*
 * Builds the ordered transform list that ties each track index to an object of the rig, resolving
 * the names by a recursive search below its own transform.
 */
#include "Game/Rider/RunRecordTarget.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"

void RunRecordTarget::CollectTargets()
{
    // A new list is made on each call. RunPlayer and RunRecorder take their reference in Start, so
    // a later call would leave them on the old list.
    Targets = Managed::New<TransformList>();
    Managed::Ref<VornaEngine::Transform> own = GetTransform();
    // The root is entry 0, so the name at position k in kTrackedObjects becomes track k + 1.
    Targets->Add(own);
    for (const char* name : GameNames::Recording::kTrackedObjects)
        Targets->Add(FindDeep(own.Get(), System::String::New(name).Get()));
}

Managed::Ref<VornaEngine::Transform> RunRecordTarget::FindDeep(VornaEngine::Transform* root, System::String* name)
{
    if (root == nullptr)
        return nullptr;
    const Managed::Ref<System::String> own = root->GetName();
    // The object itself is tested before its children, so when names repeat, the first match in
    // hierarchy order wins.
    if (own && own->Equals(name))
        return root;
    const int32_t count = root->GetChildCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Managed::Ref<VornaEngine::Transform> found = FindDeep(root->GetChild(i).Get(), name);
        if (found)
            return found;
    }
    return nullptr;
}

VORNA_CLASS_BEGIN(RunRecordTarget, "", "RunRecordTarget", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(Targets).Public();
    VORNA_METHOD(Awake);
    VORNA_METHOD(CollectTargets);
    VORNA_METHOD(FindDeep);
VORNA_CLASS_END
