/*
 * Tracks whether a control is pointed at, held or focused, and shows the result as a tint, a
 * sprite or an animator trigger. Pointer and selection handlers update a flag, then
 * RefreshFromEvent derives m_VisualState and hands it through ReapplyVisualState to
 * ApplyVisualState. Enabled controls sit in a shared static list, which FindNeighbourInDirection
 * searches to answer move events. OnEnable and OnDisable maintain that list, so an override that
 * skips them breaks navigation. Canvas groups on the object or its ancestors can withdraw
 * permission to interact, which is kept apart from the control's own switch.
 */
#include "ScriptingAPI/UI/Controls/Selectable.h"

#include <cmath>
#include <limits>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/PropertyChangeGuard.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
Managed::Ref<Selectable::SelectableList> Selectable::s_EnabledSelectables;

namespace
{
// Creates the shared list on first use, so callers can take a reference without a null check. Code
// that reads s_EnabledSelectables directly may still find it null.
Selectable::SelectableList& EnabledList()
{
    if (!Selectable::s_EnabledSelectables)
        Selectable::s_EnabledSelectables = Managed::New<Selectable::SelectableList>();
    return *Selectable::s_EnabledSelectables;
}

// A null string and one of length zero both count as no trigger name.
bool IsEmpty(const System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}
}

// Gives each instance its own trigger set and scratch list. Permission from canvas groups starts
// as true, so a control with no group above it needs no callback to become usable.
void Selectable::Construct()
{
    m_Navigation = Navigation::NavigationDefaults();
    m_Transition = TransitionKind::Tint;
    m_Colors = ColorTransitionBlock::DefaultBlock();
    m_SpriteState = SpriteState{};
    m_AnimationTriggers = Managed::New<AnimationTriggers>();
    m_InteractionEnabled = true;
    m_GraphicTarget = nullptr;
    m_CanvasGroupsPermit = true;
    m_VisualState = SelectionVisualState::Normal;
    m_CanvasGroupScratch = Managed::New<GroupList>();
    m_PointerOver = m_PointerHeld = m_HasFocus = false;
}

// Hands out the live list, not a copy: enabling or disabling a control while a caller walks it
// changes what the caller sees.
Selectable::SelectableList* Selectable::GetEnabledSelectables()
{
    return &EnabledList();
}

void Selectable::SetNavigation(Navigation value)
{
    // This setter and the ones like it below refresh only when the guard reports a real change, so
    // assigning an equal value costs no transition.
    if (PropertyChangeGuard::SetValueIfChanged(m_Navigation, value))
        RefreshAfterPropertyChange();
}

void Selectable::SetTransition(TransitionKind value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_Transition, value))
        RefreshAfterPropertyChange();
}

void Selectable::SetColors(ColorTransitionBlock value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_Colors, value))
        RefreshAfterPropertyChange();
}

void Selectable::SetSpriteState(SpriteState value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_SpriteState, value))
        RefreshAfterPropertyChange();
}

void Selectable::SetAnimationTriggers(AnimationTriggers* value)
{
    if (PropertyChangeGuard::SetReferenceIfChanged(m_AnimationTriggers, value))
        RefreshAfterPropertyChange();
}

void Selectable::SetGraphicTarget(GraphicElement* value)
{
    if (PropertyChangeGuard::SetReferenceIfChanged(m_GraphicTarget, value))
        RefreshAfterPropertyChange();
}

void Selectable::SetInteractionEnabled(bool value)
{
    if (!PropertyChangeGuard::SetValueIfChanged(m_InteractionEnabled, value))
        return;
    // A control that is switched off while it is the selected object gives up the selection,
    // otherwise navigation would keep starting from it. This happens before the refresh, and a
    // missing event system is tolerated.
    EventSystem* system = EventSystem::GetActiveInstance();
    if (!value && VornaEngine::Object::OperatorBool(system) &&
        VornaEngine::Object::OperatorEquals(system->GetSelectedObject(), GetGameObject().Get()))
        system->SelectObjectShared(nullptr);
    RefreshAfterPropertyChange();
}

