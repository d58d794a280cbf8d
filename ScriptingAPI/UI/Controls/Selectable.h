// VornaEngine.UI.Selectable: the base of every interactive control. It keeps a look (normal,
// highlighted, pressed; disabled is shown, never stored) that follows the pointer and the
// selection, and shows it by a colour tint faded in real time, a sprite swap or animator
// triggers; it refuses interaction when its flag or a canvas group above it says so; and it
// passes keyboard and controller moves to explicit or automatically found neighbours. Enabled
// selectables are listed in enable order.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/UI/Controls/SelectableValues.h"
#include "ScriptingAPI/UI/Events/EventData.h"
#include "ScriptingAPI/UI/Events/UIComponentBase.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"

namespace VornaEngine
{
class CanvasGroup;
class RectTransform;
}

namespace VornaEngine::UI
{
class GraphicElement;
class Image;
class PointerEventRecord;

class Selectable : public UIComponentBase
{
    VORNA_CLASS(Selectable, UIComponentBase)
public:
    using SelectableList = System::Collections::Generic::List<Managed::Ref<Selectable>>;
    using GroupList = System::Collections::Generic::List<Managed::Ref<CanvasGroup>>;

    void Construct();

    static SelectableList* GetEnabledSelectables();

    Navigation GetNavigation() const { return m_Navigation; }
    void SetNavigation(Navigation value);
    TransitionKind GetTransition() const { return m_Transition; }
    void SetTransition(TransitionKind value);
    ColorTransitionBlock GetColors() const { return m_Colors; }
    void SetColors(ColorTransitionBlock value);
    SpriteState GetSpriteState() const { return m_SpriteState; }
    void SetSpriteState(SpriteState value);
    AnimationTriggers* GetAnimationTriggers() const { return m_AnimationTriggers.Get(); }
    void SetAnimationTriggers(AnimationTriggers* value);
    GraphicElement* GetGraphicTarget() const { return m_GraphicTarget.Get(); }
    void SetGraphicTarget(GraphicElement* value);
    bool GetInteractionEnabled() const { return m_InteractionEnabled; }
    // Refusing interaction also clears the event system's selection of this control.
    void SetInteractionEnabled(bool value);
    Image* GetTargetImage();
    void SetTargetImage(Image* value);
    System::Object* GetTargetAnimator();
    SelectionVisualState GetVisualState() const { return m_VisualState; }

    virtual bool AcceptsInteraction() { return m_InteractionEnabled && m_CanvasGroupsPermit; }
    virtual void ClearVisualStateInstantly();
    virtual void ApplyVisualState(SelectionVisualState state, bool instant);
    virtual Selectable* FindNeighbourLeft();
    virtual Selectable* FindNeighbourRight();
    virtual Selectable* FindNeighbourUp();
    virtual Selectable* FindNeighbourDown();

    bool IsPressed();
    // Obsolete: the event data is not needed.
    bool IsPressedFor(SelectionEventData*) { return IsPressed(); }
    bool IsHovered(SelectionEventData* data);
    void RecomputeVisualState(SelectionEventData* data);
    void RefreshFromEvent(SelectionEventData* data);
    void ReapplyVisualState(bool instant);
    void RefreshAfterPropertyChange() { ReapplyVisualState(false); }
    void TweenHighlightColor(Color color, bool instant);
    void SwapHighlightSprite(Sprite* sprite);
    void FireAnimatorTrigger(System::String* name);
    // The nearest enabled selectable in the world direction, scored by closeness to the axis and
    // distance; the earlier enabled wins a tie, nothing at 90 degrees or more.
    Selectable* FindNeighbourInDirection(Vector3 direction);
    static Vector3 RectEdgePointInDirection(RectTransform* rect, Vector2 direction);
    void MoveSelectionTo(SelectionEventData* data, Selectable* target);
    void MakeSelected();

    virtual void HandlePress(PointerEventRecord* data);
    virtual void HandleRelease(PointerEventRecord* data);
    virtual void HandlePointerEnter(PointerEventRecord* data);
    virtual void HandlePointerExit(PointerEventRecord* data);
    virtual void HandleSelect(SelectionEventData* data);
    virtual void HandleDeselect(SelectionEventData* data);
    virtual void HandleMove(MoveEventData* data);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override;
    void OnDidApplyAnimationProperties() override { ReapplyVisualState(false); }

    Navigation m_Navigation;
    TransitionKind m_Transition = TransitionKind::Tint;
    ColorTransitionBlock m_Colors;
    SpriteState m_SpriteState;
    Managed::Ref<AnimationTriggers> m_AnimationTriggers;
    bool m_InteractionEnabled = true;
    Managed::Ref<GraphicElement> m_GraphicTarget;
    bool m_CanvasGroupsPermit = true;
    SelectionVisualState m_VisualState = SelectionVisualState::Normal;
    Managed::Ref<GroupList> m_CanvasGroupScratch;
    // The object's transform, asked of the engine again only once the kept one is gone (a rect
    // transform replacing a plain one destroys it): a neighbour search reads every candidate's.
    Managed::Ref<::VornaEngine::Transform> m_TransformCache;
    bool m_PointerOver = false;
    bool m_PointerHeld = false;
    bool m_HasFocus = false;

    static Managed::Ref<SelectableList> s_EnabledSelectables;

private:
    ::VornaEngine::Transform* KeptTransform();
    // The automatic search along the local axis when the mode has the direction's bit.
    Selectable* FindNeighbour(Selectable* explicitTarget, int32_t modeBit, const Vector3& axis);
};
}

// In a control's class: the canvas-element members of a control that never queues itself for a
// rebuild (its stages do nothing).
#define VORNA_UI_QUIET_REBUILD_TARGET()                                                        \
    void RunRebuildStage(::VornaEngine::UI::RebuildStage) {}                                   \
    void OnLayoutRebuildDone() {}                                                              \
    void OnGraphicRebuildDone() {}                                                             \
    bool IsElementDestroyed() { return HasBeenDestroyed(); }                                   \
    Managed::Ref<::VornaEngine::Transform> GetElementTransform() { return GetTransform(); }
