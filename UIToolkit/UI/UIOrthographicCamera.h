// UIOrthographicCamera: keeps its camera orthographic with half the viewport's pixel height (times
// the object's world scale) as size, so one unit under a unit-scaled object is one screen pixel.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Camera.h"

class UIOrthographicCamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIOrthographicCamera, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();

    Managed::Ref<VornaEngine::Camera> camera;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
};

// UIViewportCamera: draws only into the screen rectangle that two marker objects span as a source
// camera sees them, with an orthographic size in proportion to the rectangle's height; an
// inactive top-left marker switches the camera off.
class UIViewportCamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIViewportCamera, VornaEngine::GameBehaviour)
public:
    void Start();
    void LateUpdate();

    Managed::Ref<VornaEngine::Camera> sourceCamera;
    Managed::Ref<VornaEngine::Transform> topLeft;
    Managed::Ref<VornaEngine::Transform> bottomRight;
    float fullSize = 1.0f;
    Managed::Ref<VornaEngine::Camera> cachedCamera;
};