Image* Selectable::GetTargetImage()
{
    GraphicElement* graphic = m_GraphicTarget.Get();
    // The runtime class is checked before the cast, so a target that is some other kind of graphic
    // yields null, just as an absent one does.
    return graphic != nullptr && graphic->GetClass().HasParent(Image::StaticClass()) ? static_cast<Image*>(graphic) : nullptr;
}

void Selectable::SetTargetImage(Image* value)
{
    // Writes the same field as SetGraphicTarget but without the guard or a refresh, so the image
    // takes on a look when a state is next applied.
    m_GraphicTarget = value;
}

System::Object* Selectable::GetTargetAnimator()
{
    // Looked up on each call and not cached, so an animator added later is found.
    Managed::Ref<Animator> animator = GetComponent<Animator>();
    return animator.Get();
}

bool Selectable::IsPressed()
{
    // Both flags are needed: sliding off the control while holding drops the pressed look, and
    // sliding back on restores it.
    return IsOperating() && m_PointerOver && m_PointerHeld;
}

// Decides on the highlight, which gives way to the pressed state. The event matters because a
// pointer that is busy pressing another object should not light up this one.
bool Selectable::IsHovered(SelectionEventData* data)
{
    if (!IsOperating() || IsPressed())
        return false;
    if (data != nullptr && data->GetClass().HasParent(PointerEventRecord::StaticClass()))
    {
        GameObject* pressed = static_cast<PointerEventRecord*>(data)->GetPressTarget();
        GameObject* self = GetGameObject().Get();
        const bool pressedHere = VornaEngine::Object::OperatorEquals(pressed, self);
        // Focus alone is enough. Otherwise the highlight holds when a press begun here has slid
        // off, when the button is up over the control that was pressed, or when the pointer is
        // over it and nothing is pressed. If another object is the press target and this one has
        // no focus, the result is false.
        return m_HasFocus || (m_PointerHeld && !m_PointerOver && pressedHere) || (!m_PointerHeld && m_PointerOver && pressedHere) ||
               (!m_PointerHeld && m_PointerOver && VornaEngine::Object::OperatorEquals(pressed, nullptr));
    }
    // With no event, or one that does not come from a pointer, there is no press target to
    // compare, so focus or the pointer being over decides.
    return m_HasFocus || m_PointerOver;
}

void Selectable::RecomputeVisualState(SelectionEventData* data)
{
    // Pressed is tested first. Disabled is not stored here, since ReapplyVisualState substitutes
    // it when the state is shown.
    if (IsPressed())
        m_VisualState = SelectionVisualState::Pressed;
    else
        m_VisualState = IsHovered(data) ? SelectionVisualState::Highlighted : SelectionVisualState::Normal;
}

void Selectable::RefreshFromEvent(SelectionEventData* data)
{
    // The handlers have already changed their flags by now, so this return skips the visual work
    // without losing track of the pointer or the focus.
    if (!IsOperating() || !AcceptsInteraction())
        return;
    RecomputeVisualState(data);
    ReapplyVisualState(false);
}

void Selectable::ReapplyVisualState(bool instant)
{
    // Disabled is laid over the stored state for display and leaves m_VisualState untouched, so
    // the earlier state shows again once interaction returns.
    const SelectionVisualState shown = IsOperating() && !AcceptsInteraction() ? SelectionVisualState::Disabled : m_VisualState;
    ApplyVisualState(shown, instant);
}

