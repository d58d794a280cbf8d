// VornaEngine.UI.MaskSearch: the hierarchy searches of masks, rect clippers and maskable
// elements: the stencil depth (active masks above a transform, up to a stop), the canvas that
// bounds that count (the nearest overriding sorting, else the outermost), the rect clipper that
// clips a target, a clipper's chain of clippers, and the notices to the targets below.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/Transform.h"

namespace VornaEngine
{
class Component;
}

namespace VornaEngine::UI
{
class RectMask2D;

class MaskSearch : public System::Object
{
    VORNA_CLASS(MaskSearch, System::Object)
public:
    using ClipperList = System::Collections::Generic::List<Managed::Ref<RectMask2D>>;

    // RefreshStencil / RefreshClipping on every target below the component (its own object left out).
    static void NotifyStencilTargets(Component* component);
    static void NotifyClipTargets(Component* component);
    // The transform of the nearest canvas that overrides sorting, else of the outermost; null without one.
    static Managed::Ref<Transform> FindSortRootCanvas(Transform* transform);
    // The active masks (with an operating graphic) on the ancestors, one per object, up to and
    // including the stop; the transform's own object does not count.
    static int32_t CountStencilDepth(Transform* transform, Transform* stop);
    static bool IsSelfOrAncestor(Transform* ancestor, Transform* node);
    // The nearest active clipper above the target, unless a sorting canvas between them cuts it off.
    static Managed::Ref<RectMask2D> FindClipParent(System::Object* target);
    // The operating clippers from the outermost down to the clipper itself.
    static void CollectClipChain(RectMask2D* clipper, ClipperList* chain);
};
}
