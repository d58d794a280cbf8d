/*
 * Turns a changed rect into pooled work on its layout root and carries out the measuring and
 * placing passes over the hierarchy. RequestLayoutRebuild climbs to the root, and QueueLayoutRoot
 * takes a task from the pool, binds it and offers it to CanvasRebuildRegistry; OnLayoutRebuildDone
 * gives it back. RebuildLayoutNow takes the same steps without the registry. The pool is shared
 * static state, and creating it also subscribes to the rect transform's reapply notice, which
 * leads back into RequestLayoutRebuild.
 */
#include "ScriptingAPI/UI/Layout/LayoutRebuildTask.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/UI/Events/KeptForTheRun.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UIDebugText.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"

namespace VornaEngine::UI
{
namespace
{
void UnbindTask(LayoutRebuildTask* task)
{
    task->Unbind();
}

// As yields null for a parent that is not a RectTransform, and the check in HasActiveChildDriver
// then ends the climb there.
Managed::Ref<RectTransform> ParentRectOf(RectTransform* rect)
{
    return Managed::Ref<RectTransform>(Managed::As<RectTransform>(rect->GetParent().Get()));
}

Managed::Ref<RectTransform> ChildRectOf(RectTransform* rect, int32_t index)
{
    return Managed::Ref<RectTransform>(Managed::As<RectTransform>(rect->GetChild(index).Get()));
}

using SourceCall = void (*)(System::Object*);
using DriverCall = void (*)(System::Object*);

// Bottom-up: the children's sources compute before the rect's own.
void ComputeInputsRecursive(RectTransform* rect, SourceCall ILayoutSizeSource::Calls::*action)
{
    if (!VornaEngine::Object::OperatorBool(rect))
        return;
    ScopedComponents sources;
    CollectImplementers<ILayoutSizeSource>(rect, sources.Get());
    RemoveInactiveComponents(sources.Get());
    // Tested before the descent, so a rect without an active source also hides sources deeper in
    // its subtree from this pass.
    if (sources->GetCount() == 0)
        return;
    // Children go first because a group reads their sizes to build its own totals, as
    // LinearLayoutGroup::ComputeAxisTotals does.
    for (int32_t i = 0; i < rect->GetChildCount(); ++i)
        ComputeInputsRecursive(ChildRectOf(rect, i).Get(), action);
    for (int32_t i = 0; i < sources->GetCount(); ++i)
    {
        // The member pointer picks the horizontal or vertical entry of the source's call table, so
        // one walk serves both axes.
        Component* source = (*sources)[i].Get();
        (InterfaceBinding<ILayoutSizeSource>::Of(source).*action)(source);
    }
}

// Top-down: the rect's drivers, self drivers first, then the children.
void ApplyLayoutRecursive(RectTransform* rect, DriverCall ILayoutDriver::Calls::*action)
{
    if (!VornaEngine::Object::OperatorBool(rect))
        return;
    ScopedComponents drivers;
    CollectImplementers<ILayoutDriver>(rect, drivers.Get());
    RemoveInactiveComponents(drivers.Get());
    if (drivers->GetCount() == 0)
        return;
    // Two sweeps over one list: for a group followed by a self driver, the first sweep calls the
    // self driver and the second the group. A driver that reads the rect's own size, as
    // LinearLayoutGroup does, then sees what the self drivers made of it.
    for (const bool selfDrivers : {true, false})
        for (int32_t i = 0; i < drivers->GetCount(); ++i)
        {
            Component* driver = (*drivers)[i].Get();
            if ((InterfaceBinding<ILayoutSelfDriver>::Find(driver) != nullptr) == selfDrivers)
                (InterfaceBinding<ILayoutDriver>::Of(driver).*action)(driver);
        }
    // Children come last because this rect's drivers set the sizes that the children's own drivers
    // start from.
    for (int32_t i = 0; i < rect->GetChildCount(); ++i)
        ApplyLayoutRecursive(ChildRectOf(rect, i).Get(), action);
}
}

void LayoutRebuildTask::RunRebuildStage(RebuildStage stage)
{
    if (stage != RebuildStage::LayoutPass)
        return;
    ComputeInputsRecursive(m_Root.Get(), &ILayoutSizeSource::Calls::computeHorizontalInputs);
    ApplyLayoutRecursive(m_Root.Get(), &ILayoutDriver::Calls::applyHorizontalLayout);
    // The horizontal pair must be finished here: a source whose height depends on its width, such
    // as wrapped text, needs the width just applied.
    ComputeInputsRecursive(m_Root.Get(), &ILayoutSizeSource::Calls::computeVerticalInputs);
    ApplyLayoutRecursive(m_Root.Get(), &ILayoutDriver::Calls::applyVerticalLayout);
}

void LayoutRebuildTask::OnLayoutRebuildDone()
{
    // The pool may hand this task out again after the call, so nothing may use it for the old root
    // from here on.
    TaskPool().GiveBack(this);
}

Managed::Ref<System::String> LayoutRebuildTask::ToString()
{
    return System::String::New(Texts::kLayoutTaskPrefix + TextFormOf(m_Root.Get()));
}

// The hash is copied so that GetHashCode and Equals need not touch the root and stay constant
// while the task is bound, even if the root is destroyed meanwhile. A null root gives hash 0.
void LayoutRebuildTask::BindRoot(RectTransform* root)
{
    m_Root = root;
    m_RootHash = root != nullptr ? root->GetHashCode() : 0;
}

// Dropping the reference keeps a task that rests in the pool from holding on to its last rect.
void LayoutRebuildTask::Unbind()
{
    m_Root = nullptr;
    m_RootHash = 0;
}

ObjectPoolStack<LayoutRebuildTask>& LayoutRebuildTask::TaskPool()
{
    // The initializer runs on the first call only, so the handler is added once however many tasks
    // are taken. Until then reapply notices do not reach this class.
    static ObjectPoolStack<LayoutRebuildTask>& s_TaskPool = [] () -> ObjectPoolStack<LayoutRebuildTask>& {
        ObjectPoolStack<LayoutRebuildTask>& pool = KeptForTheRun(ObjectPoolStack<LayoutRebuildTask>::Make(nullptr, &UnbindTask));
        // The handler is looked up by managed name and argument count, so HandleDrivenReapply must
        // stay registered below under that name with one parameter. It is static, hence the null
        // target.
        Managed::Ref<System::MulticastDelegate> handler =
            System::MulticastDelegate::Create(RectTransform::ReapplyDrivenPropertiesHandler::StaticClass(), nullptr,
                                              *StaticClass().FindMethod("HandleDrivenReapply", 1, Managed::kSearchStaticOnly));
        RectTransform::AddReapplyDrivenProperties(static_cast<RectTransform::ReapplyDrivenPropertiesHandler*>(handler.Get()));
        return pool;
    }();
    return s_TaskPool;
}

void LayoutRebuildTask::RequestLayoutRebuild(RectTransform* rect)
{
    if (!VornaEngine::Object::OperatorBool(rect))
        return;
    ScopedComponents scratch;
    // For a label in a row in a column in a plain panel, where row and column have active child
    // drivers, the candidate moves from label to row to column and stops because the panel has
    // none. Ancestors above such a gap are not looked at.
    Managed::Ref<RectTransform> candidate(rect);
    for (Managed::Ref<RectTransform> parent = ParentRectOf(rect); HasActiveChildDriver(parent.Get(), scratch.Get());
         parent = ParentRectOf(parent.Get()))
        candidate = parent;
    // A candidate that moved is known to have an active child driver. One that is still the rect
    // itself needs a driver of its own, or the placing passes would stop at once and nothing is
    // queued.
    if (candidate.Get() != rect || HasActiveDriver(rect, scratch.Get()))
        QueueLayoutRoot(candidate.Get());
}

void LayoutRebuildTask::QueueLayoutRoot(RectTransform* root)
{
    if (!VornaEngine::Object::OperatorBool(root))
        return;
    ObjectPoolStack<LayoutRebuildTask>& pool = TaskPool();
    Managed::Ref<LayoutRebuildTask> task = pool.Take();
    // Binding comes before the offer because the registry tells tasks apart by the hash taken from
    // the root.
    task->BindRoot(root);
    if (!CanvasRebuildRegistry::TryQueueLayoutRebuild(task.Get()))
        pool.GiveBack(task.Get());
}

// A null or destroyed root needs no test here, since each pass returns at its own check. A task
// already queued for the same root stays queued.
void LayoutRebuildTask::RebuildLayoutNow(RectTransform* root)
{
    ObjectPoolStack<LayoutRebuildTask>& pool = TaskPool();
    Managed::Ref<LayoutRebuildTask> task = pool.Take();
    task->BindRoot(root);
    task->RunRebuildStage(RebuildStage::LayoutPass);
    pool.GiveBack(task.Get());
}

void LayoutRebuildTask::HandleDrivenReapply(RectTransform* driven)
{
    RequestLayoutRebuild(driven);
}

// The caller lends the scratch list so that one list serves the whole climb; what is left in it is
// of no use afterwards.
bool LayoutRebuildTask::HasActiveChildDriver(RectTransform* rect, ComponentList* scratch)
{
    if (!VornaEngine::Object::OperatorBool(rect))
        return false;
    CollectImplementers<ILayoutChildDriver>(rect, scratch);
    RemoveInactiveComponents(scratch);
    return scratch->GetCount() > 0;
}

// Asks for ILayoutDriver rather than ILayoutChildDriver, so a self driver is enough.
bool LayoutRebuildTask::HasActiveDriver(RectTransform* rect, ComponentList* scratch)
{
    if (!VornaEngine::Object::OperatorBool(rect))
        return false;
    CollectImplementers<ILayoutDriver>(rect, scratch);
    RemoveInactiveComponents(scratch);
    return scratch->GetCount() > 0;
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(LayoutRebuildTask, "VornaEngine.UI", "LayoutRebuildTask", GetUIAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_UI_IMPLEMENTS(ICanvasRebuildTarget);
    VORNA_FIELD(m_Root);
    VORNA_FIELD(m_RootHash);
    VORNA_METHOD(RunRebuildStage);
    VORNA_NAMED_METHOD("get_elementTransform", GetElementTransform);
    VORNA_METHOD(OnLayoutRebuildDone);
    VORNA_METHOD(OnGraphicRebuildDone);
    VORNA_METHOD(IsElementDestroyed);
    VORNA_METHOD(ToString);
    VORNA_METHOD(BindRoot);
    VORNA_METHOD(Unbind);
    VORNA_METHOD(RequestLayoutRebuild);
    VORNA_METHOD(QueueLayoutRoot);
    VORNA_METHOD(RebuildLayoutNow);
    VORNA_METHOD(HandleDrivenReapply);
    VORNA_METHOD(HasActiveChildDriver);
    VORNA_METHOD(HasActiveDriver);
VORNA_CLASS_END
