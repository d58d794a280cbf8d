#include "Tools/ContentBuilder/Scenes/RidingCourseContent.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "Game/GameNames.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/BuilderRampContent.h"
#include "Tools/ContentBuilder/Fixtures/RideFixtureContent.h"

namespace ridingcoursecontent
{
namespace Course = GameNames::Course;
using VornaEngine::Vector2;

// The pieces collide through their mesh colliders alone; the rail is thin across the run.
constexpr OutlineRampShape kPieceShape = {2.0f, false};
constexpr OutlineRampShape kRailShape = {0.04f, false};
constexpr int kQuarterPipeSteps = 12;
// The quarter pipe's flat deck behind its lip.
constexpr float kQuarterPipeDeck = 1.0f;

PhysicMaterial* MakeSurface(SceneContent& scene, const char* name, float friction)
{
    auto& material = ProduceContentObject<PhysicMaterial>();
    material.SetName(name);
    material.m_DynamicFriction = friction;
    material.m_StaticFriction = friction;
    material.m_Bounciness = 0.0f;
    return scene.AddSharedAsset(material) ? &material : nullptr;
}

// The piece and its children on the layer, every collider of them with the material.
void SetSurface(GameObject& piece, int32_t layer, PhysicMaterial& material)
{
    piece.SetLayer(layer);
    for (size_t i = 0; i < piece.GetComponentCount(); ++i)
        if (Vorna::Component& component = piece.GetComponentAtIndex(i); component.IsDerivedFromClassID(Collider::kClassID))
            static_cast<Collider&>(component).SetMaterial(PPtr<PhysicMaterial>(&material));
    Transform* transform = piece.GetTransform();
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        SetSurface(transform->GetChild(i).GetGameObject(), layer, material);
}

// The quarter pipe's outline around its foot (clockwise): up its back, over its deck and down the
// quarter circle, whose curve faces the run.
std::vector<Vector2> QuarterPipeOutline()
{
    const float r = Course::kQuarterPipeRadius;
    std::vector<Vector2> outline = {{-r - kQuarterPipeDeck, 0.0f}, {-r - kQuarterPipeDeck, r}};
    for (int i = kQuarterPipeSteps; i >= 0; --i)
    {
        const float angle = float(i) / float(kQuarterPipeSteps) * float(M_PI) * 0.5f;
        outline.push_back({-r * std::sin(angle), r - r * std::cos(angle)});
    }
    return outline;
}

bool AddPieces(SceneContent& scene, PhysicMaterial& ground, PhysicMaterial& rail)
{
    GameObject* runOut =
        AddGroundBlock(scene, Course::kRunOut, Vector3f(Course::kLength * 0.5f, -0.5f, 0.0f), Vector3f(Course::kLength, 1.0f, 4.0f));
    GameObject* wall = AddGroundBlock(scene, Course::kEndWall, Vector3f(Course::kLength + 0.5f, 1.5f, 0.0f), Vector3f(1.0f, 3.0f, 4.0f));
    if (runOut == nullptr || wall == nullptr)
        return false;
    SetSurface(*runOut, Course::kGroundLayer, ground);
    SetSurface(*wall, Course::kGroundLayer, ground);

    const Vector2 kicker[] = {{0.0f, 0.0f}, {Course::kKickerLength, Course::kKickerHeight}, {Course::kKickerLength, 0.0f}};
    for (size_t i = 0; i < std::size(Course::kKickers); ++i)
    {
        GameObject* piece = AddOutlineRamp(scene, Course::kKickers[i], Vector3f(Course::kKickerStartX[i], 0.0f, 0.0f), kicker, std::size(kicker), kPieceShape);
        if (piece == nullptr)
            return false;
        SetSurface(*piece, Course::kGroundLayer, ground);
    }
    const std::vector<Vector2> pipe = QuarterPipeOutline();
    GameObject* quarterPipe = AddOutlineRamp(scene, Course::kQuarterPipe, Vector3f(Course::kQuarterPipeFootX, 0.0f, 0.0f), pipe.data(), pipe.size(), kPieceShape);
    // Up one slope, along its top and down the other: the bike rides onto it and off it.
    const Vector2 railOutline[] = {{0.0f, 0.0f},
                                   {Course::kRailSlopeLength, Course::kRailHeight},
                                   {Course::kRailLength - Course::kRailSlopeLength, Course::kRailHeight},
                                   {Course::kRailLength, 0.0f}};
    GameObject* railPiece = AddOutlineRamp(scene, Course::kRail, Vector3f(Course::kRailStartX, 0.0f, 0.0f), railOutline, std::size(railOutline), kRailShape);
    if (quarterPipe == nullptr || railPiece == nullptr)
        return false;
    SetSurface(*quarterPipe, Course::kGroundLayer, ground);
    SetSurface(*railPiece, Course::kRailLayer, rail);
    return true;
}
}

bool AddRidingCourse(SceneContent& scene)
{
    using namespace ridingcoursecontent;
    PhysicMaterial* ground = MakeSurface(scene, Course::kGroundMaterial, Course::kGroundFriction);
    PhysicMaterial* rail = MakeSurface(scene, Course::kRailMaterial, Course::kRailFriction);
    if (ground == nullptr || rail == nullptr)
    {
        ErrorString("The course's physic materials could not be made.");
        return false;
    }
    return AddPieces(scene, *ground, *rail);
}
