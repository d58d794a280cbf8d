#include "Tools/ContentBuilder/Scenes/RidingCourseContent.h"

#include <cmath>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Scene/StaticBatchRoot.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/SceneryResourceContent.h"
#include "Tools/ContentBuilder/Assets/ThemeSceneryContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/BuilderRampContent.h"
#include "Tools/ContentBuilder/Fixtures/RideFixtureContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"

namespace ridingcoursecontent
{
namespace Course = GameNames::Course;
using ridingcourses::Layout;
using ridingcourses::Piece;
using ridingcourses::PieceKind;
using VornaEngine::Vector2;
using Outline = std::vector<Vector2>;

// The quarter pipe and the rails collide through their mesh colliders alone, the rail thin across
// the run. The bike's body is a sliding box, which catches on a mesh's seams on a long surface and
// on a slope's foot at speed: the other pieces collide through their rows of segment boxes
// instead, their mesh colliders switched off. Those stand on a footing below the ground, deep
// enough that the boxes of its sides and bottom stay under the run-out (at a piece's thin ends a
// box along its bottom would stand above its riding face), and their riding face starts and ends
// a little below the ground, where the bike cannot catch on a box's corner.
// The quarter pipe's curve is shaded smooth; its lip and sides stay hard edges.
constexpr OutlineRampShape kQuarterPipeShape = {2.0f, false, 35.0f};
constexpr OutlineRampShape kRailShape = {0.04f, false};
constexpr OutlineRampShape kBoxesShape = {2.0f, true};
constexpr float kFooting = 0.6f;
constexpr float kFootSink = 0.05f;
// A kicker's flat lip is as long as a segment box is thick: the box along its back stays under it.
constexpr float kKickerLip = 0.5f;
constexpr int32_t kCurveSteps = 12;
// The quarter pipe's flat deck behind its lip; a rail's end slopes.
constexpr float kQuarterPipeDeck = 1.0f;
constexpr float kRailSlopeLength = 1.5f;
// A gap is a deck the bike rolls off (its take-off, reached up a ramp as a drop's deck is) and,
// across the gap, a landing deck a step lower that runs down a long slope to the ground: off a
// kicker the bike would reach the landing too slow to ride on.
constexpr float kTakeOffDeck = 4.0f;
constexpr float kLandingStep = 0.3f;
constexpr float kLandingTop = 3.0f;
constexpr float kLandingPerHeight = 5.0f;
// The stairs' steps: at most this rise, each this deep; a bowl's flat decks either side of its dip,
// how far above the ground the dip's bottom stays, and its ramps, long enough that a fast bike
// does not fly from the first over the dip into its far side.
constexpr float kStepRise = 0.2f;
constexpr float kStepRun = 0.5f;
constexpr float kBowlDeck = 2.0f;
constexpr float kBowlBottom = 0.3f;
constexpr float kBowlRampPerHeight = 8.0f;
// How far a launch ramp's wedge starts back under the one before it, and how much narrower each
// wedge is than the one before: their sides would otherwise lie in one plane where they overlap
// and fight over its pixels, a flicker of both wedges' stripes.
constexpr float kLaunchOverlap = 0.5f;
constexpr float kLaunchNarrowing = 0.004f;

const char* KindName(PieceKind kind)
{
    switch (kind)
    {
        case PieceKind::kKicker: return Course::kKickerName;
        case PieceKind::kQuarterPipe: return Course::kQuarterPipeName;
        case PieceKind::kRail: return Course::kRailName;
        case PieceKind::kGap: return Course::kGapName;
        case PieceKind::kDrop: return Course::kDropName;
        case PieceKind::kStairs: return Course::kStairsName;
        case PieceKind::kBowl: return Course::kBowlName;
        case PieceKind::kLaunch: return Course::kLaunchName;
    }
    return "";
}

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

// The outlines below run around the piece's foot clockwise: along the run and up its riding
// face, then back along the ground.
Outline QuarterPipeOutline(float radius)
{
    Outline outline = {{-radius - kQuarterPipeDeck, 0.0f}, {-radius - kQuarterPipeDeck, radius}};
    for (int32_t i = kCurveSteps; i >= 0; --i)
    {
        const float angle = float(i) / float(kCurveSteps) * float(M_PI) * 0.5f;
        outline.push_back({-radius * std::sin(angle), radius - radius * std::cos(angle)});
    }
    return outline;
}

// The riding face from the ground and back to it, on its footing.
Outline OnFooting(Outline face)
{
    face.front().y = face.back().y = -kFootSink;
    face.insert(face.begin(), {face.front().x, -kFooting});
    face.push_back({face.back().x, -kFooting});
    return face;
}

// Up a ramp (its length per height) to a deck of the given length; the caller goes on from the
// deck's end.
Outline RampToDeck(float height, float deck, float rampPerHeight = ridingcourses::kRampPerHeight)
{
    const float ramp = rampPerHeight * height;
    return {{0.0f, 0.0f}, {ramp, height}, {ramp + deck, height}};
}

Outline StairsOutline(float deck, float height)
{
    Outline outline = RampToDeck(height, deck);
    const float top = outline.back().x;
    const int32_t steps = int32_t(std::ceil(height / kStepRise));
    const float rise = height / float(steps);
    for (int32_t k = 1; k < steps; ++k)
    {
        outline.push_back({top + float(k - 1) * kStepRun, height - float(k) * rise});
        outline.push_back({top + float(k) * kStepRun, height - float(k) * rise});
    }
    outline.push_back({top + float(steps - 1) * kStepRun, 0.0f});
    return OnFooting(outline);
}

// Up onto a deck, down into a round dip and up out of it, over a second deck and down a ramp.
Outline BowlOutline(float width, float height)
{
    Outline outline = RampToDeck(height, kBowlDeck, kBowlRampPerHeight);
    const float start = outline.back().x;
    for (int32_t i = 1; i < kCurveSteps; ++i)
    {
        const float t = float(i) / float(kCurveSteps);
        outline.push_back({start + t * width, kBowlBottom + (height - kBowlBottom) * 0.5f * (1.0f + std::cos(2.0f * float(M_PI) * t))});
    }
    outline.push_back({start + width, height});
    outline.push_back({start + width + kBowlDeck, height});
    outline.push_back({start + width + kBowlDeck + kBowlRampPerHeight * height, 0.0f});
    return OnFooting(outline);
}

// A drop's outline: up a ramp, along its deck and straight down.
Outline DropOutline(float height, float deck)
{
    Outline outline = RampToDeck(height, deck);
    outline.push_back({outline.back().x, 0.0f});
    return OnFooting(outline);
}

Outline LandingOutline(float height)
{
    return OnFooting({{0.0f, 0.0f}, {0.0f, height}, {kLandingTop, height}, {kLandingTop + kLandingPerHeight * height, 0.0f}});
}

// One object of a piece: its name's end, where it starts past the piece's start and its outline.
struct Part
{
    std::string suffix;
    float offset;
    Outline outline;
    bool boxes = false;
    float narrowing = 0.0f;
};

// A launch ramp: a round face from the ground up to its height with no lip, so the bike leaves it
// at the face's full steepness (an arc tangent to the ground, its end twice as steep as the
// slope from its foot to its top). The face is a row of straight wedges, each starting a little
// back under the one before: within one outline a steeper segment's box would meet the bike's
// sliding box with its start face at the joint and stop it dead. Each wedge's end (the last's
// back) runs down square to its face, so the box along it stays under the face.
std::vector<Part> LaunchParts(float length, float height)
{
    const float angle = 2.0f * std::atan2(height, length);
    const float radius = length / std::sin(angle);
    auto arc = [&](int32_t i) {
        const float a = float(i) / float(ridingcourses::kLaunchWedges) * angle;
        return Vector2 {radius * std::sin(a), radius - radius * std::cos(a)};
    };
    std::vector<Part> parts;
    for (int32_t i = 0; i < ridingcourses::kLaunchWedges; ++i)
    {
        const bool last = i + 1 == ridingcourses::kLaunchWedges;
        const Vector2 from = arc(i), to = arc(i + 1);
        const Vector2 along = (to - from) / (to - from).GetMagnitude();
        const Vector2 start = i == 0 ? Vector2 {0.0f, -kFootSink} : from - along * kLaunchOverlap;
        const float bottom = last ? -kFootSink : -kFooting;
        const float end = to.x + (to.y - bottom) * along.y / along.x - start.x;
        Outline outline = {{0.0f, -kFooting}, {0.0f, start.y}, {to.x - start.x, to.y}, {end, bottom}};
        if (last)
            outline.push_back({end, -kFooting});
        parts.push_back({i == 0 ? std::string() : Course::kWedgeSuffix + std::to_string(i + 1), start.x, outline, true, float(i) * kLaunchNarrowing});
    }
    return parts;
}

std::vector<Part> PartsOf(const Piece& piece)
{
    const float l = piece.length;
    const float h = piece.height;
    switch (piece.kind)
    {
        case PieceKind::kKicker: return {{"", 0.0f, OnFooting({{0.0f, 0.0f}, {l, h}, {l + kKickerLip, h}, {l + kKickerLip, 0.0f}}), true}};
        case PieceKind::kQuarterPipe: return {{"", 0.0f, QuarterPipeOutline(h)}};
        case PieceKind::kRail: return {{"", 0.0f, {{0.0f, 0.0f}, {kRailSlopeLength, h}, {l - kRailSlopeLength, h}, {l, 0.0f}}}};
        case PieceKind::kGap:
        {
            const float takeOff = ridingcourses::kRampPerHeight * h + kTakeOffDeck;
            return {{"", 0.0f, DropOutline(h, kTakeOffDeck), true}, {Course::kLandingSuffix, takeOff + l, LandingOutline(h - kLandingStep), true}};
        }
        case PieceKind::kDrop: return {{"", 0.0f, DropOutline(h, l), true}};
        case PieceKind::kLaunch: return LaunchParts(l, h);
        case PieceKind::kStairs: return {{"", 0.0f, StairsOutline(l, h), true}};
        case PieceKind::kBowl: return {{"", 0.0f, BowlOutline(l, h), true}};
    }
    return {};
}

// The theme's pair on the piece: its back and sides, then its face toward the chase camera.
void DressPiece(GameObject& piece, Material& sides, Material& face)
{
    if (auto* renderer = piece.QueryComponent<MeshRenderer>())
    {
        renderer->SetMaterialCount(2);
        renderer->SetMaterial(0, sides.GetInstanceID());
        renderer->SetMaterial(1, face.GetInstanceID());
    }
}

bool AddPieces(SceneContent& scene, const Layout& layout, PhysicMaterial& ground, PhysicMaterial& rail)
{
    GameObject* runOut =
        AddGroundBlock(scene, Course::kRunOut, Vector3f(layout.length * 0.5f, -0.5f, 0.0f), Vector3f(layout.length, 1.0f, 4.0f));
    GameObject* wall = AddGroundBlock(scene, Course::kEndWall, Vector3f(layout.length + 0.5f, 1.5f, 0.0f), Vector3f(1.0f, 3.0f, 4.0f));
    auto* sides = static_cast<Material*>(FindSceneryResource(GameNames::Scenery::kThemeJumpSidePaths[layout.theme - 1]));
    auto* face = static_cast<Material*>(FindSceneryResource(GameNames::Scenery::kThemeJumpFacePaths[layout.theme - 1]));
    if (runOut == nullptr || wall == nullptr || sides == nullptr || face == nullptr)
        return false;
    SetSurface(*runOut, Course::kGroundLayer, ground);
    SetSurface(*wall, Course::kGroundLayer, ground);
    // The pieces never move: their root merges their meshes when the scene starts.
    GameObject& root = scene.CreateGameObject(Course::kPiecesRoot, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptOf<StaticBatchRoot>(scene.GetBuild(), root) == nullptr)
        return false;
    for (int32_t i = 0; i < layout.pieceCount; ++i)
    {
        const Piece& piece = layout.pieces[i];
        const bool isRail = piece.kind == PieceKind::kRail;
        const std::string name = RidingPieceName(layout, i);
        for (const Part& part : PartsOf(piece))
        {
            const std::string partName = name + part.suffix;
            OutlineRampShape shape = isRail ? kRailShape : part.boxes ? kBoxesShape : kQuarterPipeShape;
            shape.thickness -= part.narrowing;
            GameObject* object = AddOutlineRamp(scene, partName.c_str(), Vector3f(piece.x + part.offset, 0.0f, 0.0f), part.outline.data(),
                                                part.outline.size(), shape, &root);
            if (object == nullptr)
                return false;
            if (part.boxes)
                object->QueryComponent<MeshCollider>()->SetEnabled(false);
            SetSurface(*object, isRail ? Course::kRailLayer : Course::kGroundLayer, isRail ? rail : ground);
            DressPiece(*object, *sides, *face);
        }
    }
    return scene.AddHierarchy(root);
}
}

