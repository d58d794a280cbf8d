// The toolkit fixture's drag and drop, built at start on a panel of its own beside the fixture's UI
// (left of it, outside a 320-pixel-high screen's view): two undrawn drop containers with
// colliders, box A holding a grid of three draggable items (ToolkitFixtureDragItem) and box B
// empty, and the drag root the items hang under while carried. It starts after the fixture's
// script, whose UI root on the UI layer it joins.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace BmxSamples
{
class ToolkitFixtureDragDrop : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ToolkitFixtureDragDrop, VornaEngine::GameBehaviour)
public:
    // The boxes in virtual pixels around the root panel's centre (x0, y0, x1, y1).
    static constexpr VornaEngine::Vector4 kBoxAArea{-500.0f, 40.0f, -340.0f, 200.0f};
    static constexpr VornaEngine::Vector4 kBoxBArea{-500.0f, -200.0f, -340.0f, -40.0f};
    // The grid's items: their count, cell and size; the first sits 40 pixels left of box A's centre.
    static constexpr int32_t kItems = 3;
    static constexpr float kItemCell = 40.0f;
    static constexpr int32_t kItemSize = 36;

    void Start();
};
}
