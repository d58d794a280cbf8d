// OrbitPanZoomCamera: the viewer's camera control. A mouse drag (begun outside the menu
// rectangle) or the arrow keys turn the pivot, the middle or right button pans the main camera
// up and down, the scroll axis and the up/down keys zoom it along its view; every velocity decays
// with Damping and the camera stays inside a fixed box. "r" puts the view back. It also carries
// the class-wide lookup that picks a shader variant from a material's keywords.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Material;
class Shader;
class Transform;
}

// One frame of what the camera reads of the input.
struct OrbitFrameInput
{
    VornaEngine::Vector3 mouse;
    bool dragDown;  // button 0 pressed this frame
    bool dragUp;    // button 0 released this frame
    bool panHeld;   // button 1 or 2 held
    bool left, right, up, down;
    bool reset;     // "r" pressed this frame
    float scroll;
};

class OrbitPanZoomCamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(OrbitPanZoomCamera, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();
    // One frame over that input and frame time, moving the pivot and the camera.
    void Step(const OrbitFrameInput& input, float dt, VornaEngine::Transform& camera);
    void ResetView();
    static Managed::Ref<VornaEngine::Shader> FindKeywordShader(VornaEngine::Material* material);
    // The shader name the lookup asks for.
    static core::string KeywordShaderName(VornaEngine::Material* material);

    // --- Settings, in declaration order ---
    float OrbitSensitivity;
    float OrbitLimit;
    float PanSensitivity;
    float PanLimit;
    float ZoomSensitivity;
    float ZoomLimit;
    float Damping;
    Managed::Ref<VornaEngine::Transform> Pivot;
    // --- State ---
    VornaEngine::Vector3 PreviousMouse;
    VornaEngine::Vector3 RotationVelocity;
    VornaEngine::Vector3 PanVelocity;
    float ZoomVelocity;
    bool Dragging;
    VornaEngine::Vector3 StartPosition;
    VornaEngine::Vector3 StartAngles;
};
