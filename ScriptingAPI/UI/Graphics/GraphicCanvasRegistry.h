// VornaEngine.UI.GraphicCanvasRegistry: the graphics drawn under each canvas, which the graphic
// raycaster tests against. A canvas key never maps to an empty set: it goes with its last graphic.
#pragma once

#include <unordered_map>

#include "ScriptingAPI/UI/Graphics/IndexedUniqueList.h"

namespace VornaEngine
{
class Canvas;
}

namespace VornaEngine::UI
{
class GraphicElement;

class GraphicCanvasRegistry : public System::Object
{
    VORNA_CLASS(GraphicCanvasRegistry, System::Object)
public:
    using GraphicSet = IndexedUniqueList<GraphicElement>;

    static GraphicCanvasRegistry& GetShared();
    // A null canvas (a destroyed one counts) does nothing.
    static void AddGraphic(Canvas* canvas, GraphicElement* graphic);
    static void RemoveGraphic(Canvas* canvas, GraphicElement* graphic);
    // The canvas's set, or the shared empty one.
    static GraphicSet& GraphicsOf(Canvas* canvas);
    int32_t GetCanvasCount() const { return int32_t(m_GraphicsByCanvas.size()); }

private:
    struct Entry
    {
        Managed::Ref<Canvas> canvas;
        Managed::Ref<GraphicSet> graphics;
    };
    // By the canvas's identity; the entry holds the canvas.
    std::unordered_map<const Canvas*, Entry> m_GraphicsByCanvas;
};
}
