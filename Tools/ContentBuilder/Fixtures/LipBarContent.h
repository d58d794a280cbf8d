// The start scene's skinned bars: two-bone bars standing on the ramp whose upper bone is the
// ramp lip the ride clip turns, so the player skins them every frame. The lip bar has one blend
// shape ("Widen") that pushes the upper arm's right edge out, so it is skinned on the CPU; the
// GPU bar beside it has none, so the device skins it (the start fixture turns that on).
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"

class Mesh;
class SceneContent;

constexpr const char* kLipBarName = "Lip Bar";
constexpr const char* kGpuBarName = "GPU Bar";
constexpr const char* kLipBarShapeName = "Widen";
constexpr uint32_t kLipBarVertexCount = 8;
// Where the upper bone (the lip) sits from the lower bone (the ramp) at build time.
inline const Vector3f kLipBarJoint(2.5f, 1.5f, 0.0f);
inline const Vector3f kLipBarShapeDelta(0.3f, 0.0f, 0.0f);
// The GPU bar stands this far along x from the lip bar.
constexpr float kGpuBarOffsetX = -0.6f;

// A bar's mesh in the ramp's space, offsetX along x from the lip bar: the lower arm on bone 0,
// the upper arm on bone 1, bind poses for bones at the ramp and at the joint; the lip bar's
// shape at full weight 100 when withShape.
void BuildSkinnedBarMesh(Mesh& mesh, const char* name, float offsetX, bool withShape);
// After the first material and the start world: both bars' meshes as shared assets and root
// objects at the ramp drawing them skinned by the ramp and its lip.
bool AddLipBar(SceneContent& scene);
