#include "ScriptingAPI/UI/Events/EventData.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"

namespace VornaEngine::UI
{
void SelectionEventData::Construct(EventSystem* system)
{
    m_System = system;
}

Managed::Ref<SelectionEventData> SelectionEventData::Make(EventSystem* system)
{
    Managed::Ref<SelectionEventData> data = Managed::New<SelectionEventData>();
    data->Construct(system);
    return data;
}

void SelectionEventData::SetSelection(GameObject* target)
{
    if (!m_System)
        Managed::ThrowNullReference();
    m_System->SelectObject(target, this);
}

void MoveEventData::Construct(EventSystem* system)
{
    SelectionEventData::Construct(system);
    m_MoveDirection = kNavigateNone;
}

Managed::Ref<MoveEventData> MoveEventData::Make(EventSystem* system)
{
    Managed::Ref<MoveEventData> data = Managed::New<MoveEventData>();
    data->Construct(system);
    return data;
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(NavigationDirection, "VornaEngine.UI", "NavigationDirection", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(EventDataBase, "VornaEngine.UI", "EventDataBase", GetUIAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_FIELD(m_Consumed);
    VORNA_METHOD(ClearConsumed).Virtual();
    VORNA_METHOD(Consume).Virtual();
    VORNA_METHOD(IsConsumed).Virtual();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SelectionEventData, "VornaEngine.UI", "SelectionEventData", GetUIAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_System);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("set_Selection", SetSelection);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(MoveEventData, "VornaEngine.UI", "MoveEventData", GetUIAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_MoveAxes);
    VORNA_FIELD(m_MoveDirection);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_MoveAxes", GetMoveAxes);
    VORNA_NAMED_METHOD("set_MoveAxes", SetMoveAxes);
    VORNA_NAMED_METHOD("get_MoveDirection", GetMoveDirection);
    VORNA_NAMED_METHOD("set_MoveDirection", SetMoveDirection);
VORNA_CLASS_END
