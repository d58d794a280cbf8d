/*
 * Shared base for input modules: it ties a module to the event system on its own object and
 * supplies the helpers that turn raw input into events. Enabling and disabling make that system
 * gather its modules again. Event data objects are made once and reused, while UpdateHoverTargets
 * keeps the pointer record's enter target and hover chain in step with the exit and enter events
 * it sends. RunFrame is left abstract for the concrete module.
 */
#include "ScriptingAPI/UI/Events/InputModuleBase.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"

namespace VornaEngine::UI
{
void InputModuleBase::Construct()
{
    m_HitCache = Managed::New<RaycastResultList>();
}

MoveEventData* InputModuleBase::MakeMoveEventData(float x, float y, float deadZone)
{
    // One object serves all move events, so a later call overwrites what an earlier caller still
    // holds. The consumed mark has to be cleared, or a new event would start out as already
    // handled.
    if (!m_MoveData)
        m_MoveData = MoveEventData::Make(m_OwnerSystem.Get());
    m_MoveData->ClearConsumed();
    m_MoveData->m_MoveAxes = Vector2{x, y};
    m_MoveData->m_MoveDirection = ClassifyMove(x, y, deadZone);
    return m_MoveData.Get();
}

SelectionEventData* InputModuleBase::MakeSharedEventData()
{
    if (!m_SharedData)
        m_SharedData = SelectionEventData::Make(m_OwnerSystem.Get());
    // Reused like the move data, so the mark left by the previous event is cleared here too.
    m_SharedData->ClearConsumed();
    return m_SharedData.Get();
}

void InputModuleBase::OnEnable()
{
    UIComponentBase::OnEnable();
    m_OwnerSystem = GetGameObject()->GetComponent<EventSystem>();
    // A module cannot work without an event system on the same object, so enabling it without one
    // throws before anything is gathered.
    if (!VornaEngine::Object::OperatorBool(m_OwnerSystem.Get()))
        Managed::ThrowNullReference();
    m_OwnerSystem->GatherInputModules();
}

void InputModuleBase::OnDisable()
{
    // The gather asks each module again whether it is operating, which is how one that no longer
    // operates leaves the list.
    if (VornaEngine::Object::OperatorBool(m_OwnerSystem.Get()))
        m_OwnerSystem->GatherInputModules();
    UIComponentBase::OnDisable();
}

RaycastResult InputModuleBase::FirstValidHit(RaycastResultList* hits)
{
    const RaycastResult* hit = FindFirstValidHit(hits);
    // Returns a copy, or an empty result if there is no hit, so the caller does not depend on the
    // list afterwards.
    return hit != nullptr ? *hit : RaycastResult{};
}

RaycastResult* InputModuleBase::FindFirstValidHit(RaycastResultList* hits)
{
    // In a list filled by CastAll, the first hit with an object is the frontmost one. The returned
    // pointer refers into the list and holds only while the list is unchanged.
    for (int32_t i = 0; i < hits->GetCount(); ++i)
        if (VornaEngine::Object::OperatorBool((*hits)[i].m_GameObject.Get()))
            return &(*hits)[i];
    return nullptr;
}

NavigationDirection InputModuleBase::ClassifyMove(float x, float y, float deadZone)
{
    // Squared lengths avoid a square root. With a dead zone of 0.6, the move (0.3, 0.4) gives 0.25
    // against 0.36 and counts as none.
    if (x * x + y * y < deadZone * deadZone)
        return kNavigateNone;
    // The longer axis decides and a tie goes to the vertical: (-0.8, 0.5) is left, (0.7, 0.7) is
    // up.
    if (std::fabs(x) > std::fabs(y))
        return x > 0.0f ? kNavigateRight : kNavigateLeft;
    return y > 0.0f ? kNavigateUp : kNavigateDown;
}

Managed::Ref<GameObject> InputModuleBase::NearestCommonAncestor(GameObject* a, GameObject* b)
{
    if (!VornaEngine::Object::OperatorBool(a) || !VornaEngine::Object::OperatorBool(b))
        return nullptr;
    // Climbs from a, and for each step climbs the whole way from b, so the first match is the
    // nearest. Both objects count as their own ancestors; separate hierarchies give null.
    for (Managed::Ref<Transform> ta = a->GetTransform(); VornaEngine::Object::OperatorBool(ta.Get()); ta = ta->GetParent())
        for (Managed::Ref<Transform> tb = b->GetTransform(); VornaEngine::Object::OperatorBool(tb.Get()); tb = tb->GetParent())
            if (VornaEngine::Object::OperatorEquals(ta.Get(), tb.Get()))
                return ta->GetGameObject();
    return nullptr;
}

void InputModuleBase::UpdateHoverTargets(PointerEventRecord* record, GameObject* newTarget)
{
    PointerEventRecord::ObjectList& chain = *record->m_HoverChain;
    // With no new target, or no previous one left to climb from, the recorded chain is the only
    // guide to who must hear an exit.
    if (!VornaEngine::Object::OperatorBool(newTarget) || !VornaEngine::Object::OperatorBool(record->m_EnterTarget.Get()))
    {
        for (int32_t i = 0; i < chain.GetCount(); ++i)
            EventDispatch::Send<PointerExitReceiver>(chain[i].Get(), record);
        chain.Clear();
        if (!VornaEngine::Object::OperatorBool(newTarget))
        {
            record->m_EnterTarget = nullptr;
            return;
        }
    }
    // Still over the same object, so nothing is sent.
    if (VornaEngine::Object::OperatorEquals(record->m_EnterTarget.Get(), newTarget))
        return;
    Managed::Ref<GameObject> common = NearestCommonAncestor(record->m_EnterTarget.Get(), newTarget);
    if (VornaEngine::Object::OperatorBool(record->m_EnterTarget.Get()))
    {
        // Without a common ancestor there is no stop, and exits are sent all the way to the root.
        // Moving from Root/A/X to Root/B sends exits to X and A, while Root stays hovered.
        Managed::Ref<Transform> stop = VornaEngine::Object::OperatorBool(common.Get()) ? common->GetTransform() : nullptr;
        for (Managed::Ref<Transform> t = record->m_EnterTarget->GetTransform(); VornaEngine::Object::OperatorBool(t.Get()); t = t->GetParent())
        {
            if (stop && VornaEngine::Object::OperatorEquals(t.Get(), stop.Get()))
                break;
            Managed::Ref<GameObject> left = t->GetGameObject();
            EventDispatch::Send<PointerExitReceiver>(left.Get(), record);
            chain.Remove(left);
        }
    }
    // Changed after the exits and before the enters, so exit receivers still see the old target
    // and enter receivers the new one.
    record->m_EnterTarget = newTarget;
    for (Managed::Ref<Transform> t = newTarget->GetTransform(); VornaEngine::Object::OperatorBool(t.Get()); t = t->GetParent())
    {
        Managed::Ref<GameObject> reached = t->GetGameObject();
        // The common ancestor is already hovered and gets no second enter. Moving from a child to
        // its parent therefore sends only the child's exit, since the parent is itself the common
        // ancestor.
        if (VornaEngine::Object::OperatorEquals(reached.Get(), common.Get()))
            break;
        EventDispatch::Send<PointerEnterReceiver>(reached.Get(), record);
        chain.Add(reached);
    }
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(InputModuleBase, "VornaEngine.UI", "InputModuleBase", GetUIAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.UI.EventSystem");
    VORNA_FIELD(m_HitCache);
    VORNA_FIELD(m_MoveData);
    VORNA_FIELD(m_OwnerSystem);
    VORNA_FIELD(m_SharedData);
    VORNA_CONSTRUCTOR(Construct);
    // Registered by signature alone; each concrete module supplies the body that
    // EventSystem::Update calls.
    c.AbstractMethod<void()>("RunFrame");
    VORNA_METHOD(MakeMoveEventData).Virtual();
    VORNA_METHOD(MakeSharedEventData).Virtual();
    VORNA_METHOD(IsPointerOverTarget).Virtual();
    VORNA_METHOD(WantsActivation).Virtual();
    VORNA_METHOD(OnModuleDeactivated).Virtual();
    VORNA_METHOD(OnModuleActivated).Virtual();
    VORNA_METHOD(PreFrameUpdate).Virtual();
    VORNA_METHOD(IsUsableHere).Virtual();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_NAMED_METHOD("get_OwnerSystem", GetOwnerSystem);
    VORNA_METHOD(FirstValidHit);
    VORNA_METHOD(ClassifyMove);
    // Gives scripts a second ClassifyMove overload under the same name.
    VORNA_NAMED_METHOD("ClassifyMove", ClassifyMoveDefault);
    VORNA_METHOD(NearestCommonAncestor);
    VORNA_METHOD(UpdateHoverTargets);
VORNA_CLASS_END
