// VornaEngine.UI.CanvasRebuildRegistry: collects the elements whose layout or graphics must be
// recomputed and runs all of that once a frame, at the canvases' will-render event: the layout
// stages over the layout queue (parents before children), the clippers' pass, then the render
// stages over the graphic queue. ICanvasRebuildTarget is what every queued element implements;
// RebuildStage the stage it is asked to do.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/UI/Graphics/IndexedUniqueList.h"

namespace VornaEngine
{
class Transform;
}

namespace VornaEngine::UI
{
enum class RebuildStage : int32_t
{
    BeforeLayout = 0,
    LayoutPass = 1,
    AfterLayout = 2,
    BeforeRender = 3,
    LateBeforeRender = 4,
};

// RunRebuildStage (stage), get_elementTransform, OnLayoutRebuildDone, OnGraphicRebuildDone,
// IsElementDestroyed: a queued element's work for one stage, its transform (for the depth sort
// and as the context of logged exceptions), the notices that it left either queue, and whether
// its native object is gone.
class ICanvasRebuildTarget : public System::Object
{
    VORNA_CLASS(ICanvasRebuildTarget, System::Object)
public:
    struct Calls
    {
        void (*runRebuildStage)(System::Object* self, RebuildStage stage);
        Managed::Ref<Transform> (*elementTransform)(System::Object* self);
        void (*onLayoutRebuildDone)(System::Object* self);
        void (*onGraphicRebuildDone)(System::Object* self);
        bool (*isElementDestroyed)(System::Object* self);
    };
    template<class C>
    static constexpr Calls kCallsOf = {
        [](System::Object* self, RebuildStage stage) { static_cast<C*>(self)->RunRebuildStage(stage); },
        [](System::Object* self) -> Managed::Ref<Transform> { return static_cast<C*>(self)->GetElementTransform(); },
        [](System::Object* self) { static_cast<C*>(self)->OnLayoutRebuildDone(); },
        [](System::Object* self) { static_cast<C*>(self)->OnGraphicRebuildDone(); },
        [](System::Object* self) { return static_cast<C*>(self)->IsElementDestroyed(); },
    };
    static const Calls kMetadataCalls;
    // A target that does not implement the interface raises InvalidCastException.
    static const Calls& Of(System::Object* target);
};

class CanvasRebuildRegistry : public System::Object
{
    VORNA_CLASS(CanvasRebuildRegistry, System::Object)
public:
    using Queue = IndexedUniqueList<System::Object>;

    // Made on first use, hooked to the canvases' will-render event from then on.
    static CanvasRebuildRegistry& GetShared();
    static void QueueLayoutRebuild(System::Object* target) { GetShared().AddToLayoutQueue(target); }
    static bool TryQueueLayoutRebuild(System::Object* target) { return GetShared().AddToLayoutQueue(target); }
    static bool QueueGraphicRebuild(System::Object* target) { return GetShared().AddToGraphicQueue(target); }
    static void DequeueTarget(System::Object* target);
    static bool IsLayoutPassRunning() { return GetShared().m_LayoutPassRunning; }
    static bool IsGraphicPassRunning() { return GetShared().m_GraphicPassRunning; }

    // Requests during the layout stages are served in the stages not yet run.
    bool AddToLayoutQueue(System::Object* target);
    // Refused with an error while the render stages run.
    bool AddToGraphicQueue(System::Object* target);
    // Refused with an error while the queue's own pass runs; else the target hears that it left
    // (also when it was not queued). A null target raises NullReferenceException.
    void RemoveFromLayoutQueue(System::Object* target);
    void RemoveFromGraphicQueue(System::Object* target);
    // The will-render handler: the whole frame's layout, clipping and rendering work.
    void RunRebuildPasses();
    Queue& LayoutQueue() { return *m_LayoutQueue; }
    Queue& GraphicQueue() { return *m_GraphicQueue; }

    // False for null and for an engine object that is gone; any other target is usable.
    static bool IsUsableTarget(System::Object* target);
    // Parents above the transform (0 for a root and for none).
    static int32_t CountAncestors(Transform* transform);
    static int32_t CompareByHierarchyDepth(System::Object* a, System::Object* b);

    bool m_LayoutPassRunning = false;
    bool m_GraphicPassRunning = false;
    Managed::Ref<Queue> m_LayoutQueue;
    Managed::Ref<Queue> m_GraphicQueue;

    // Makes both queues and adds RunRebuildPasses to the will-render event.
    void Construct();

private:
    void DropDeadTargets();
    void RunStages(Queue& queue, RebuildStage first, RebuildStage last);
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::RebuildStage)
