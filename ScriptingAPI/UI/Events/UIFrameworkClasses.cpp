#include "ScriptingAPI/UI/Events/UIFrameworkClasses.h"

#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/EventTrigger.h"
#include "ScriptingAPI/UI/Events/InputModuleBase.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/RaycasterBase.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/Events/UIComponentBase.h"

void EnsureUIFrameworkClasses()
{
    using namespace VornaEngine::UI;
    const Managed::Class* const classes[] = {
        &UIComponentBase::StaticClass(),
        &EventDataBase::StaticClass(),
        &SelectionEventData::StaticClass(),
        &MoveEventData::StaticClass(),
        &PointerEventRecord::StaticClass(),
        &Managed::ClassOf<RaycastResult>::Get(),
        &RaycasterBase::StaticClass(),
        &RaycasterRegistry::StaticClass(),
        &EventSystem::StaticClass(),
        &InputModuleBase::StaticClass(),
        &EventDispatch::StaticClass(),
        &EventReceiver::StaticClass(),
        &ClickReceiver::StaticClass(),
        &EventTrigger::StaticClass(),
        &EventTrigger::TriggerEntry::StaticClass(),
        // The trigger's response, beside the event instances the engine registers: stored
        // calls bind to methods taking the selection data.
        &EventTrigger::TriggerResponse::StaticClass(),
        &VornaEngine::Events::ArgumentCallOf<Managed::Ref<SelectionEventData>>::StaticClass(),
        &VornaEngine::Events::EventCallbackOf<Managed::Ref<SelectionEventData>>::StaticClass(),
    };
    (void)classes;
}