// Collects the colour, sprite and trigger for the state first, then uses just the one that the
// transition kind calls for. A missing trigger set leaves the trigger null, which
// FireAnimatorTrigger ignores.
void Selectable::ApplyVisualState(SelectionVisualState state, bool instant)
{
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    Sprite* sprite = nullptr;
    System::String* trigger = nullptr;
    AnimationTriggers* triggers = m_AnimationTriggers.Get();
    switch (state)
    {
        case SelectionVisualState::Normal:
            // Normal leaves the sprite null, so the swap hands the image no replacement sprite.
            color = m_Colors.m_NormalColor;
            trigger = triggers != nullptr ? triggers->GetNormalTrigger() : nullptr;
            break;
        case SelectionVisualState::Highlighted:
            color = m_Colors.m_HighlightedColor;
            sprite = m_SpriteState.m_HighlightedSprite.Get();
            trigger = triggers != nullptr ? triggers->GetHighlightedTrigger() : nullptr;
            break;
        case SelectionVisualState::Pressed:
            color = m_Colors.m_PressedColor;
            sprite = m_SpriteState.m_PressedSprite.Get();
            trigger = triggers != nullptr ? triggers->GetPressedTrigger() : nullptr;
            break;
        case SelectionVisualState::Disabled:
            color = m_Colors.m_DisabledColor;
            sprite = m_SpriteState.m_DisabledSprite.Get();
            trigger = triggers != nullptr ? triggers->GetDisabledTrigger() : nullptr;
            break;
    }
    // An object that is inactive in the hierarchy gets no transition; OnEnable applies the state
    // instantly when it comes back.
    if (!GetGameObject()->GetActiveInHierarchy())
        return;
    switch (m_Transition)
    {
        // The multiplier scales the state's colour before the fade: a channel of 0.5 with a
        // multiplier of 2 is sent as 1.
        case TransitionKind::Tint: TweenHighlightColor(color * m_Colors.m_TintMultiplier, instant); break;
        case TransitionKind::SpriteSwitch: SwapHighlightSprite(sprite); break;
        case TransitionKind::AnimatorTriggers: FireAnimatorTrigger(trigger); break;
        case TransitionKind::NoTransition: break;
    }
}

void Selectable::TweenHighlightColor(Color color, bool instant)
{
    if (VornaEngine::Object::OperatorEquals(m_GraphicTarget.Get(), nullptr))
        return;
    // An instant change is a fade of zero length, so both kinds take the same path.
    m_GraphicTarget->FadeColorTo(color, instant ? 0.0f : m_Colors.m_FadeDuration, true, true);
}

void Selectable::SwapHighlightSprite(Sprite* sprite)
{
    // Does nothing unless the target graphic is an Image, because other graphics have no sprite to
    // swap.
    if (Image* image = GetTargetImage(); VornaEngine::Object::OperatorBool(image))
        image->SetSwapSprite(sprite);
}

void Selectable::FireAnimatorTrigger(System::String* name)
{
    Managed::Ref<Animator> animator = GetComponent<Animator>();
    // Without an enabled animator that has a controller, or without a trigger name, there is
    // nothing to fire.
    if (animator == nullptr || !animator->GetIsActiveAndEnabled() || !VornaEngine::Object::OperatorBool(animator->GetRuntimeAnimatorController().Get()) ||
        IsEmpty(name))
        return;
    // Both callers in this class take the name from m_AnimationTriggers and pass null when it is
    // missing, so a name that got past the check above means the set exists. A new caller has to
    // keep to that.
    AnimationTriggers& triggers = *m_AnimationTriggers;
    // Triggers stay set until a transition consumes them. The four are reset first so that a
    // leftover one cannot pull the animator into an old state, and the new one is set last because
    // a reset after it would cancel it.
    animator->ResetTriggerByName(triggers.GetNormalTrigger());
    animator->ResetTriggerByName(triggers.GetPressedTrigger());
    animator->ResetTriggerByName(triggers.GetHighlightedTrigger());
    animator->ResetTriggerByName(triggers.GetDisabledTrigger());
    animator->SetTriggerByName(name);
}

// Returns the control to a neutral look without a fade and forgets pointer and focus.
// m_VisualState is left alone here; OnEnable recomputes it.
void Selectable::ClearVisualStateInstantly()
{
    System::String* normal = m_AnimationTriggers != nullptr ? m_AnimationTriggers->GetNormalTrigger() : nullptr;
    m_PointerOver = m_PointerHeld = m_HasFocus = false;
    switch (m_Transition)
    {
        // White leaves a multiplied tint without effect, so the graphic shows its own colour
        // whatever the normal colour is set to.
        case TransitionKind::Tint: TweenHighlightColor(Color::GetWhite(), true); break;
        case TransitionKind::SpriteSwitch: SwapHighlightSprite(nullptr); break;
        case TransitionKind::AnimatorTriggers: FireAnimatorTrigger(normal); break;
        case TransitionKind::NoTransition: break;
    }
}

