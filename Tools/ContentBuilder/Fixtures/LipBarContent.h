// The start scene's skinned bar: a two-bone bar standing on the ramp whose upper bone is the
// ramp lip the ride clip turns, so the player skins it every frame, with one blend shape
// ("Widen") that pushes the upper arm's right edge out.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"

class Mesh;
class SceneContent;

constexpr const char* kLipBarName = "Lip Bar";
constexpr const char* kLipBarShapeName = "Widen";
constexpr uint32_t kLipBarVertexCount = 8;
// Where the upper bone (the lip) sits from the lower bone (the ramp) at build time.
inline const Vector3f kLipBarJoint(2.5f, 1.5f, 0.0f);
inline const Vector3f kLipBarShapeDelta(0.3f, 0.0f, 0.0f);

// The bar's mesh in the ramp's space: the lower arm on bone 0, the upper arm on bone 1, bind
// poses for bones at the ramp and at the joint, the shape at full weight 100.
void BuildLipBarMesh(Mesh& mesh);
// After the first material and the start world: the bar's mesh as a shared asset and a root
// object at the ramp drawing it skinned by the ramp and its lip.
bool AddLipBar(SceneContent& scene);
