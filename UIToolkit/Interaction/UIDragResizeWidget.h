// UIDragResizeWidget: sits on a handle and resizes a widget by dragging the widget's corner or
// edge that its pivot names. The widget's placement and size are taken at the drag's start and
// every step resizes from that snapshot, so the result depends only on where the pointer is.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

class UIWidget;

class UIDragResizeWidget : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIDragResizeWidget, VornaEngine::GameBehaviour)
public:
    void OnDragStart();
    void OnDrag(VornaEngine::Vector2 delta);
    void OnDragEnd() { dragging = false; }

    Managed::Ref<UIWidget> target;
    // A pivot 0..8 (8: the bottom-right corner).
    int32_t pivot = 8;
    int32_t minWidth = 100;
    int32_t minHeight = 100;
    int32_t maxWidth = 100000;
    int32_t maxHeight = 100000;
    bool updateAnchors = false;

    VornaEngine::Plane plane{};
    VornaEngine::Vector3 startRayPoint{};
    VornaEngine::Vector3 startLocalPosition{};
    int32_t startWidth = 0;
    int32_t startHeight = 0;
    bool dragging = false;

private:
    void RestoreSnapshot();
};
