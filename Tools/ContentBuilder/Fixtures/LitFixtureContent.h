// The lit fixture: the smallest scene that proves the whole drawing chain. A camera looks down at
// a unit cube on the lit texture shader under one white directional light pointing straight
// down; the cube's 2 x 2 texture has four distinct texels, point filtered. It is its own build
// ("vorna-content-builder -fixture lit"), so the player and its pixel tests can draw it alone;
// the start scene's eye and sun take the same settings and the cube joins it too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class Light;
class Mesh;
class SceneContent;
struct BuildScene;

constexpr const char* kLitFixtureCameraName = "Fixture Camera";
inline constexpr Vector3f kLitFixtureCameraPosition{0.0f, 2.0f, -3.0f};
constexpr float kLitFixtureFieldOfView = 60.0f;
constexpr float kLitFixtureNearPlane = 0.3f;
constexpr float kLitFixtureFarPlane = 1000.0f;
// (49, 77, 121, 0) / 255: the clear colour the background reads back as.
inline constexpr ColorRGBAf kLitFixtureBackground{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f};

constexpr const char* kLitFixtureLightName = "Fixture Light";
inline constexpr Vector3f kLitFixtureLightPosition{0.0f, 3.0f, 0.0f};
// Degrees about x: the light's forward turned from +z to straight down.
constexpr float kLitFixtureLightPitch = 90.0f;
inline constexpr ColorRGBAf kLitFixtureLightColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kLitFixtureLightIntensity = 1.0f;
// The sun's soft shadows: the quality level decides whether they are drawn ("Fast" draws none).
constexpr int32_t kLitFixtureSunShadows = 2;
// Its map at the low resolution step (a quarter of the texels "Good" asks for): a map of the
// level's size doubles a riding frame's cost on a software rasteriser.
constexpr int32_t kLitFixtureSunShadowResolution = 0;

constexpr const char* kLitFixtureCubeName = "Fixture Cube";
constexpr const char* kLitFixtureTextureName = "Fixture Texels";
constexpr const char* kLitFixtureMaterialName = "Fixture Lit";
constexpr const char* kLitFixtureShader = "Vorna/Lit Texture";
// Texel (x, y) is entry y * 2 + x; row 0 is texture coordinate v in [0, 0.5).
inline constexpr ColorRGBA32 kLitFixtureTexels[4] = {ColorRGBA32(200, 40, 40, 255), ColorRGBA32(40, 200, 40, 255),
                                                     ColorRGBA32(40, 40, 200, 255), ColorRGBA32(200, 200, 40, 255)};

// The six faces of the unit cube around the origin, four vertices each with the face's normal
// and texture coordinates (0, 0) to (1, 1); u runs to the right and v up as the face is seen from
// outside (on the top face u is +x and v is +z), front faces clockwise.
void BuildLitFixtureCubeMesh(Mesh& mesh);

// The fixture's camera (tagged MainCamera, looking at the origin) and light on a new root game
// object of that name, not yet in the scene's hierarchy; null when a component is missing.
Camera* MakeLitFixtureCamera(SceneContent& scene, const char* name);
Light* MakeLitFixtureLight(SceneContent& scene, const char* name);
// The fixture's light casting soft shadows: the riding scenes' sun.
Light* MakeLitFixtureSun(SceneContent& scene, const char* name);
bool AddLitFixtureCamera(SceneContent& scene);
bool AddLitFixtureLight(SceneContent& scene);
// The texture, the material on the lit texture shader and the cube drawing with it.
bool AddLitFixtureCube(SceneContent& scene);

// The same camera with a grayscale image effect: its shader written into the build and stored in
// the effect's field, its ramp the identity.
constexpr const char* kLitFixtureRampName = "Fixture Grey Ramp";
constexpr const char* kLitFixtureGrayscaleScene = "LitFixtureGrayscale";
bool AddLitFixtureGrayscaleCamera(SceneContent& scene);

// The same camera with the vignette, its three shaders written into the build; its colour split
// is off, so that the frame is the lit cube darkened toward the corners.
constexpr const char* kLitFixtureVignetteScene = "LitFixtureVignette";
constexpr float kLitFixtureVignetteAberration = 0.0f;
bool AddLitFixtureVignetteCamera(SceneContent& scene);

// The same camera with the ambient obscurance, its shader and its random tile written into the
// build, over the cube standing on a floor of the same material: the crease where they meet is
// what it darkens. The floor is a square of the given half size at the cube's bottom, its
// texture coordinates running from (0, 0) to (1, 1) along +x and +z. Cube and floor cast and
// receive shadows (the fixture's light casts none: tests turn its shadows on).
constexpr const char* kLitFixtureObscuranceScene = "LitFixtureObscurance";
constexpr const char* kLitFixtureFloorName = "Fixture Floor";
constexpr float kLitFixtureFloorHalfSize = 1.5f;
constexpr float kLitFixtureObscuranceRadius = 0.6f;
constexpr float kLitFixtureObscuranceIntensity = 2.0f;
// The random tile's red at (x, y) of its 4 x 4 texels.
inline uint8_t LitFixtureObscuranceTurn(int32_t x, int32_t y)
{
    return uint8_t(((y * 4 + x) * 97 + 31) % 256);
}
bool AddLitFixtureObscuranceCamera(SceneContent& scene);
bool AddLitFixtureCubeOnFloor(SceneContent& scene);

// The same camera on the light pre-pass path over the cube on its floor: the content's lit shader
// has the path's passes and the graphics settings its light shader, so the path draws the frame.
constexpr const char* kLitFixturePrePassScene = "LitFixturePrePass";
bool AddLitFixturePrePassCamera(SceneContent& scene);
// The same on the deferred shading path, which no device reports: its tests turn the capability
// on before the shaders load (a Deferred pass is dropped at load on a device without it).
constexpr const char* kLitFixtureDeferredScene = "LitFixtureDeferred";
bool AddLitFixtureDeferredCamera(SceneContent& scene);

// The fixture build's scenes: the lit cube, and the lit cube through the grayscale effect,
// through the vignette, on its floor through the obscurance and on the floor through each deferred
// path.
const BuildScene* GetLitFixtureScenes(size_t& outCount);
