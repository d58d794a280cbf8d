// VornaEngine.UI.LayoutRebuildTask: nothing is laid out when something changes; the change is
// turned into a request for the highest rect whose layout depends on it (the layout root, found
// by climbing through ancestors with an active child driver), and the request becomes a pooled
// task queued with the rebuild registry, which runs every task once at its layout stage. Two
// tasks for one root are equal (they hash as the root), so the registry keeps one; the second
// goes straight back to the pool. A task's run is four passes over the root's subtree: size
// sources bottom-up horizontally, drivers top-down horizontally (self drivers first), then the
// same vertically; a rect without an active source or driver ends its pass.
#pragma once

#include <cstdint>

#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Graphics/ComponentLists.h"
#include "ScriptingAPI/UI/Graphics/ObjectPoolStack.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
class LayoutRebuildTask : public System::Object
{
    VORNA_CLASS(LayoutRebuildTask, System::Object)
public:
    // Only LayoutPass does anything: the four passes.
    void RunRebuildStage(RebuildStage stage);
    Managed::Ref<Transform> GetElementTransform() { return Managed::Ref<Transform>(m_Root.Get()); }
    // Back to the pool.
    void OnLayoutRebuildDone();
    void OnGraphicRebuildDone() {}
    bool IsElementDestroyed() { return !VornaEngine::Object::OperatorBool(m_Root.Get()); }
    int32_t GetHashCode() const override { return m_RootHash; }
    bool Equals(const System::Object* other) const override { return other != nullptr && other->GetHashCode() == m_RootHash; }
    Managed::Ref<System::String> ToString();

    void BindRoot(RectTransform* root);
    void Unbind();
    RectTransform* GetRoot() const { return m_Root.Get(); }

    // The entry of every layout change: queues the layout root above the rect.
    static void RequestLayoutRebuild(RectTransform* rect);
    static void QueueLayoutRoot(RectTransform* root);
    // The four passes at once, outside the registry.
    static void RebuildLayoutNow(RectTransform* root);
    // The handler of the engine's notice that a driven rect's properties must be applied again.
    static void HandleDrivenReapply(RectTransform* driven);
    static bool HasActiveChildDriver(RectTransform* rect, ComponentList* scratch);
    static bool HasActiveDriver(RectTransform* rect, ComponentList* scratch);
    static ObjectPoolStack<LayoutRebuildTask>& TaskPool();

    Managed::Ref<RectTransform> m_Root;
    int32_t m_RootHash = 0;
};
}
