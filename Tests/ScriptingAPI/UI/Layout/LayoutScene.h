// The fixture of the layout components' tests: rects made under a parent with a size, the roots
// of the queued layout tasks, and a layout run of everything queued.
#pragma once

#include <vector>

#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Layout/LayoutRebuildTask.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

class LayoutScene : public UIFrameworkScene
{
protected:
    // What earlier cases' teardowns queued goes first.
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        VornaEngine::Canvas::ForceRebuildAll();
    }
    void TearDown() override
    {
        VornaEngine::Canvas::ForceRebuildAll();
        UIFrameworkScene::TearDown();
    }
    // A rect of the size, anchored and pivoted at its parent's lower left corner.
    Managed::Ref<VornaEngine::RectTransform> NewRect(const char* name, VornaEngine::RectTransform* parent = nullptr, VornaEngine::Vector2 size = {100.0f, 100.0f})
    {
        Managed::Ref<VornaEngine::GameObject> object = MakeObject(name, parent != nullptr ? parent->GetGameObject().Get() : nullptr);
        Managed::Ref<VornaEngine::RectTransform> rect = object->AddComponentOfType<VornaEngine::RectTransform>();
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 0.0f});
        rect->SetPivot({0.0f, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeDelta(size);
        return rect;
    }
    template<class T>
    static Managed::Ref<T> Add(VornaEngine::RectTransform* rect)
    {
        return rect->GetGameObject()->AddComponentOfType<T>();
    }
    static std::vector<VornaEngine::RectTransform*> QueuedRoots()
    {
        std::vector<VornaEngine::RectTransform*> roots;
        VornaEngine::UI::CanvasRebuildRegistry::Queue& queue = VornaEngine::UI::CanvasRebuildRegistry::GetShared().LayoutQueue();
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            if (auto* task = Managed::As<VornaEngine::UI::LayoutRebuildTask>(queue.GetItem(i)))
                roots.push_back(task->GetRoot());
        return roots;
    }
    static void RunQueued() { VornaEngine::Canvas::ForceRebuildAll(); }
    // The child's rectangle measured from its parent's left and top edges: x from the left edge,
    // y from the top edge down to the child's top edge.
    static VornaEngine::Rect PlacedRect(VornaEngine::RectTransform* child)
    {
        auto* parent = Managed::As<VornaEngine::RectTransform>(child->GetParent().Get());
        const VornaEngine::Rect outer = parent->GetRect();
        const VornaEngine::Rect inner = child->GetRect();
        const VornaEngine::Vector3 local = child->GetLocalPosition();
        return VornaEngine::Rect{local.x + inner.x - outer.x, outer.y + outer.height - (local.y + inner.y + inner.height), inner.width, inner.height};
    }
};
