/*
 * Elements wait in two queues of unique entries until the will-render event calls
 * RunRebuildPasses, which prunes both queues, runs the layout pass, the clippers' pass and the
 * graphic pass, and empties each queue at the end of its own pass. Calls on an element go through
 * the function table that ICanvasRebuildTarget::Of picks for it. Two running flags guard the
 * queues, which the passes walk by index: a removal is refused while the queue's own pass runs,
 * and so is an addition to the graphic queue. The end of the file describes the types to the
 * managed runtime.
 */
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Events/KeptForTheRun.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UIDebugText.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/ClipperRegistryTable.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"

namespace VornaEngine::UI
{
// The number in each call is the method's position in the ICanvasRebuildTarget registration at the
// end of the file, from 0 for RunRebuildStage to 4 for IsElementDestroyed. The entries also follow
// the field order of Calls, so a method inserted in one place has to be inserted in all three.
const ICanvasRebuildTarget::Calls ICanvasRebuildTarget::kMetadataCalls = {
    [](System::Object* self, RebuildStage stage) { CallThroughMetadata<void>(StaticClass(), 0, self, stage); },
    [](System::Object* self) { return CallThroughMetadata<Managed::Ref<Transform>>(StaticClass(), 1, self); },
    [](System::Object* self) { CallThroughMetadata<void>(StaticClass(), 2, self); },
    [](System::Object* self) { CallThroughMetadata<void>(StaticClass(), 3, self); },
    [](System::Object* self) { return CallThroughMetadata<bool>(StaticClass(), 4, self); },
};

const ICanvasRebuildTarget::Calls& ICanvasRebuildTarget::Of(System::Object* target)
{
    return InterfaceBinding<ICanvasRebuildTarget>::Of(target);
}

namespace
{
void LogRefusal(const char* format, System::Object* target)
{
    Debug::LogErrorMessage(System::String::New(FormatString(format, TextFormOf(target).c_str())).Get());
}

// The element's transform for a logged exception; none when even that fails.
Managed::Ref<Transform> ContextOf(System::Object* target)
{
    // RunStages calls this from inside its own catch block, where a second managed exception would
    // escape and end the whole run. The failure therefore becomes an absent context.
    try
    {
        return ICanvasRebuildTarget::Of(target).elementTransform(target);
    }
    catch (const Managed::ManagedException&)
    {
        return nullptr;
    }
}

// Both running flags end false on every way out of a run, so that an exception escaping a
// done-callback or the clippers' pass refuses nothing afterwards.
class RunningFlagsReset
{
public:
    explicit RunningFlagsReset(CanvasRebuildRegistry& registry) : m_Registry(registry) {}
    ~RunningFlagsReset()
    {
        // The two flags are never up together, so clearing both is right whichever pass was
        // interrupted, and changes nothing after a normal run.
        m_Registry.m_LayoutPassRunning = false;
        m_Registry.m_GraphicPassRunning = false;
    }
    // A copy would lower the flags when it was destroyed, possibly in the middle of a pass.
    RunningFlagsReset(const RunningFlagsReset&) = delete;
    RunningFlagsReset& operator=(const RunningFlagsReset&) = delete;

private:
    CanvasRebuildRegistry& m_Registry;
};
}

void CanvasRebuildRegistry::Construct()
{
    // Both queues exist before the handler is added, because RunRebuildPasses dereferences them
    // without a check.
    m_LayoutQueue = Managed::New<Queue>();
    m_GraphicQueue = Managed::New<Queue>();
    Managed::Ref<System::MulticastDelegate> handler = System::MulticastDelegate::Create(
        Canvas::WillRenderCanvasesHandler::StaticClass(), this, *StaticClass().FindMethod("RunRebuildPasses", 0, Managed::kSearchInstanceOnly));
    Canvas::AddWillRenderCanvases(static_cast<Canvas::WillRenderCanvasesHandler*>(handler.Get()));
}

CanvasRebuildRegistry& CanvasRebuildRegistry::GetShared()
{
    static CanvasRebuildRegistry& s_SharedRegistry = KeptForTheRun(Managed::New<CanvasRebuildRegistry>());
    return s_SharedRegistry;
}

void CanvasRebuildRegistry::DequeueTarget(System::Object* target)
{
    // Each removal tests only its own flag. During the layout pass the first is refused and
    // logged, while the second still takes the target out of the graphic queue.
    CanvasRebuildRegistry& registry = GetShared();
    registry.RemoveFromLayoutQueue(target);
    registry.RemoveFromGraphicQueue(target);
}

bool CanvasRebuildRegistry::AddToLayoutQueue(System::Object* target)
{
    // There is no running check, since RunStages picks up late entries. An element queued during
    // LayoutPass gets LayoutPass and AfterLayout but not BeforeLayout, and it is not placed by
    // depth because the sort is already over.
    return m_LayoutQueue->AddIfAbsent(target);
}

bool CanvasRebuildRegistry::AddToGraphicQueue(System::Object* target)
{
    // Only the graphic pass refuses. An element added during the layout stages or the clippers'
    // pass is served later in the same run.
    if (m_GraphicPassRunning)
    {
        LogRefusal(Texts::kGraphicRebuildInsideLoop, target);
        return false;
    }
    return m_GraphicQueue->AddIfAbsent(target);
}

void CanvasRebuildRegistry::RemoveFromLayoutQueue(System::Object* target)
{
    // A removal could move entries under the index loops of the pass, so the element stays queued
    // until the pass clears the queue.
    if (m_LayoutPassRunning)
    {
        LogRefusal(Texts::kRemovalInsideLoop, target);
        return;
    }
    // The notice comes before the removal, so a target that does not implement the interface
    // raises while the queue is still unchanged.
    ICanvasRebuildTarget::Of(target).onLayoutRebuildDone(target);
    m_LayoutQueue->Remove(target);
}

void CanvasRebuildRegistry::RemoveFromGraphicQueue(System::Object* target)
{
    if (m_GraphicPassRunning)
    {
        LogRefusal(Texts::kRemovalInsideLoop, target);
        return;
    }
    ICanvasRebuildTarget::Of(target).onGraphicRebuildDone(target);
    m_GraphicQueue->Remove(target);
}

bool CanvasRebuildRegistry::IsUsableTarget(System::Object* target)
{
    if (target == nullptr)
        return false;
    // Only engine objects can be gone while their managed object lives on, and the cast below is
    // valid only for them, so the class is tested first.
    if (target->GetClass().HasParent(VornaEngine::Object::StaticClass()))
        return VornaEngine::Object::OperatorBool(static_cast<VornaEngine::Object*>(target));
    return true;
}

int32_t CanvasRebuildRegistry::CountAncestors(Transform* transform)
{
    if (!VornaEngine::Object::OperatorBool(transform))
        return 0;
    // For a chain root, panel, button, the button counts panel and root and gives 2, the panel
    // gives 1 and the root 0.
    int32_t count = 0;
    for (Managed::Ref<Transform> parent = transform->GetParent(); VornaEngine::Object::OperatorBool(parent.Get()); parent = parent->GetParent())
        ++count;
    return count;
}

int32_t CanvasRebuildRegistry::CompareByHierarchyDepth(System::Object* a, System::Object* b)
{
    // Negative when a is nearer the root: depths 1 and 3 give -2, so a goes first. Neither count
    // is negative, so the subtraction cannot overflow.
    return CountAncestors(ICanvasRebuildTarget::Of(a).elementTransform(a).Get()) - CountAncestors(ICanvasRebuildTarget::Of(b).elementTransform(b).Get());
}

void CanvasRebuildRegistry::DropDeadTargets()
{
    // Each queue is walked from its end, so that a removal does not disturb the indices still to
    // be visited.
    for (Queue* queue : {m_LayoutQueue.Get(), m_GraphicQueue.Get()})
        for (int32_t i = queue->GetCount() - 1; i >= 0; --i)
        {
            // The reference keeps the target alive past RemoveIndex, since it is still to be
            // notified after the queue has let go of it.
            Managed::Ref<System::Object> target = queue->GetItem(i);
            // Null entries have to go here: the depth sort and the done loops of the run use each
            // entry without a null check.
            if (target == nullptr)
            {
                queue->RemoveIndex(i);
                continue;
            }
            const ICanvasRebuildTarget::Calls& calls = ICanvasRebuildTarget::Of(target.Get());
            if (!calls.isElementDestroyed(target.Get()))
                continue;
            queue->RemoveIndex(i);
            if (queue == m_LayoutQueue.Get())
                calls.onLayoutRebuildDone(target.Get());
            else
                calls.onGraphicRebuildDone(target.Get());
        }
}

void CanvasRebuildRegistry::RunStages(Queue& queue, RebuildStage first, RebuildStage last)
{
    // The stage is the outer loop, so the queue is walked to its end for one stage before the next
    // begins. The bounds are inclusive and rely on consecutive enum values: BeforeLayout to
    // AfterLayout runs 0, 1, 2.
    for (int32_t stage = int32_t(first); stage <= int32_t(last); ++stage)
        // The count is read at every step: elements queued during a stage are visited too.
        for (int32_t j = 0; j < queue.GetCount(); ++j)
        {
            System::Object* target = queue.GetItem(j);
            if (!IsUsableTarget(target))
                continue;
            // The try covers one element in one stage. A managed exception is logged, the other
            // elements go on, and the failing one is still asked for the next stage.
            try
            {
                ICanvasRebuildTarget::Of(target).runRebuildStage(target, RebuildStage(stage));
            }
            catch (const Managed::ManagedException& e)
            {
                Managed::Ref<System::Exception> exception(e.GetObject());
                Managed::Ref<Transform> context = ContextOf(queue.GetItem(j));
                Debug::LogExceptionObjectWithContext(exception.Get(), context.Get());
            }
        }
}

void CanvasRebuildRegistry::RunRebuildPasses()
{
    RunningFlagsReset reset(*this);
    DropDeadTargets();
    // Raised before the sort, because the sort already walks the queue and calls into the elements
    // for their transforms.
    m_LayoutPassRunning = true;
    // The sort wants a "comes before" answer, so only a negative difference counts. Equal depths
    // give false both ways, as a strict ordering requires.
    m_LayoutQueue->Sort([](System::Object* a, System::Object* b) { return CompareByHierarchyDepth(a, b) < 0; });
    RunStages(*m_LayoutQueue, RebuildStage::BeforeLayout, RebuildStage::AfterLayout);
    // The flag is still up here, so a callback that tries to remove its element from this queue is
    // refused and the loop's indices hold.
    for (int32_t i = 0; i < m_LayoutQueue->GetCount(); ++i)
    {
        System::Object* target = m_LayoutQueue->GetItem(i);
        ICanvasRebuildTarget::Of(target).onLayoutRebuildDone(target);
    }
    m_LayoutQueue->Clear();
    m_LayoutPassRunning = false;

    // Neither flag is up during clipping, so clippers may queue graphic work for the pass below.
    // Layout work queued here waits for the next run.
    ClipperRegistryTable::GetShared().CullAll();

    m_GraphicPassRunning = true;
    // The graphic queue is not sorted; its elements are visited in queue order.
    RunStages(*m_GraphicQueue, RebuildStage::BeforeRender, RebuildStage::LateBeforeRender);
    for (int32_t i = 0; i < m_GraphicQueue->GetCount(); ++i)
    {
        System::Object* target = m_GraphicQueue->GetItem(i);
        ICanvasRebuildTarget::Of(target).onGraphicRebuildDone(target);
    }
    m_GraphicQueue->Clear();
    m_GraphicPassRunning = false;
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(RebuildStage, "VornaEngine.UI", "RebuildStage", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ICanvasRebuildTarget, "VornaEngine.UI", "ICanvasRebuildTarget", GetUIAssembly, kInterfaceClassFlags)
    c.AbstractMethod<void(RebuildStage)>("RunRebuildStage");
    c.AbstractMethod<Managed::Ref<VornaEngine::Transform>()>("get_elementTransform");
    c.AbstractMethod<void()>("OnLayoutRebuildDone");
    c.AbstractMethod<void()>("OnGraphicRebuildDone");
    c.AbstractMethod<bool()>("IsElementDestroyed");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(CanvasRebuildRegistry, "VornaEngine.UI", "CanvasRebuildRegistry", GetUIAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_FIELD(m_LayoutPassRunning);
    VORNA_FIELD(m_GraphicPassRunning);
    VORNA_FIELD(m_LayoutQueue);
    VORNA_FIELD(m_GraphicQueue);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_shared", GetShared);
    VORNA_METHOD(QueueLayoutRebuild);
    VORNA_METHOD(TryQueueLayoutRebuild);
    VORNA_METHOD(QueueGraphicRebuild);
    VORNA_METHOD(DequeueTarget);
    VORNA_METHOD(IsLayoutPassRunning);
    VORNA_METHOD(IsGraphicPassRunning);
    VORNA_METHOD(AddToLayoutQueue);
    VORNA_METHOD(AddToGraphicQueue);
    VORNA_METHOD(RemoveFromLayoutQueue);
    VORNA_METHOD(RemoveFromGraphicQueue);
    // Construct finds this method by its name and zero parameters, so the registration and the
    // string there must change together.
    VORNA_METHOD(RunRebuildPasses);
    VORNA_METHOD(IsUsableTarget);
    VORNA_METHOD(CountAncestors);
    VORNA_METHOD(CompareByHierarchyDepth);
VORNA_CLASS_END
