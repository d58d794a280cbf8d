// The components of one object as the framework walks them: pooled lists, filled in component
// order, narrowed to the implementers of an interface or to the active ones.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Graphics/ListPoolCache.h"

namespace VornaEngine::UI
{
using ComponentList = System::Collections::Generic::List<Managed::Ref<Component>>;
using ScopedComponents = ScopedList<Managed::Ref<Component>>;

// Replaces the list's contents with the components of the owner's object that implement I.
template<class I>
void CollectImplementers(Component* owner, ComponentList* list)
{
    owner->GetComponentsIntoList<Component>(list);
    for (int32_t i = list->GetCount() - 1; i >= 0; --i)
        if (InterfaceBinding<I>::Find((*list)[i].Get()) == nullptr)
            list->RemoveAt(i);
}

// A behaviour that is not active and enabled; components that are not behaviours always count.
inline bool IsInactiveBehaviour(Component* component)
{
    return component->GetClass().HasParent(Behaviour::StaticClass()) && !static_cast<Behaviour*>(component)->GetIsActiveAndEnabled();
}

inline void RemoveInactiveComponents(ComponentList* list)
{
    for (int32_t i = list->GetCount() - 1; i >= 0; --i)
        if (IsInactiveBehaviour((*list)[i].Get()))
            list->RemoveAt(i);
}
}
