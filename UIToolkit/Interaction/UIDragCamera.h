// UIDragCamera: sits on objects with colliders (a background, say) and hands the event camera's
// press, drag and wheel messages to a draggable camera, by default the nearest one above.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

class UIDraggableCamera;

class UIDragCamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIDragCamera, VornaEngine::GameBehaviour)
public:
    void Awake();
    void OnPress(bool pressed);
    void OnDrag(VornaEngine::Vector2 delta);
    void OnScroll(float delta);

    Managed::Ref<UIDraggableCamera> draggableCamera;

private:
    bool CanForward();
};
