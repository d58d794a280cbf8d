/*
 * Answers the hierarchy questions behind stencil masks and rectangle clippers: how deep a mask is
 * nested, which clippers apply to an object, and which elements to refresh after a change.
 * FindSortRootCanvas supplies the transform at which CountStencilDepth stops, while FindClipParent
 * and CollectClipChain share one test for canvases that break clipping. Nothing is stored between
 * calls; the searches fill pooled lists that go back when their scope ends.
 */
#include "ScriptingAPI/UI/Graphics/MaskSearch.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Graphics/ComponentLists.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"
#include "ScriptingAPI/UI/Graphics/Mask.h"
#include "ScriptingAPI/UI/Graphics/RectMask2D.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
namespace
{
using CanvasList = System::Collections::Generic::List<Managed::Ref<Canvas>>;

// Calls the interface's refresh on every implementer below the component, its own object left out.
template<class I, class Call>
void NotifyTargetsBelow(Component* component, Call call)
{
    // Every component is fetched and then filtered, as the interface is known only through its
    // binding: Find returns null for a class that does not implement it.
    ScopedComponents components;
    Managed::Ref<GameObject> own = component->GetGameObject();
    own->GetComponentsInChildrenIntoList<Component>(false, components.Get());
    for (int32_t i = 0; i < components->GetCount(); ++i)
    {
        Component* target = (*components)[i].Get();
        if (target == nullptr || VornaEngine::Object::OperatorEquals(target->GetGameObject().Get(), own.Get()))
            continue;
        if (const typename I::Calls* calls = InterfaceBinding<I>::Find(target))
            call(*calls, target);
    }
}

// Whether a canvas that overrides sorting, not on the clipper's object or above it, lies among the canvases.
bool CutOffBySortingCanvas(CanvasList& canvases, Transform* clipper)
{
    // Example: a clipper's child holds a canvas that overrides sorting, and the target lies under
    // that child. The canvas is neither on the clipper's object nor above it, so the target is cut
    // off. The same canvas on the clipper's own object would not count.
    for (int32_t i = canvases.GetCount() - 1; i >= 0; --i)
    {
        Canvas* canvas = canvases[i].Get();
        if (!MaskSearch::IsSelfOrAncestor(canvas->GetTransform().Get(), clipper) && canvas->GetOverrideSorting())
            return true;
    }
    return false;
}
}

void MaskSearch::NotifyStencilTargets(Component* component)
{
    NotifyTargetsBelow<IStencilTarget>(component, [](const IStencilTarget::Calls& calls, Component* target) { calls.refreshStencil(target); });
}

void MaskSearch::NotifyClipTargets(Component* component)
{
    NotifyTargetsBelow<IClipTarget>(component, [](const IClipTarget::Calls& calls, Component* target) { calls.refreshClipping(target); });
}

// Picks the first canvas in the list that overrides sorting, or the last one if none does. The
// result is null without canvases, and CountStencilDepth then walks up to the top of the
// hierarchy.
Managed::Ref<Transform> MaskSearch::FindSortRootCanvas(Transform* transform)
{
    ScopedList<Managed::Ref<Canvas>> canvases;
    transform->GetGameObject()->GetComponentsIntoListSearch<Canvas>(false, canvases.Get());
    Canvas* root = nullptr;
    for (int32_t i = 0; i < canvases->GetCount(); ++i)
    {
        root = (*canvases)[i].Get();
        if (root->GetOverrideSorting())
            break;
    }
    return root != nullptr ? root->GetTransform() : nullptr;
}

int32_t MaskSearch::CountStencilDepth(Transform* transform, Transform* stop)
{
    // The walk below starts at the parent, so it would pass by a stop equal to the transform
    // itself and count masks above it.
    if (VornaEngine::Object::OperatorEquals(transform, stop))
        return 0;
    ScopedList<Managed::Ref<Mask>> masks;
    int32_t depth = 0;
    for (Managed::Ref<Transform> t = transform->GetParent(); t != nullptr; t = t->GetParent())
    {
        t->GetComponentsIntoList<Mask>(masks.Get());
        for (int32_t i = 0; i < masks->GetCount(); ++i)
        {
            Mask* mask = (*masks)[i].Get();
            // The graphic is read without a null test because IsMaskingActive has already answered
            // for it. It must be operating too, or the level adds no depth.
            if (mask != nullptr && mask->IsMaskingActive() && mask->GetMaskGraphic()->IsOperating())
            {
                ++depth;
                // One object adds at most one level, however many masks it has. Example: for a
                // mask under a panel under another active mask, the panel adds 0 and the outer
                // mask 1, so the depth is 1 and AdjustMaterial uses bit 2.
                break;
            }
        }
        // Tested after counting, so a mask on the stop object itself is included.
        if (VornaEngine::Object::OperatorEquals(t.Get(), stop))
            break;
    }
    return depth;
}

