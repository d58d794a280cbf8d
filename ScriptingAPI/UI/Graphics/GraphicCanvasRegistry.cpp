/*
 * Keeps, for each canvas, the set of graphics registered under it, in one registry object that
 * lives for the whole run. Adding creates a canvas's set on first use, and removing drops the
 * entry once its set is empty. GraphicsOf reads the same map without adding to it.
 */
#include "ScriptingAPI/UI/Graphics/GraphicCanvasRegistry.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Events/KeptForTheRun.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"

namespace VornaEngine::UI
{
GraphicCanvasRegistry& GraphicCanvasRegistry::GetShared()
{
    static GraphicCanvasRegistry& s_SharedRegistry = KeptForTheRun(Managed::New<GraphicCanvasRegistry>());
    return s_SharedRegistry;
}

void GraphicCanvasRegistry::AddGraphic(Canvas* canvas, GraphicElement* graphic)
{
    if (!VornaEngine::Object::OperatorBool(canvas))
        return;
    auto& byCanvas = GetShared().m_GraphicsByCanvas;
    auto found = byCanvas.find(canvas);
    if (found != byCanvas.end())
    {
        // Adding a graphic that is already listed leaves one entry, so a single RemoveGraphic is
        // enough to take it out.
        found->second.graphics->AddIfAbsent(graphic);
        return;
    }
    Managed::Ref<GraphicSet> graphics = Managed::New<GraphicSet>();
    graphics->Add(graphic);
    // The entry's reference to the canvas keeps the raw pointer used as the key from being reused
    // by another object while the entry exists.
    byCanvas.emplace(canvas, Entry{canvas, graphics});
}

void GraphicCanvasRegistry::RemoveGraphic(Canvas* canvas, GraphicElement* graphic)
{
    if (!VornaEngine::Object::OperatorBool(canvas))
        return;
    auto& byCanvas = GetShared().m_GraphicsByCanvas;
    auto found = byCanvas.find(canvas);
    if (found == byCanvas.end())
        return;
    found->second.graphics->Remove(graphic);
    if (found->second.graphics->GetCount() == 0)
        byCanvas.erase(found);
}

GraphicCanvasRegistry::GraphicSet& GraphicCanvasRegistry::GraphicsOf(Canvas* canvas)
{
    // One empty set serves each canvas without graphics, so callers must treat the result as
    // read-only: a graphic added to it would appear under all of those canvases.
    static GraphicSet& s_NoGraphics = KeptForTheRun(Managed::New<GraphicSet>());
    auto& byCanvas = GetShared().m_GraphicsByCanvas;
    const auto found = byCanvas.find(canvas);
    return found != byCanvas.end() ? *found->second.graphics : s_NoGraphics;
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(GraphicCanvasRegistry, "VornaEngine.UI", "GraphicCanvasRegistry", GetUIAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_shared", GetShared);
    VORNA_METHOD(AddGraphic);
    VORNA_METHOD(RemoveGraphic);
    VORNA_METHOD(GraphicsOf);
VORNA_CLASS_END
