/*
 * Gathers mouse and key input into rotation, pan and zoom velocities, moves the pivot and the main
 * camera by them, and lets them decay. Update only samples the input and hands it to Step, which
 * holds the motion logic. The velocities, Dragging and PreviousMouse carry over from one Step to
 * the next, so it must run once per frame. Start records the pose that ResetView restores. The
 * shader functions at the end are static and use none of this state: one builds a name from a
 * material's keywords, the other looks that name up.
 */
#include "Game/Controls/OrbitPanZoomCamera.h"

#include <cctype>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"

namespace orbitcamera
{
namespace Names = GameNames::Orbit;
constexpr int32_t kSpaceSelf = 1;

// Looked up at each call, so a change of main camera is followed; the result is null when there is
// none.
VornaEngine::Transform* MainCameraTransform()
{
    Managed::Ref<VornaEngine::Camera> camera = VornaEngine::Camera::GetMain();
    return VornaEngine::Object::OperatorBool(camera.Get()) ? camera->GetTransform().Get() : nullptr;
}

float Clamp(float v, float limit)
{
    return VornaEngine::Mathf::ClampFloat(v, -limit, limit);
}

VornaEngine::Vector3 Decay(const VornaEngine::Vector3& v, float t)
{
    // With Damping 8 at 60 frames a second t is 0.133, so about 87 percent of the velocity stays.
    // The clamp makes a frame of 0.125 seconds or longer stop the motion instead of reversing it.
    return VornaEngine::Vector3::LerpClamped(v, VornaEngine::Vector3{}, t);
}
}

void OrbitPanZoomCamera::Construct()
{
    OrbitSensitivity = 3.0f;
    // This and PanLimit bound what the mouse adds in one frame, not the accumulated velocity;
    // ZoomLimit bounds the zoom velocity itself.
    OrbitLimit = 50.0f;
    PanSensitivity = 0.1f;
    PanLimit = 2.0f;
    ZoomSensitivity = 30.0f;
    ZoomLimit = 40.0f;
    Damping = 8.0f;
}

void OrbitPanZoomCamera::Start()
{
    if (VornaEngine::Transform* camera = orbitcamera::MainCameraTransform())
    {
        StartPosition = camera->GetPosition();
        StartAngles = camera->GetEulerAngles();
    }
    // Without this the first Step would measure its movement from a position that was not read
    // from the mouse.
    PreviousMouse = VornaEngine::Input::GetMousePosition();
}

void OrbitPanZoomCamera::Update()
{
    VornaEngine::Transform* camera = orbitcamera::MainCameraTransform();
    // Without a main camera the whole step is skipped, so the velocities neither act nor decay.
    if (camera == nullptr)
        return;
    using VornaEngine::Input;
    OrbitFrameInput input{};
    input.mouse = Input::GetMousePosition();
    input.dragDown = Input::GetMouseButtonDown(0);
    input.dragUp = Input::GetMouseButtonUp(0);
    input.panHeld = Input::GetMouseButton(2) || Input::GetMouseButton(1);
    input.left = Input::GetKeyByCode(orbitcamera::Names::kKeyLeft);
    input.right = Input::GetKeyByCode(orbitcamera::Names::kKeyRight);
    input.up = Input::GetKeyByCode(orbitcamera::Names::kKeyUp);
    input.down = Input::GetKeyByCode(orbitcamera::Names::kKeyDown);
    input.reset = Input::GetKeyDownByCode(orbitcamera::Names::kKeyReset);
    input.scroll = Input::GetAxis(System::String::New(orbitcamera::Names::kScrollAxis).Get());
    Step(input, VornaEngine::Time::GetDeltaTime(), *camera);
}

