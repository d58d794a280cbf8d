/*
 * Stores one transform and copies it into the observed field of the live look-frame pickers in the
 * members array. Setting the transform reaches no picker by itself; the separate push does that,
 * so a change takes effect after both calls, in that order.
 */
#include "Game/EffectObjects/CombinerGroup.h"

#include "Game/EffectObjects/LookFramePicker.h"
#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Transform.h"

void CombinerGroup::SetSharedObserved(VornaEngine::Transform* transform)
{
    sharedObserved = transform;
}

void CombinerGroup::PushSharedObserved()
{
    // The array may be unassigned.
    if (members == nullptr)
        return;
    // An empty cell of the scene's array is passed over, so the members after it still follow.
    for (int32_t i = 0; i < members->GetLength(); ++i)
        if (auto* member = static_cast<LookFramePicker*>(members->GetRef(i)); Alive(member))
            member->observed = sharedObserved;
}

VORNA_CLASS_BEGIN(CombinerGroup, "", "CombinerGroup", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(members).Public();
    VORNA_FIELD(sharedObserved);
    VORNA_METHOD(SetSharedObserved);
    VORNA_METHOD(PushSharedObserved);
VORNA_CLASS_END
