// VornaEngine.UI.Toggle: an on/off selectable that flips on a left click or a submit, fades its
// check graphic in or out and raises its state event with the new state. In a ToggleGroup at
// most one member is on, and unless the group allows none, exactly one: turning the last one off
// keeps it on and still raises its event (with true).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Events/GenericEvents.h"
#include "ScriptingAPI/UI/Controls/Selectable.h"

namespace VornaEngine::UI
{
class ToggleGroup;

enum class TickTransitionKind : int32_t
{
    Instant = 0,
    Faded = 1,
};

// The new state.
class ToggleStateEvent : public Events::PersistentEventOf<bool>
{
    VORNA_CLASS(ToggleStateEvent, Events::PersistentEventOf<bool>)
};

class Toggle : public Selectable
{
    VORNA_CLASS(Toggle, Selectable)
public:
    static constexpr float kTickFadeSeconds = 0.1f;

    void Construct();

    ToggleGroup* GetOwnerGroup() const { return m_OwnerGroup.Get(); }
    void SetOwnerGroup(ToggleGroup* value);
    bool GetIsTicked() const { return m_Ticked; }
    void SetIsTicked(bool value) { SetTicked(value, true); }
    void SetTickedNotifying(bool value) { SetTicked(value, true); }
    // The group rules apply while operating; the event is raised when notify.
    void SetTicked(bool value, bool notify);
    void ApplyTickEffect(bool instant);
    void AttachToGroup(ToggleGroup* newGroup, bool storeGroup);
    void Flip();
    void HandleClick(PointerEventRecord* data);
    void HandleSubmit(SelectionEventData* data);

    VORNA_UI_QUIET_REBUILD_TARGET()

    void OnEnable() override;
    void OnDisable() override;
    void Start() override { ApplyTickEffect(true); }
    void OnDidApplyAnimationProperties() override;

    TickTransitionKind tickTransition = TickTransitionKind::Faded;
    Managed::Ref<GraphicElement> tickGraphic;
    Managed::Ref<ToggleGroup> m_OwnerGroup;
    Managed::Ref<ToggleStateEvent> onStateChanged;
    bool m_Ticked = false;
};

class ToggleGroup : public UIComponentBase
{
    VORNA_CLASS(ToggleGroup, UIComponentBase)
public:
    using ToggleList = System::Collections::Generic::List<Managed::Ref<Toggle>>;

    void Construct();

    bool GetAllowNoneTicked() const { return m_AllowNoneTicked; }
    void SetAllowNoneTicked(bool value) { m_AllowNoneTicked = value; }
    void AddMember(Toggle* toggle);
    void RemoveMember(Toggle* toggle);
    // Every other member off; a toggle that is not a member raises ArgumentException.
    void NotifyTicked(Toggle* toggle);
    void VerifyMember(Toggle* toggle);
    bool AnyTicked();
    // The members that are on, found as the sequence is enumerated.
    Managed::Enumerator TickedMembers();
    // Every member off, even when the group does not allow none.
    void UntickAll();

    bool m_AllowNoneTicked = false;
    Managed::Ref<ToggleList> m_Members;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::TickTransitionKind)