void OrbitPanZoomCamera::Step(const OrbitFrameInput& input, float dt, VornaEngine::Transform& camera)
{
    const VornaEngine::Vector3 movement = VornaEngine::Vector3::Subtract(input.mouse, PreviousMouse);
    if (Dragging)
        Dragging = !input.dragUp;
    else if (input.dragDown)
    {
        // The press alone decides: one inside x 0 to 230 and y 65 to 325 does not become a drag,
        // even if the pointer leaves the rectangle while the button is held.
        const bool inMenu = input.mouse.x >= 0.0f && input.mouse.x < 230.0f && input.mouse.y >= 65.0f && input.mouse.y < 65.0f + 260.0f;
        Dragging = !inMenu;
    }
    // With the default settings a move of 10 adds 30 to the velocity, and a move of 20 is cut from
    // 60 to 50. The pivot turns by the velocity times -dt, so 30 means half a degree in a frame of
    // 1/60 second.
    if (Dragging)
        RotationVelocity.y -= orbitcamera::Clamp(-(movement.x * OrbitSensitivity), OrbitLimit);
    else if (input.panHeld)
        PanVelocity.y += orbitcamera::Clamp(-(movement.y * PanSensitivity), PanLimit);

    // The keys add a fixed amount per frame, not scaled by dt; 15 equals a mouse move of 5 at the
    // default sensitivity.
    if (input.left)
        RotationVelocity.y += 15.0f;
    else if (input.right)
        RotationVelocity.y -= 15.0f;
    if (input.up)
        ZoomVelocity += 1.0f;
    else if (input.down)
        ZoomVelocity -= 1.0f;
    if (input.reset)
        ResetView();

    const float pitch = camera.GetLocalEulerAngles().x;
    if ((pitch >= 60.0f && pitch < 180.0f && RotationVelocity.y > 0.0f) || (pitch > 180.0f && pitch <= 300.0f && RotationVelocity.y < 0.0f))
        RotationVelocity.y = 0.0f;

    // Without a pivot only the turning is dropped; pan and zoom still move the camera.
    if (VornaEngine::Object::OperatorBool(Pivot.Get()))
        Pivot->RotateInSpace(VornaEngine::Vector3::MultiplyByScalar(RotationVelocity, -dt), orbitcamera::kSpaceSelf);
    camera.TranslateSelfSpace(VornaEngine::Vector3::MultiplyByScalar(PanVelocity, dt));

    // The scroll joins the key zoom before the clamp: from rest, a scroll of 2 would give 60 and
    // is held to 40.
    ZoomVelocity = orbitcamera::Clamp(ZoomVelocity + input.scroll * ZoomSensitivity, ZoomLimit);
    VornaEngine::Vector3 position = VornaEngine::Vector3::Add(camera.GetPosition(), VornaEngine::Vector3::MultiplyByScalar(camera.GetForwardAxis(), ZoomVelocity * dt));
    // Only y and z are bounded; x is left free. The position was read after the pan, so these
    // limits hold for the pan as well.
    position.y = VornaEngine::Mathf::ClampFloat(position.y, 0.3f, 1.65f);
    position.z = VornaEngine::Mathf::ClampFloat(position.z, -1.8f, -0.6f);
    camera.SetPosition(position);

    // The decay comes after the movement, so input acts at full strength in its own frame.
    const float t = Damping * dt;
    RotationVelocity = orbitcamera::Decay(RotationVelocity, t);
    PanVelocity = orbitcamera::Decay(PanVelocity, t);
    ZoomVelocity = VornaEngine::Mathf::LerpClamped(ZoomVelocity, 0.0f, t);
    // Stored in every step, dragging or not, so a new drag does not jump by the distance moved
    // since the last one.
    PreviousMouse = input.mouse;
}

void OrbitPanZoomCamera::ResetView()
{
    if (VornaEngine::Transform* camera = orbitcamera::MainCameraTransform())
    {
        // Within Step this runs before the position limits, so a start position outside them is
        // pulled in during the same frame.
        camera->SetPosition(StartPosition);
        camera->SetEulerAngles(StartAngles);
    }
}

