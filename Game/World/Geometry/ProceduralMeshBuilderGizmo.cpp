// The builder's editing marker: a wire sphere where the pointer's ray through the drawing camera
// starts, coloured by the edit mode. Gizmos draw nothing in the player, so this only matters to
// editing tools.
#include "Game/World/Geometry/ProceduralMeshBuilder.h"

#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Gizmos.h"
#include "ScriptingAPI/Math/Ray.h"

namespace ProceduralMeshBuilderGizmo
{
constexpr int32_t kAddPointMode = 6;
constexpr int32_t kMovePointMode = 3;
constexpr int32_t kRemovePointMode = 1;
// An orthographic marker is this fraction of the view's half height; a perspective one is fixed.
constexpr float kOrthographicRadiusDivisor = 25.0f;
constexpr float kPerspectiveRadius = 0.01f;
}

void ProceduralMeshBuilder::DrawEditGizmo()
{
    using namespace ProceduralMeshBuilderGizmo;
    VornaEngine::Color colour;
    switch (EditMode)
    {
    case kAddPointMode:
        colour = VornaEngine::Color::GetYellow();
        break;
    case kMovePointMode:
        colour = VornaEngine::Color::GetBlue();
        break;
    case kRemovePointMode:
        colour = VornaEngine::Color::GetRed();
        break;
    default:
        return;
    }
    // Outside a camera's drawing there is no view to aim through, so there is nothing to mark.
    Managed::Ref<VornaEngine::Camera> camera = VornaEngine::Camera::GetCurrent();
    if (!VornaEngine::Object::OperatorBool(camera.Get()))
        return;
    VornaEngine::Gizmos::SetColor(colour);
    VornaEngine::Vector3 pointer = VornaEngine::Input::GetMousePosition();
    pointer.y = static_cast<float>(camera->GetPixelHeight()) - pointer.y;
    const VornaEngine::Ray ray = camera->ScreenPointToRay(pointer);
    const float radius = camera->GetOrthographic() ? camera->GetOrthographicSize() / kOrthographicRadiusDivisor : kPerspectiveRadius;
    VornaEngine::Gizmos::DrawWireSphere(ray.origin, radius);
}
