// The start scene's sphere prop: a UV sphere with normals, tangents, colours and one
// coordinate set, stored at compression level 1, so that every start decodes a compressed mesh.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"

class Material;
class Mesh;
class SceneContent;

constexpr const char* kSpherePropName = "Sphere Prop";
constexpr uint8_t kSpherePropCompression = 1;
constexpr float kSpherePropRadius = 0.75f;
inline const Vector3f kSpherePropPosition(4.0f, 0.75f, 2.0f);

// The sphere as it is built, before storing: 24 rings of 32 segments.
void BuildSpherePropMesh(Mesh& mesh);
// The first material (made by AddFirstMaterial), null before it.
Material* FindFirstMaterial();
// The mesh as a shared asset and a game object drawing it with the first material.
bool AddSphereProp(SceneContent& scene);
// A rectangle of two triangles around the origin in the x-y plane, its UVs over the whole texture:
// a shared asset of the scene, or null after a logged error.
Mesh* AddQuadMesh(SceneContent& scene, const char* name, float halfWidth, float halfHeight);
