/*
 * Drives UI input through one active system at a time: Update lets the gathered modules do their
 * upkeep, picks the one to be active, and runs its frame unless the choice changed in that same
 * call. The module list is refilled by GatherInputModules, which modules call as they are enabled
 * and disabled, so its order decides which module wins. Selection changes pass through
 * SelectObject, where a flag refuses nested calls. CastAll gathers hits and sorts them with the
 * comparison that CompareRaycastResults also uses. The table at the end registers the class with
 * the managed runtime.
 */
#include "ScriptingAPI/UI/Events/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/SortingLayer.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/InputModuleBase.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UIDebugText.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
// Shared by all systems: Update returns at once on a system that is not this one. OnEnable claims
// it, OnDisable gives it up, and SetActiveInstance can replace it at any time.
Managed::Ref<EventSystem> EventSystem::s_ActiveInstance;

namespace
{
// The greater value first.
int32_t GreaterFirst(int32_t a, int32_t b)
{
    // Compared rather than subtracted, since a difference such as 2000000000 - (-2000000000) does
    // not fit in int32_t.
    return a > b ? -1 : (a < b ? 1 : 0);
}

// The smaller value first, as a total order: NaN before every number, two NaNs equal.
int32_t SmallerFirst(float a, float b)
{
    const bool nanA = std::isnan(a);
    const bool nanB = std::isnan(b);
    // Comparisons with NaN are false, so without this branch NaN would tie with both 1 and 2 while
    // 1 still sorts before 2. std::sort requires ties to be consistent and may misbehave
    // otherwise.
    if (nanA || nanB)
        return nanA == nanB ? 0 : (nanA ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// What orders one raycaster's hits before another's: its camera's depth, then its priorities.
struct CasterOrder
{
    // The key by which CastAll finds an order it has already built. Its buffer is emptied before
    // each sort, so a pointer from an earlier cast is not matched.
    RaycasterBase* caster;
    // When false, cameraDepth is only a 0 filler and must not be compared; CompareResults uses the
    // depths only if both sides have a camera.
    bool hasCamera;
    float cameraDepth;
    int32_t sortOrder;
    int32_t renderOrder;
};

CasterOrder OrderOfCaster(RaycasterBase* caster)
{
    Managed::Ref<Camera> camera = caster->ViewCamera();
    const bool hasCamera = VornaEngine::Object::OperatorBool(camera.Get());
    return CasterOrder{caster, hasCamera, hasCamera ? camera->GetDepth() : 0.0f, caster->SortOrderPriority(), caster->RenderOrderPriority()};
}

// The results' order: the raycasters' (through orderOf), then the sorting layer and rank, the
// depth, the distance and the hit order.
template <typename OrderOf>
int32_t CompareResults(const RaycastResult& a, const RaycastResult& b, OrderOf&& orderOf)
{
    // Raycaster keys matter only between two different raycasters. Hits of the same one, or a pair
    // where either has none, go straight to the keys of the results themselves.
    RaycasterBase* castA = a.m_Raycaster.Get();
    RaycasterBase* castB = b.m_Raycaster.Get();
    if (castA != nullptr && castB != nullptr && !VornaEngine::Object::OperatorEquals(castA, castB))
    {
        // Both orders are copied, not bound by reference. The second orderOf call may grow
        // CastAll's vector and move its elements, or overwrite the single local in
        // CompareRaycastResults, so a reference to the first would no longer hold its values. For
        // the depths below, the arguments are swapped to put the greater first: with 10 for a and
        // 5 for b, SmallerFirst(5, 10) gives -1 and a leads.
        const CasterOrder orderA = orderOf(castA);
        const CasterOrder orderB = orderOf(castB);
        // The deeper camera first; a depth that is not a number after every number (two such
        // depths leave it to the priorities), so that the sort is given an order it can work with.
        if (orderA.hasCamera && orderB.hasCamera)
            if (const int32_t order = SmallerFirst(orderB.cameraDepth, orderA.cameraDepth))
                return order;
        if (const int32_t order = GreaterFirst(orderA.sortOrder, orderB.sortOrder))
            return order;
        if (const int32_t order = GreaterFirst(orderA.renderOrder, orderB.renderOrder))
            return order;
    }
    // Layer values are looked up only when the ids differ, and the ids themselves give no order.
    // Two ids with the same layer value fall through to the rank.
    if (a.m_SortingLayerId != b.m_SortingLayerId)
        if (const int32_t order =
                GreaterFirst(SortingLayer::GetLayerValueFromID(a.m_SortingLayerId), SortingLayer::GetLayerValueFromID(b.m_SortingLayerId)))
            return order;
    if (const int32_t order = GreaterFirst(a.m_SortingRank, b.m_SortingRank))
        return order;
    if (const int32_t order = GreaterFirst(a.m_Depth, b.m_Depth))
        return order;
    // The nearer hit leads: distances 2 and 5 give -1. Unlike the camera depth above, a NaN
    // distance comes before the numbers, because the arguments are not swapped here.
    if (const int32_t order = SmallerFirst(a.m_Distance, b.m_Distance))
        return order;
    return SmallerFirst(a.m_HitOrder, b.m_HitOrder);
}
}

void EventSystem::Construct()
{
    // Update and GatherInputModules use the list without a null check, so it has to exist before
    // either runs.
    m_InputModules = Managed::New<ModuleList>();
    // These two defaults repeat the member initializers in the header; change them in both places.
    m_NavigationEventsEnabled = true;
    m_DragStartDistance = 5;
}

SelectionEventData* EventSystem::SharedEventData()
{
    // Made on first use and then handed out again, so successive selections through
    // SelectObjectShared deliver the same object to their receivers.
    if (!m_SharedEventData)
        m_SharedEventData = SelectionEventData::Make(this);
    return m_SharedEventData.Get();
}

void EventSystem::SelectObject(GameObject* target, SelectionEventData* data)
{
    // A receiver that selects something while A is being replaced by B would have its choice
    // overwritten by B once the outer call went on. The nested call therefore changes nothing and
    // only logs, even if it names the object already selected.
    if (m_InSelection)
    {
        const core::string text = Texts::kReentrantSelectionPrefix + DescribeObject(target) + Texts::kReentrantSelectionSuffix;
        Debug::LogErrorMessageWithContext(System::String::New(text).Get(), this);
        return;
    }
    m_InSelection = true;
    // Selecting the current object again sends no events. This early return has to clear the flag
    // itself, or later selections would all be refused.
    if (VornaEngine::Object::OperatorEquals(target, m_SelectedObject.Get()))
    {
        m_InSelection = false;
        return;
    }
    // The dispatch catches what receivers raise, so the guard is always cleared below.
    EventDispatch::Send<DeselectReceiver>(m_SelectedObject.Get(), data);
    // Assigned between the two sends, so deselect receivers still read the old object from
    // GetSelectedObject and select receivers read the new one.
    m_SelectedObject = target;
    EventDispatch::Send<SelectReceiver>(m_SelectedObject.Get(), data);
    m_InSelection = false;
}

void EventSystem::CastAll(PointerEventRecord* pointer, RaycastResultList* results)
{
    results->Clear();
    RaycasterRegistry::List& raycasters = *RaycasterRegistry::All();
    // This is the registry's own list, not a copy, so the count is read again on each pass in case
    // a cast changes it.
    for (int32_t i = 0; i < raycasters.GetCount(); ++i)
    {
        RaycasterBase* raycaster = raycasters[i].Get();
        if (VornaEngine::Object::OperatorBool(raycaster) && raycaster->IsOperating())
            raycaster->Cast(pointer, results);
    }
    // Into buffers kept between casts, so a cast allocates nothing once warm. The hit order (each
    // result's place in the list) ends every tie, so the order is total and an unstable sort gives
    // the one order there is. Each raycaster's camera and priorities are asked once per cast, not
    // once per comparison. The sort moves pointers to the results (it compares the same results in
    // the same sequence as a sort of the results themselves), and each result moves once after it.
    if (results->GetCount() > 1)
    {
        // Allocated once and never deleted, so no destructor runs on them at program exit. They
        // are shared by all event systems, so two casts must not be sorting at the same time.
        static std::vector<CasterOrder>& s_Orders = *new std::vector<CasterOrder>();
        static std::vector<RaycastResult*>& s_Sorted = *new std::vector<RaycastResult*>();
        static std::vector<RaycastResult>& s_Moved = *new std::vector<RaycastResult>();
        s_Orders.clear();
        auto orderOf = [](RaycasterBase* caster) -> const CasterOrder& {
            // A plain scan finds the caster's order; a miss builds it and keeps it for the
            // remaining comparisons of this sort.
            for (const CasterOrder& order : s_Orders)
                if (order.caster == caster)
                    return order;
            s_Orders.push_back(OrderOfCaster(caster));
            return s_Orders.back();
        };
        s_Sorted.clear();
        // The pointers refer to slots of the list, so the list must not grow or shrink until the
        // results have been moved back.
        for (RaycastResult& result : *results)
            s_Sorted.push_back(&result);
        // The test below 0 turns the three-way result into the strict "comes before" that
        // std::sort needs; equal elements must yield false.
        std::sort(s_Sorted.begin(), s_Sorted.end(),
                  [&](const RaycastResult* a, const RaycastResult* b) { return CompareResults(*a, *b, orderOf) < 0; });
        s_Moved.clear();
        // Moving goes through a second buffer because the slots are both source and destination.
        // If A, B, C sort to C, A, B, writing C straight into the first slot would destroy A
        // before it was read.
        for (RaycastResult* result : s_Sorted)
            s_Moved.push_back(std::move(*result));
        std::move(s_Moved.begin(), s_Moved.end(), results->begin());
        // Drops the moved-from results but keeps the capacity for the next cast.
        s_Moved.clear();
    }
}

int32_t EventSystem::CompareRaycastResults(const RaycastResult& a, const RaycastResult& b)
{
    // One local serves both raycasters because CompareResults copies each order before asking for
    // the next. Nothing is kept between calls, so cameras and priorities are queried each time.
    CasterOrder order;
    return CompareResults(a, b, [&](RaycasterBase* caster) -> const CasterOrder& { return order = OrderOfCaster(caster); });
}

bool EventSystem::IsPointerOverTarget(int32_t pointerKey)
{
    // The answer comes from the active module, so without one it is false for any key, including
    // the -1 sent by IsPointerOverAnyTarget.
    return VornaEngine::Object::OperatorBool(m_ActiveInputModule.Get()) && m_ActiveInputModule->IsPointerOverTarget(pointerKey);
}

void EventSystem::GatherInputModules()
{
    m_InputModules->Clear();
    GetGameObject()->GetComponentsIntoList<InputModuleBase>(m_InputModules.Get());
    // Walks backwards so that RemoveAt shifts only entries already checked: removing index 2 of 4
    // moves the last entry to index 2, and the loop goes on with index 1.
    for (int32_t i = m_InputModules->GetCount() - 1; i >= 0; --i)
    {
        InputModuleBase* module = (*m_InputModules)[i].Get();
        if (!VornaEngine::Object::OperatorBool(module) || !module->IsOperating())
            m_InputModules->RemoveAt(i);
    }
}

void EventSystem::UpkeepInputModules()
{
    // The count is read on each pass because a module enabled or disabled from PreFrameUpdate
    // makes this same list be gathered again.
    for (int32_t i = 0; i < m_InputModules->GetCount(); ++i)
        if (InputModuleBase* module = (*m_InputModules)[i].Get(); VornaEngine::Object::OperatorBool(module))
            module->PreFrameUpdate();
}

void EventSystem::SwitchInputModule(InputModuleBase* module)
{
    // Without this check, choosing the active module again would deactivate and reactivate it.
    if (VornaEngine::Object::OperatorEquals(module, m_ActiveInputModule.Get()))
        return;
    if (VornaEngine::Object::OperatorBool(m_ActiveInputModule.Get()))
        m_ActiveInputModule->OnModuleDeactivated();
    if (VornaEngine::Object::OperatorBool(module))
        module->OnModuleActivated();
    // Set last, so GetActiveInputModule still returns the old module during both callbacks. A null
    // module just leaves none active.
    m_ActiveInputModule = module;
}

void EventSystem::Update()
{
    if (s_ActiveInstance.Get() != this)
        return;
    UpkeepInputModules();
    bool changed = false;
    // The first usable module that wants activation wins, and the search ends there even if it is
    // already active. With modules 0 and 2 both willing and 2 active, control passes to 0.
    for (int32_t i = 0; i < m_InputModules->GetCount(); ++i)
    {
        InputModuleBase* module = (*m_InputModules)[i].Get();
        if (!VornaEngine::Object::OperatorBool(module) || !module->IsUsableHere() || !module->WantsActivation())
            continue;
        if (!VornaEngine::Object::OperatorEquals(module, m_ActiveInputModule.Get()))
        {
            SwitchInputModule(module);
            changed = true;
        }
        break;
    }
    // Fallback when no module is active after the search: the first usable one is taken without
    // asking WantsActivation.
    if (!VornaEngine::Object::OperatorBool(m_ActiveInputModule.Get()))
        for (int32_t i = 0; i < m_InputModules->GetCount(); ++i)
        {
            InputModuleBase* module = (*m_InputModules)[i].Get();
            if (VornaEngine::Object::OperatorBool(module) && module->IsUsableHere())
            {
                SwitchInputModule(module);
                changed = true;
                break;
            }
        }
    // A module that was just switched to does not run in this call; its first RunFrame comes with
    // a later Update that makes no switch.
    if (!changed && VornaEngine::Object::OperatorBool(m_ActiveInputModule.Get()))
        m_ActiveInputModule->RunFrame();
}

void EventSystem::OnEnable()
{
    UIComponentBase::OnEnable();
    if (!VornaEngine::Object::OperatorBool(s_ActiveInstance.Get()))
        s_ActiveInstance = this;
}

void EventSystem::OnDisable()
{
    if (VornaEngine::Object::OperatorBool(m_ActiveInputModule.Get()))
        m_ActiveInputModule->OnModuleDeactivated();
    // Forgotten here so that Update chooses afresh after the system is enabled again.
    m_ActiveInputModule = nullptr;
    // The check keeps a system that is not the active one from clearing another's claim when it is
    // disabled.
    if (s_ActiveInstance.Get() == this)
        s_ActiveInstance = nullptr;
    UIComponentBase::OnDisable();
}

core::string EventSystem::DebugText()
{
    core::string text = "Selected:" + DescribeObject(m_SelectedObject.Get()) + "\n\n\n";
    // The explicit core::string gives both branches of the conditional the same type.
    text += VornaEngine::Object::OperatorBool(m_ActiveInputModule.Get()) ? m_ActiveInputModule->DebugText() : core::string(Texts::kNoInputModule);
    return text;
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(EventSystem, "VornaEngine.UI", "EventSystem", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kEventSystemMenu);
    VORNA_STATIC_FIELD(s_ActiveInstance);
    VORNA_FIELD(m_InputModules);
    VORNA_FIELD(m_ActiveInputModule);
    // Data saved under the older name m_Selected still loads into this field.
    VORNA_FIELD(m_StartSelection).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("m_Selected");
    VORNA_FIELD(m_NavigationEventsEnabled).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_DragStartDistance).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_SelectedObject);
    VORNA_FIELD(m_InSelection);
    VORNA_FIELD(m_SharedEventData);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_ActiveInstance", GetActiveInstance);
    VORNA_NAMED_METHOD("set_ActiveInstance", SetActiveInstance);
    VORNA_NAMED_METHOD("get_SelectedObject", GetSelectedObject);
    VORNA_NAMED_METHOD("get_StartSelection", GetStartSelection);
    VORNA_NAMED_METHOD("set_StartSelection", SetStartSelection);
    VORNA_NAMED_METHOD("get_NavigationEventsEnabled", GetNavigationEventsEnabled);
    VORNA_NAMED_METHOD("set_NavigationEventsEnabled", SetNavigationEventsEnabled);
    VORNA_NAMED_METHOD("get_DragStartDistance", GetDragStartDistance);
    VORNA_NAMED_METHOD("set_DragStartDistance", SetDragStartDistance);
    VORNA_NAMED_METHOD("get_ActiveInputModule", GetActiveInputModule);
    VORNA_NAMED_METHOD("get_IsSelecting", IsSelecting);
    VORNA_NAMED_METHOD("get_lastSelectedGameObject", GetLastSelectedGameObject).Attribute<System::ObsoleteAttribute>(Texts::kLastSelectedObsolete);
    VORNA_METHOD(SelectObject);
    // Scripts see two overloads of SelectObject; this one takes only the target and supplies the
    // shared event data. IsPointerOverTarget is paired in the same way below.
    VORNA_NAMED_METHOD("SelectObject", SelectObjectShared);
    VORNA_METHOD(SharedEventData);
    VORNA_METHOD(CastAll);
    VORNA_METHOD(IsPointerOverTarget);
    VORNA_NAMED_METHOD("IsPointerOverTarget", IsPointerOverAnyTarget);
    VORNA_METHOD(GatherInputModules);
    VORNA_METHOD(UpkeepInputModules);
    VORNA_METHOD(SwitchInputModule);
    VORNA_METHOD(CompareRaycastResults);
    VORNA_METHOD(ToString);
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(Update).Virtual();
VORNA_CLASS_END