// Shared by the four directions. The mode's number is read as bits, 1 for left and right and 2 for
// up and down, so a mode equal to 2 answers vertical moves and returns null for horizontal ones.
Selectable* Selectable::FindNeighbour(Selectable* explicitTarget, int32_t modeBit, const Vector3& axis)
{
    // Checked before the bits, since explicit targets apply in each direction. An unset target is
    // returned as null and no search takes its place.
    if (m_Navigation.m_Mode == NavigationMode::ExplicitTargets)
        return explicitTarget;
    if ((int32_t(m_Navigation.m_Mode) & modeBit) == 0)
        return nullptr;
    // Rotating the axis makes the search follow the control's own orientation: on a control turned
    // by 90 degrees, its right is no longer the world's right.
    return FindNeighbourInDirection(GetTransform()->GetRotation() * axis);
}

Selectable* Selectable::FindNeighbourLeft()
{
    return FindNeighbour(m_Navigation.m_SelectOnLeft.Get(), 1, Vector3{-1.0f, 0.0f, 0.0f});
}

Selectable* Selectable::FindNeighbourRight()
{
    return FindNeighbour(m_Navigation.m_SelectOnRight.Get(), 1, Vector3{1.0f, 0.0f, 0.0f});
}

Selectable* Selectable::FindNeighbourUp()
{
    return FindNeighbour(m_Navigation.m_SelectOnUp.Get(), 2, Vector3{0.0f, 1.0f, 0.0f});
}

Selectable* Selectable::FindNeighbourDown()
{
    return FindNeighbour(m_Navigation.m_SelectOnDown.Get(), 2, Vector3{0.0f, -1.0f, 0.0f});
}

// Finds the point on the rect's border that lies in a direction from its centre, in the rect's
// local space. A null rect gives the origin.
Vector3 Selectable::RectEdgePointInDirection(RectTransform* rect, Vector2 direction)
{
    if (rect == nullptr)
        return Vector3{0.0f, 0.0f, 0.0f};
    // Dividing by the larger component stretches the direction until it meets the border. For
    // (0.5, 0.25) it becomes (1, 0.5), which on a 100 by 40 rect centred on the origin gives (50,
    // 10). A zero direction skips the division and yields the centre.
    if (direction != Vector2{0.0f, 0.0f})
        direction = direction / std::max(std::fabs(direction.x), std::fabs(direction.y));
    const Rect r = rect->GetRect();
    const Vector2 centre = r.GetCenter();
    return Vector3{centre.x + r.width * direction.x * 0.5f, centre.y + r.height * direction.y * 0.5f, 0.0f};
}

Transform* Selectable::KeptTransform()
{
    // Fetched again when the cached transform is unset or no longer valid. The neighbour search
    // calls this for each candidate, so the cache saves repeated lookups.
    if (!VornaEngine::Object::OperatorBool(m_TransformCache.Get()))
        m_TransformCache = GetTransform();
    return m_TransformCache.Get();
}