// The possible ancestor comes first; swapping the arguments reverses the question. A null on
// either side gives false.
bool MaskSearch::IsSelfOrAncestor(Transform* ancestor, Transform* node)
{
    if (!VornaEngine::Object::OperatorBool(ancestor) || !VornaEngine::Object::OperatorBool(node))
        return false;
    if (VornaEngine::Object::OperatorEquals(ancestor, node))
        return true;
    for (Managed::Ref<Transform> parent = node->GetParent(); VornaEngine::Object::OperatorBool(parent.Get()); parent = parent->GetParent())
        if (VornaEngine::Object::OperatorEquals(parent.Get(), ancestor))
            return true;
    return false;
}

Managed::Ref<RectMask2D> MaskSearch::FindClipParent(System::Object* target)
{
    // Raises NullReferenceException for a null target and InvalidCastException for one whose class
    // lacks the interface.
    const IClipTarget::Calls& calls = InterfaceBinding<IClipTarget>::Of(target);
    ScopedList<Managed::Ref<RectMask2D>> clippers;
    ScopedList<Managed::Ref<Canvas>> canvases;
    Managed::Ref<RectTransform> rect = calls.targetRect(target);
    Managed::Ref<GameObject> own = calls.targetObject(target);
    rect->GetGameObject()->GetComponentsIntoListSearch<RectMask2D>(false, clippers.Get());
    for (int32_t i = 0; i < clippers->GetCount(); ++i)
    {
        RectMask2D* clipper = (*clippers)[i].Get();
        if (VornaEngine::Object::OperatorEquals(clipper->GetGameObject().Get(), own.Get()) || !clipper->GetIsActiveAndEnabled())
            continue;
        rect->GetGameObject()->GetComponentsIntoListSearch<Canvas>(false, canvases.Get());
        // The first clipper that qualifies settles the answer: if it is cut off the result is
        // null, and no later clipper is tried. The canvases are therefore fetched at most once,
        // and not at all when no clipper qualifies.
        if (CutOffBySortingCanvas(*canvases, clipper->GetTransform().Get()))
            return nullptr;
        return Managed::Ref<RectMask2D>(clipper);
    }
    return nullptr;
}

void MaskSearch::CollectClipChain(RectMask2D* clipper, ClipperList* chain)
{
    // Cleared before the early return, so the caller never keeps entries of an earlier chain.
    chain->Clear();
    ScopedList<Managed::Ref<Canvas>> canvases;
    ScopedList<Managed::Ref<RectMask2D>> clippers;
    Managed::Ref<GameObject> object = clipper->GetGameObject();
    object->GetComponentsIntoListSearch<RectMask2D>(false, clippers.Get());
    if (clippers->GetCount() == 0)
        return;
    object->GetComponentsIntoListSearch<Canvas>(false, canvases.Get());
    // Runs backwards, so the chain holds the found clippers in reverse order. The given clipper
    // goes through the same tests as the others and can be missing from the result.
    for (int32_t i = clippers->GetCount() - 1; i >= 0; --i)
    {
        RectMask2D* candidate = (*clippers)[i].Get();
        // Unlike in FindClipParent, a cut-off clipper is only skipped, because a canvas that
        // separates one clipper from the object may lie on or above another.
        if (!candidate->IsOperating() || CutOffBySortingCanvas(*canvases, candidate->GetTransform().Get()))
            continue;
        chain->Add(Managed::Ref<RectMask2D>(candidate));
    }
}
}

using namespace VornaEngine::UI;

// Abstract and sealed together are how .NET metadata marks a static class.
VORNA_CLASS_BEGIN(MaskSearch, "VornaEngine.UI", "MaskSearch", GetUIAssembly, Managed::kClassPublic | Managed::kClassAbstract | Managed::kClassSealed)
    VORNA_METHOD(NotifyStencilTargets);
    VORNA_METHOD(NotifyClipTargets);
    VORNA_METHOD(FindSortRootCanvas);
    VORNA_METHOD(CountStencilDepth);
    VORNA_METHOD(IsSelfOrAncestor);
    VORNA_METHOD(FindClipParent);
    VORNA_METHOD(CollectClipChain);
VORNA_CLASS_END
