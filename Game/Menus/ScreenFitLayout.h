// ScreenFitLayout: fits a menu layout to the screen width. The reference collider's width on
// screen at start is the layout's natural width; where 62 % of the screen is narrower, the layout
// shrinks by that ratio, and its panel and marker are placed at 32 % of the screen's width. It fits
// again when the screen width changes.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VornaEngine
{
class Camera;
class Collider;
}

class ScreenFitLayout : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ScreenFitLayout, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();
    void Fit();
    // The bounds' front rectangle on screen, top-left origin.
    VornaEngine::Rect ScreenRectOf(const VornaEngine::Bounds& bounds);

    Managed::Ref<VornaEngine::Collider> referenceCollider;
    Managed::Ref<VornaEngine::Camera> layoutCamera;
    Managed::Ref<VornaEngine::Transform> transformD;
    Managed::Ref<VornaEngine::Transform> transformE;
    Managed::Ref<VornaEngine::Transform> transformF;
    Managed::Ref<VornaEngine::GameObject> objectA;
    Managed::Ref<VornaEngine::GameObject> objectB;
    Managed::Ref<VornaEngine::GameObject> objectC;
    float lastScreenWidth = 0.0f;
    float referenceWidth = 0.0f;
    float targetWidth = 0.0f;
};