// Picks the enabled control that best combines being near with lying straight ahead. The direction
// is in world space, and null comes back when nothing qualifies.
Selectable* Selectable::FindNeighbourInDirection(Vector3 direction)
{
    const Vector3 dir = direction.GetNormalized();
    Managed::Ref<Transform> transform = GetTransform();
    // The rect is described in local space, so the world direction is rotated back before the
    // border point is taken; TransformPoint then returns that point to world space.
    const Vector3 local = Quaternion::Inverse(transform->GetRotation()) * dir;
    RectTransform* ownRect = Managed::As<RectTransform>(transform.Get());
    const Vector3 edge = ownRect != nullptr ? RectEdgePointInDirection(ownRect, Vector2{local.x, local.y}) : Vector3{0.0f, 0.0f, 0.0f};
    const Vector3 origin = transform->TransformPoint(edge);
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    SelectableList& enabled = EnabledList();
    for (int32_t i = 0; i < enabled.GetCount(); ++i)
    {
        Selectable* candidate = enabled[i].Get();
        // The control itself must be left out, and so must entries whose object is gone.
        if (candidate == this || VornaEngine::Object::OperatorEquals(candidate, nullptr))
            continue;
        // Controls that refuse interaction or have navigation turned off cannot be reached by a
        // move.
        if (!candidate->AcceptsInteraction() || candidate->m_Navigation.m_Mode == NavigationMode::Off)
            continue;
        // The transform gives both the rect and the point in world space.
        Transform* candidateTransform = candidate->KeptTransform();
        RectTransform* rect = Managed::As<RectTransform>(candidateTransform);
        const Vector2 centre = rect != nullptr ? rect->GetRect().GetCenter() : Vector2{0.0f, 0.0f};
        const Vector3 v = candidateTransform->TransformPoint(Vector3{centre.x, centre.y, 0.0f}) - origin;
        const float d = Vector3::Dot(dir, v);
        // Drops candidates behind or exactly beside the starting point. It also catches one lying
        // right on it, where the division below would be by zero.
        if (d <= 0.0f)
            continue;
        // This equals the cosine of the angle divided by the distance. Facing right, a centre at
        // (100, 0) scores 100 / 10000 = 0.01 and one at (50, 50) scores 50 / 5000 = 0.01. The
        // strict comparison lets the earlier list entry win such a tie.
        const float score = d / v.GetSquaredMagnitude();
        if (score > bestScore)
        {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

void Selectable::MoveSelectionTo(SelectionEventData* data, Selectable* target)
{
    // With no usable target the selection stays where it is, so a move towards an empty side does
    // not lose focus.
    if (target != nullptr && VornaEngine::Object::OperatorBool(target) && target->IsOperating())
        data->SetSelection(target->GetGameObject().Get());
}

void Selectable::MakeSelected()
{
    EventSystem* system = EventSystem::GetActiveInstance();
    // Skipped while the event system is in the middle of a selection change, so a call from a
    // select handler does not start a nested one.
    if (VornaEngine::Object::OperatorBool(system) && !system->IsSelecting())
        system->SelectObjectShared(GetGameObject().Get());
}

void Selectable::HandlePress(PointerEventRecord* data)
{
    if (data->GetPointerButton() != kPointerLeft)
        return;
    EventSystem* system = EventSystem::GetActiveInstance();
    // Focus is requested before the held flag is set, so the refresh at the end has the final say
    // and shows the pressed look. With navigation off the control takes no focus but still reacts
    // to the press.
    if (AcceptsInteraction() && m_Navigation.m_Mode != NavigationMode::Off && VornaEngine::Object::OperatorBool(system))
        system->SelectObject(GetGameObject().Get(), data);
    m_PointerHeld = true;
    RefreshFromEvent(data);
}

void Selectable::HandleRelease(PointerEventRecord* data)
{
    if (data->GetPointerButton() != kPointerLeft)
        return;
    // Lowered wherever the pointer is by then, so a release outside the control ends the hold too.
    m_PointerHeld = false;
    RefreshFromEvent(data);
}

void Selectable::HandlePointerEnter(PointerEventRecord* data)
{
    // The flag has to change before the refresh, which derives the state from it; the handlers
    // below follow the same order.
    m_PointerOver = true;
    RefreshFromEvent(data);
}

void Selectable::HandlePointerExit(PointerEventRecord* data)
{
    m_PointerOver = false;
    RefreshFromEvent(data);
}

void Selectable::HandleSelect(SelectionEventData* data)
{
    m_HasFocus = true;
    RefreshFromEvent(data);
}

void Selectable::HandleDeselect(SelectionEventData* data)
{
    m_HasFocus = false;
    RefreshFromEvent(data);
}

void Selectable::HandleMove(MoveEventData* data)
{
    // An unknown direction is ignored. The lookups are registered as virtual, as a derived control
    // may want its own neighbours.
    switch (data->m_MoveDirection)
    {
        case kNavigateLeft: MoveSelectionTo(data, FindNeighbourLeft()); break;
        case kNavigateUp: MoveSelectionTo(data, FindNeighbourUp()); break;
        case kNavigateRight: MoveSelectionTo(data, FindNeighbourRight()); break;
        case kNavigateDown: MoveSelectionTo(data, FindNeighbourDown()); break;
        default: break;
    }
}

void Selectable::Awake()
{
    // A graphic that was assigned beforehand is kept; otherwise the one on the same object is
    // used, if there is one.
    if (VornaEngine::Object::OperatorEquals(m_GraphicTarget.Get(), nullptr))
        m_GraphicTarget = GetComponent<GraphicElement>();
}

void Selectable::OnEnable()
{
    UIComponentBase::OnEnable();
    // From here on other controls can find this one as a neighbour. OnDisable makes the matching
    // removal.
    EnabledList().Add(this);
    m_VisualState = m_HasFocus ? SelectionVisualState::Highlighted : SelectionVisualState::Normal;
    // Applied instantly so that a control does not appear in a stale look and then fade out of it.
    ReapplyVisualState(true);
}

void Selectable::OnDisable()
{
    // Taken off the list first, so the control can no longer be chosen as a neighbour while it is
    // being reset.
    EnabledList().Remove(Managed::Ref<Selectable>(this));
    ClearVisualStateInstantly();
    UIComponentBase::OnDisable();
}

// Walks from the control up to the root to learn whether canvas groups allow interaction. A
// blocking group ends the walk, and so does one that ignores its parents. For example, an
// interactable group that ignores its parents shields the control from a blocking group higher up.
void Selectable::OnCanvasGroupChanged()
{
    bool allowed = true;
    for (Managed::Ref<Transform> t = GetTransform(); VornaEngine::Object::OperatorBool(t.Get()); t = t->GetParent())
    {
        // One list kept with the instance serves each level, which spares an allocation per step.
        t->GetComponentsIntoList<CanvasGroup>(m_CanvasGroupScratch.Get());
        bool stop = false;
        for (int32_t i = 0; i < m_CanvasGroupScratch->GetCount(); ++i)
        {
            CanvasGroup& group = *(*m_CanvasGroupScratch)[i];
            if (!group.GetInteractable())
            {
                allowed = false;
                stop = true;
            }
            // Sets stop without leaving the inner loop, so other groups on the same object still
            // count before the walk ends.
            if (group.GetIgnoreParentGroups())
                stop = true;
        }
        if (stop)
            break;
    }
    // Refreshing just on a change matters because a group can notify without altering the outcome
    // for this control.
    if (allowed == m_CanvasGroupsPermit)
        return;
    m_CanvasGroupsPermit = allowed;
    RefreshAfterPropertyChange();
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(Selectable, "VornaEngine.UI", "Selectable", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::SerializeField;
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kSelectableMenu, 70);
    VORNA_IMPLEMENTS(MoveReceiver);
    VORNA_IMPLEMENTS(PressReceiver);
    VORNA_IMPLEMENTS(ReleaseReceiver);
    VORNA_IMPLEMENTS(PointerEnterReceiver);
    VORNA_IMPLEMENTS(PointerExitReceiver);
    VORNA_IMPLEMENTS(SelectReceiver);
    VORNA_IMPLEMENTS(DeselectReceiver);
    // The former names let data saved under them load into the renamed fields. Dropping one would
    // lose those saved settings, and m_GraphicTarget carries two.
    VORNA_FIELD(m_Navigation).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("navigation");
    VORNA_FIELD(m_Transition).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("transition");
    VORNA_FIELD(m_Colors).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("colors");
    VORNA_FIELD(m_SpriteState).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("spriteState");
    VORNA_FIELD(m_AnimationTriggers).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("animationTriggers");
    VORNA_FIELD(m_InteractionEnabled).Attribute<SerializeField>().Attribute<VornaEngine::TooltipAttribute>(Texts::kInteractableTooltip);
    VORNA_FIELD(m_GraphicTarget)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("highlightGraphic")
        .Attribute<FormerlySerializedAsAttribute>("m_HighlightGraphic");
    // The fields from here down are not marked for serialization, as they are rebuilt or tracked
    // at run time.
    VORNA_FIELD(m_CanvasGroupsPermit);
    VORNA_FIELD(m_VisualState);
    VORNA_FIELD(m_CanvasGroupScratch);
    VORNA_FIELD(m_TransformCache);
    VORNA_NAMED_FIELD("<pointerOver>k__BackingField", m_PointerOver);
    VORNA_NAMED_FIELD("<pointerHeld>k__BackingField", m_PointerHeld);
    VORNA_NAMED_FIELD("<hasFocus>k__BackingField", m_HasFocus);
    VORNA_STATIC_FIELD(s_EnabledSelectables);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(GetEnabledSelectables);
    VORNA_NAMED_METHOD("get_navigation", GetNavigation);
    VORNA_NAMED_METHOD("set_navigation", SetNavigation);
    VORNA_NAMED_METHOD("get_transition", GetTransition);
    VORNA_NAMED_METHOD("set_transition", SetTransition);
    VORNA_NAMED_METHOD("get_colors", GetColors);
    VORNA_NAMED_METHOD("set_colors", SetColors);
    VORNA_NAMED_METHOD("get_spriteState", GetSpriteState);
    VORNA_NAMED_METHOD("set_spriteState", SetSpriteState);
    VORNA_NAMED_METHOD("get_animationTriggers", GetAnimationTriggers);
    VORNA_NAMED_METHOD("set_animationTriggers", SetAnimationTriggers);
    VORNA_NAMED_METHOD("get_graphicTarget", GetGraphicTarget);
    VORNA_NAMED_METHOD("set_graphicTarget", SetGraphicTarget);
    VORNA_NAMED_METHOD("get_interactionEnabled", GetInteractionEnabled);
    VORNA_NAMED_METHOD("set_interactionEnabled", SetInteractionEnabled);
    VORNA_NAMED_METHOD("get_targetImage", GetTargetImage);
    VORNA_NAMED_METHOD("set_targetImage", SetTargetImage);
    VORNA_NAMED_METHOD("get_targetAnimator", GetTargetAnimator);
    VORNA_NAMED_METHOD("get_currentSelectionState", GetVisualState);
    // Methods marked virtual can be replaced by derived controls; Scrollbar, for one, overrides
    // HandlePress and HandleRelease and calls these versions from its own.
    VORNA_METHOD(AcceptsInteraction).Virtual();
    VORNA_METHOD(ClearVisualStateInstantly).Virtual();
    VORNA_METHOD(ApplyVisualState).Virtual();
    VORNA_METHOD(FindNeighbourLeft).Virtual();
    VORNA_METHOD(FindNeighbourRight).Virtual();
    VORNA_METHOD(FindNeighbourUp).Virtual();
    VORNA_METHOD(FindNeighbourDown).Virtual();
    VORNA_METHOD(IsPressed);
    // Second overload under the managed name IsPressed, marked obsolete in favour of keeping old
    // callers working.
    VORNA_NAMED_METHOD("IsPressed", IsPressedFor).Attribute<System::ObsoleteAttribute>(Texts::kIsPressedObsolete);
    VORNA_METHOD(IsHovered);
    VORNA_METHOD(RecomputeVisualState);
    VORNA_METHOD(RefreshFromEvent);
    VORNA_METHOD(ReapplyVisualState);
    VORNA_METHOD(RefreshAfterPropertyChange);
    VORNA_METHOD(TweenHighlightColor);
    VORNA_METHOD(SwapHighlightSprite);
    VORNA_METHOD(FireAnimatorTrigger);
    VORNA_METHOD(FindNeighbourInDirection);
    VORNA_METHOD(RectEdgePointInDirection);
    VORNA_METHOD(MoveSelectionTo);
    VORNA_METHOD(MakeSelected);
    VORNA_METHOD(HandlePress).Virtual();
    VORNA_METHOD(HandleRelease).Virtual();
    VORNA_METHOD(HandlePointerEnter).Virtual();
    VORNA_METHOD(HandlePointerExit).Virtual();
    VORNA_METHOD(HandleSelect).Virtual();
    VORNA_METHOD(HandleDeselect).Virtual();
    VORNA_METHOD(HandleMove).Virtual();
    VORNA_METHOD(Awake).Override();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(OnCanvasGroupChanged).Override();
    VORNA_METHOD(OnDidApplyAnimationProperties).Override();
VORNA_CLASS_END
