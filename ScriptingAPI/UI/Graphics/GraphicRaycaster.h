// VornaEngine.UI.GraphicRaycaster: the raycaster of one canvas (on the canvas's object). It finds
// the canvas's graphics under a pointer, deepest first: drawn, hit-testable, containing the point
// and accepted by their filters; it can drop graphics that face away and let 3D or 2D colliders in
// front of a non-overlay canvas block the hits.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Events/RaycasterBase.h"

namespace VornaEngine
{
class Canvas;
}

namespace VornaEngine::UI
{
class GraphicElement;

enum class BlockingMode : int32_t
{
    NoBlocking = 0,
    Blocking2D = 1,
    Blocking3D = 2,
    BlockingAll = 3,
};

class GraphicRaycaster : public RaycasterBase
{
    VORNA_CLASS(GraphicRaycaster, RaycasterBase)
public:
    using GraphicList = System::Collections::Generic::List<Managed::Ref<GraphicElement>>;
    void Construct();

    bool GetSkipBackFacing() const { return m_SkipBackFacing; }
    void SetSkipBackFacing(bool value) { m_SkipBackFacing = value; }
    BlockingMode GetBlockingMode() const { return m_BlockingMode; }
    void SetBlockingMode(BlockingMode value) { m_BlockingMode = value; }
    Canvas* GetOwnCanvas();

    void Cast(PointerEventRecord* pointer, RaycastResultList* results) override;
    // Null for an overlay canvas and for a camera canvas without a camera; else the canvas's
    // camera, or the main camera.
    Managed::Ref<Camera> ViewCamera() override;
    // The canvas's sorting order and render order for an overlay canvas; the lowest otherwise.
    int32_t SortOrderPriority() override;
    int32_t RenderOrderPriority() override;

    // Appends the canvas's graphics under the point, deepest first.
    static void CollectCanvasHits(Canvas* canvas, Camera* camera, Vector2 point, GraphicList* output);
    // Larger draw depth first.
    static int32_t CompareDepthDescending(GraphicElement* a, GraphicElement* b);

    bool m_SkipBackFacing = true;
    BlockingMode m_BlockingMode = BlockingMode::NoBlocking;
    LayerMask m_BlockingLayers{-1};
    Managed::Ref<Canvas> m_CanvasCache;
    Managed::Ref<GraphicList> m_GraphicHits;

private:
    float BlockingDistance(Camera* camera, const Ray& ray);
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::BlockingMode)
