// The scenery's build-wide assets: kept once per build in the global managers' assets
// ("globalgamemanagers.assets", beside the shaders), those the game loads by path listed in the
// resource manager (ManagersResourcesContent). The first riding scene of a build makes them; the
// later ones find them there.
#pragma once

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"

class ContentBuild;
class GameObject;
class Material;
class Mesh;
class Object;
class Texture;

// The object listed under the path, null when the build lists none (or has no resource manager).
Object* FindSceneryResource(const char* path);
// Places the game object in the global managers' assets with its components and children, a
// prefab the game instantiates, and lists it under the path; false (logged) on failure.
bool AddSceneryPrefab(ContentBuild& build, const char* path, GameObject& root);
// An asset the resources refer to, in the global managers' assets without a path.
bool AddSceneryAsset(ContentBuild& build, Object& asset);

// A material of the mapped shader with _MainTex and the colour property (none: no colour) set;
// null (logged) when the shader is not mapped.
Material* MakeSceneryMaterial(const char* name, const char* shader, Texture& texture, const char* colorProperty, const ColorRGBAf& color);
// A child game object of the parent (none: a root) drawing the unit cube mesh with the material,
// scaled to the size; null (logged) when a component is missing.
GameObject* AddSceneryBlock(const char* name, GameObject* parent, Mesh& cube, Material& material, const Vector3f& position,
                            const Vector3f& size);
