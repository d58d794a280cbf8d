// VornaEngine.UI.InputModuleBase: the base of every input module. It binds the module to the
// event system on its own object, keeps the reused event data records and a hit list, and
// offers the move classification, the first valid hit and the hover tracking that sends
// pointer-enter and pointer-exit along the hierarchy.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/UI/Events/EventData.h"
#include "ScriptingAPI/UI/Events/RaycasterBase.h"
#include "ScriptingAPI/UI/Events/UIComponentBase.h"

namespace VornaEngine::UI
{
class EventSystem;
class PointerEventRecord;

class InputModuleBase : public UIComponentBase
{
    VORNA_CLASS(InputModuleBase, UIComponentBase)
public:
    static constexpr float kDefaultDeadZone = 0.6f;
    void Construct();

    virtual void RunFrame() = 0;
    virtual MoveEventData* MakeMoveEventData(float x, float y, float deadZone);
    virtual SelectionEventData* MakeSharedEventData();
    virtual bool IsPointerOverTarget(int32_t) { return false; }
    virtual bool WantsActivation() { return GetIsActiveAndEnabled(); }
    virtual void OnModuleDeactivated() {}
    virtual void OnModuleActivated() {}
    virtual void PreFrameUpdate() {}
    virtual bool IsUsableHere() { return true; }
    virtual core::string DebugText() { return System::String::ToUTF8(GetName().Get()); }

    void OnEnable() override;
    void OnDisable() override;
    EventSystem* GetOwnerSystem() const { return m_OwnerSystem.Get(); }

    static RaycastResult FirstValidHit(RaycastResultList* hits);
    // The same hit in place in the list, or null without one.
    static RaycastResult* FindFirstValidHit(RaycastResultList* hits);
    static NavigationDirection ClassifyMove(float x, float y, float deadZone);
    static NavigationDirection ClassifyMoveDefault(float x, float y) { return ClassifyMove(x, y, kDefaultDeadZone); }
    static Managed::Ref<GameObject> NearestCommonAncestor(GameObject* a, GameObject* b);
    // Exits the objects the pointer left and enters the ones it reached, up to their common ancestor.
    void UpdateHoverTargets(PointerEventRecord* record, GameObject* newTarget);

    Managed::Ref<RaycastResultList> m_HitCache;
    Managed::Ref<MoveEventData> m_MoveData;
    Managed::Ref<EventSystem> m_OwnerSystem;
    Managed::Ref<SelectionEventData> m_SharedData;
};
}