const ridingcourses::Layout* RidingCourseOf(const SceneContent& scene)
{
    const ridingcourses::Layout* layout = ridingcourses::FindLayout(scene.GetName().c_str());
    if (layout == nullptr)
        ErrorString(FormatString("The scene '%s' has no course.", scene.GetName().c_str()).c_str());
    return layout;
}

std::string RidingPieceName(const ridingcourses::Layout& layout, int32_t index)
{
    int32_t number = 0;
    for (int32_t i = 0; i <= index; ++i)
        number += layout.pieces[i].kind == layout.pieces[index].kind ? 1 : 0;
    return ridingcoursecontent::KindName(layout.pieces[index].kind) + std::to_string(number);
}

bool AddRidingCourse(SceneContent& scene)
{
    using namespace ridingcoursecontent;
    const Layout* layout = RidingCourseOf(scene);
    if (layout == nullptr || !AddThemeResources(scene.GetBuild()))
        return false;
    PhysicMaterial* ground = MakeSurface(scene, Course::kGroundMaterial, Course::kGroundFriction);
    PhysicMaterial* rail = MakeSurface(scene, Course::kRailMaterial, Course::kRailFriction);
    if (ground == nullptr || rail == nullptr)
    {
        ErrorString("The course's physic materials could not be made.");
        return false;
    }
    return AddPieces(scene, *layout, *ground, *rail);
}