core::string OrbitPanZoomCamera::KeywordShaderName(VornaEngine::Material* material)
{
    if (!VornaEngine::Object::OperatorBool(material))
        return core::string();
    Managed::Ref<VornaEngine::Shader> shader = material->GetShader();
    core::string shaderName = VornaEngine::Object::OperatorBool(shader.Get()) ? System::String::ToUTF8(shader->GetName().Get()) : core::string();
    // The cast is needed because tolower is undefined for negative values, which bytes above 127
    // become where char is signed.
    for (char& c : shaderName)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const bool marked = VornaEngine::Object::OperatorBool(shader.Get()) && shaderName.find(orbitcamera::Names::kShaderMarker) != core::string::npos;
    const core::string base = marked ? orbitcamera::Names::kMarkedBase : orbitcamera::Names::kPlainBase;
    core::string name = base;
    Managed::Ref<System::Array> keywords = material->GetShaderKeywords();
    // The table rows form the outer loop, so the suffixes follow the table's order, whatever order
    // the material lists its keywords in. Each match adds its row's suffix, and a null keyword
    // array counts as empty.
    for (const orbitcamera::Names::KeywordRow& row : orbitcamera::Names::kKeywordRows)
        for (int32_t k = 0; keywords && k < keywords->GetLength(); ++k)
        {
            const core::string keyword = System::String::ToUTF8(static_cast<System::String*>(keywords->GetRef(k)));
            for (const char* rowKeyword : row.keywords)
                if (rowKeyword != nullptr && keyword == rowKeyword)
                    name += core::string(orbitcamera::Names::kSuffixSeparator) + row.suffix;
        }
    const size_t first = name.find_first_not_of(' ');
    const size_t last = name.find_last_not_of(' ');
    name = first == core::string::npos ? core::string() : name.substr(first, last - first + 1);
    // If no suffix was added, the name still equals the base and takes the plain prefix. This
    // relies on a base without outer spaces, since the trim comes first.
    return (name == base ? orbitcamera::Names::kPlainPrefix : orbitcamera::Names::kVariantPrefix) + name;
}

Managed::Ref<VornaEngine::Shader> OrbitPanZoomCamera::FindKeywordShader(VornaEngine::Material* material)
{
    // Tested here as well, because KeywordShaderName would return an empty name and Find would
    // then be asked for it.
    if (!VornaEngine::Object::OperatorBool(material))
        return nullptr;
    return VornaEngine::Shader::Find(System::String::New(KeywordShaderName(material)).Get());
}

// Each header attribute opens a group that runs to the next one, so a field's place decides its
// group: Pivot falls under Misc.
VORNA_CLASS_BEGIN(OrbitPanZoomCamera, "", "OrbitPanZoomCamera", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(OrbitSensitivity).Public().Attribute<VornaEngine::HeaderAttribute>("Orbit");
    VORNA_FIELD(OrbitLimit).Public();
    VORNA_FIELD(PanSensitivity).Public().Attribute<VornaEngine::HeaderAttribute>("Panning");
    VORNA_FIELD(PanLimit).Public();
    VORNA_FIELD(ZoomSensitivity).Public().Attribute<VornaEngine::HeaderAttribute>("Zooming");
    VORNA_FIELD(ZoomLimit).Public();
    VORNA_FIELD(Damping).Public().Attribute<VornaEngine::HeaderAttribute>("Misc");
    VORNA_FIELD(Pivot).Public();
    VORNA_FIELD(PreviousMouse);
    VORNA_FIELD(RotationVelocity);
    VORNA_FIELD(PanVelocity);
    VORNA_FIELD(ZoomVelocity);
    VORNA_FIELD(Dragging);
    VORNA_FIELD(StartPosition);
    VORNA_FIELD(StartAngles);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(ResetView);
    VORNA_METHOD(FindKeywordShader);
VORNA_CLASS_END
