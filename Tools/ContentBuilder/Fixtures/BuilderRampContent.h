// The start scene's builder ramp: a ProceduralMeshBuilder whose outline (a slope up to a flat
// deck) is built at build time into its render mesh, its mesh collider's smooth twin and its
// row of layer-13 segment boxes, all stored with the scene; and a ball above the deck's front
// half (where only the mesh collider reaches) whose RampBall script prints its resting height.
#pragma once

#include <cstddef>

#include "Runtime/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector2.h"

class GameObject;
class SceneContent;

constexpr const char* kBuilderRampName = "Builder Ramp";
constexpr const char* kRampBallName = "Ramp Ball";
inline const Vector3f kBuilderRampPosition(-40.0f, 0.0f, 0.0f);
// The deck's height above the ramp's origin and the ball's radius.
constexpr float kBuilderRampDeckHeight = 2.0f;
constexpr float kRampBallRadius = 0.5f;
// How an outline ramp is built: the builder's start and end thickness across the run, whether its
// row of segment boxes joins the mesh collider, and the angle (degrees) within which the render
// mesh's normals are smoothed afterwards (0 keeps the builder's own).
struct OutlineRampShape
{
    float thickness = 2.0f;
    bool segmentBoxes = true;
    float smoothingAngle = 0.0f;
};

bool AddBuilderRamp(SceneContent& scene);
// A ProceduralMeshBuilder at the position whose outline (along the run and up, clockwise) is built
// the same way into meshes named "<name> Render" and "<name> Collider"; added to the level (under
// a parent, it is placed with the parent's hierarchy), or null after a logged error.
GameObject* AddOutlineRamp(SceneContent& scene, const char* name, const Vector3f& position, const VornaEngine::Vector2* outline, size_t count,
                           const OutlineRampShape& shape = {}, GameObject* parent = nullptr);
