// The sticks' visual variants. DualPartTouchControl moves its target in its parent's space and
// shows its parts through toolkit springs (whose hide does nothing, so only the visibility state
// changes); SinglePartTouchControl does the same with world positions and switches the renderers
// under its base object and the target's own renderer; ScreenRegionTouchControl works in viewport
// fractions for GUI elements: its target is a GUI element whose (scaled) screen rectangle is the
// hit area when it has no collider.
#pragma once

#include "Game/Controls/TouchControl.h"

namespace System
{
class Array;
}
namespace VornaEngine
{
class GUIElement;
class Renderer;
}
class SpringPosition;

class DualPartTouchControl : public TouchControl
{
    VORNA_CLASS(DualPartTouchControl, TouchControl)
public:
    bool Validate() override;
    void OnValidated() override;
    void FollowTouch(TouchInputRecord& touch) override;
    void MoveVisual(VornaEngine::GameObject& object, float x, float y, float z) override;

    VornaEngine::Vector3 ViewportPosition;
    VornaEngine::Vector3 ScreenPosition;
    Managed::Ref<SpringPosition> ExtraPart;
};

class SinglePartTouchControl : public TouchControl
{
    VORNA_CLASS(SinglePartTouchControl, TouchControl)
public:
    bool Validate() override;
    void OnValidated() override;
    void FollowTouch(TouchInputRecord& touch) override;
    void SetVisible(bool show, bool force) override;
    void MoveVisual(VornaEngine::GameObject& object, float x, float y, float z) override;

    Managed::Ref<System::Array> Parts;
    Managed::Ref<VornaEngine::Renderer> ExtraPart;
};

class ScreenRegionTouchControl : public TouchControl
{
    VORNA_CLASS(ScreenRegionTouchControl, TouchControl)
public:
    void Construct();
    bool Validate() override;
    bool HitTest(TouchInputRecord& touch) override;
    void FollowTouch(TouchInputRecord& touch) override;
    void SetVisible(bool show, bool force) override;
    void ComputeOffset() override;

    VornaEngine::Vector2 HitScale;
    Managed::Ref<System::Array> Parts;
    Managed::Ref<VornaEngine::GUIElement> ExtraPart;
};
