// VornaEngine.UI.EventSystem: owns the current selection, keeps the input modules of its
// object, picks the active one every frame and lets it run, and casts a pointer through every
// enabled raycaster into one fixed hit order. One event system drives input at a time
// (ActiveInstance): the first enabled while none is.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/UI/Events/EventData.h"
#include "ScriptingAPI/UI/Events/RaycasterBase.h"
#include "ScriptingAPI/UI/Events/UIComponentBase.h"

namespace VornaEngine::UI
{
class InputModuleBase;
class PointerEventRecord;

class EventSystem : public UIComponentBase
{
    VORNA_CLASS(EventSystem, UIComponentBase)
public:
    using ModuleList = System::Collections::Generic::List<Managed::Ref<InputModuleBase>>;
    void Construct();

    static EventSystem* GetActiveInstance() { return s_ActiveInstance.Get(); }
    static void SetActiveInstance(EventSystem* system) { s_ActiveInstance = system; }

    GameObject* GetSelectedObject() const { return m_SelectedObject.Get(); }
    GameObject* GetStartSelection() const { return m_StartSelection.Get(); }
    void SetStartSelection(GameObject* value) { m_StartSelection = value; }
    bool GetNavigationEventsEnabled() const { return m_NavigationEventsEnabled; }
    void SetNavigationEventsEnabled(bool value) { m_NavigationEventsEnabled = value; }
    int32_t GetDragStartDistance() const { return m_DragStartDistance; }
    void SetDragStartDistance(int32_t value) { m_DragStartDistance = value; }
    InputModuleBase* GetActiveInputModule() const { return m_ActiveInputModule.Get(); }
    bool IsSelecting() const { return m_InSelection; }
    // Kept for old scripts; always null.
    GameObject* GetLastSelectedGameObject() const { return nullptr; }

    // The old selection hears the deselect kind, then the new one the select kind; selecting
    // from inside those events is refused with an error.
    void SelectObject(GameObject* target, SelectionEventData* data);
    void SelectObjectShared(GameObject* target) { SelectObject(target, SharedEventData()); }
    SelectionEventData* SharedEventData();
    // Fills the list from every operating raycaster, then orders it.
    void CastAll(PointerEventRecord* pointer, RaycastResultList* results);
    bool IsPointerOverTarget(int32_t pointerKey);
    bool IsPointerOverAnyTarget() { return IsPointerOverTarget(-1); }
    void GatherInputModules();
    void UpkeepInputModules();
    void SwitchInputModule(InputModuleBase* module);
    core::string DebugText();
    Managed::Ref<System::String> ToString() { return System::String::New(DebugText()); }
    // Negative puts a first.
    static int32_t CompareRaycastResults(const RaycastResult& a, const RaycastResult& b);

    void OnEnable() override;
    void OnDisable() override;
    virtual void Update();

    Managed::Ref<ModuleList> m_InputModules;
    Managed::Ref<InputModuleBase> m_ActiveInputModule;
    Managed::Ref<GameObject> m_StartSelection;
    bool m_NavigationEventsEnabled = true;
    int32_t m_DragStartDistance = 5;
    Managed::Ref<GameObject> m_SelectedObject;
    bool m_InSelection = false;
    Managed::Ref<SelectionEventData> m_SharedEventData;

private:
    static Managed::Ref<EventSystem> s_ActiveInstance;
};
}
