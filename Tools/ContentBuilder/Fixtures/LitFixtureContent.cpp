/*
 * Builds small lit scenes around one textured cube, each with a camera, a directional light and,
 * in some, a floor that takes shadows. The Make functions create an object or asset and leave
 * adding it to their caller; the Add functions put the result into the scene and log what failed.
 * The scene lists near the end choose one camera variant (plain, with an image effect, or with a
 * set rendering path) and combine it with the same light and cube. GetLitFixtureScenes hands the
 * table of those lists to the build.
 */
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"

#include <cstring>

#include "Game/GameNames.h"
#include "Game/ImageEffects/ColorEffects.h"
#include "Game/PostEffects/AmbientObscuranceEffect.h"
#include "Game/PostEffects/VignetteEffect.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Tools/ContentBuilder/Assets/ImageEffectShaderContent.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/ShaderAssetWriter.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"

namespace litfixturecontent
{
// EulerToQuaternion is given radians here, while the fixture's light pitch is kept in degrees.
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

// One side of the cube, given by two perpendicular unit vectors. The third axis is derived from
// them, so a wrong up vector would turn or mirror the texture on that side.
struct CubeFace
{
    Vector3f normal;
    // Up as the face is seen from outside; right is up × the viewing direction (−normal).
    Vector3f up;
};
// Top, bottom, -z, +z, +x and -x. For the top, up (0, 0, 1) crossed with the viewing direction (0,
// -1, 0) gives right (1, 0, 0).
const CubeFace kCubeFaces[6] = {
    {Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)},  {Vector3f(0.0f, -1.0f, 0.0f), Vector3f(0.0f, 0.0f, -1.0f)},
    {Vector3f(0.0f, 0.0f, -1.0f), Vector3f(0.0f, 1.0f, 0.0f)}, {Vector3f(0.0f, 0.0f, 1.0f), Vector3f(0.0f, 1.0f, 0.0f)},
    {Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)},  {Vector3f(-1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)},
};

// Returns null when the pixels cannot be allocated or opened for writing; the caller logs the
// error and adds the texture to the scene.
Texture2D* MakeFixtureTexture()
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(kLitFixtureTextureName);
    if (!texture.Allocate(2, 2, kTexFormatRGBA32, 0, 1, -1, nullptr))
        return nullptr;
    ImageView level;
    if (!texture.GetWritableImageView(0, 0, level))
        return nullptr;
    // Four bytes per texel: x 1, y 1 copies entry 3 of the table to byte 4 of the second row.
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
            std::memcpy(level.GetRowPtr(y) + x * 4, &kLitFixtureTexels[y * 2 + x], 4);
    // Nearest filtering keeps the four texels as plain blocks of colour; a blending filter would
    // smear them into each other across a whole cube face.
    texture.SetFilterMode(kTexFilterNearest);
    return &texture;
}

// Returns null when there is no mapper or it does not know the shader, and produces no material in
// that case.
Material* MakeFixtureMaterial(Texture2D& texture)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kLitFixtureShader) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material& material = ProduceContentObject<Material>();
    material.SetName(kLitFixtureMaterialName);
    material.SetShader(shader);
    MaterialSavedProperties& saved = material.GetSavedProperties();
    saved.colors[ShaderPropertyName("_Color").id] = MaterialColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The material refers to the texture by instance ID only, so the texture has to be added to
    // the scene's assets as well, which AddFixtureMaterial does.
    saved.texEnvs[ShaderPropertyName("_MainTex").id].texture = MaterialTextureRef(texture.GetInstanceID());
    return &material;
}
} // namespace litfixturecontent

// Fills the mesh with a unit cube centred on the origin. It uses 24 vertices instead of 8, since
// the three faces that meet at a corner need different normals and texture coordinates there.
void BuildLitFixtureCubeMesh(Mesh& mesh)
{
    using namespace litfixturecontent;
    Vector3f positions[24], normals[24];
    float uv[48];
    int32_t triangles[36];
    static const float kCornerU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    static const float kCornerV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int32_t face = 0; face < 6; ++face)
    {
        const Vector3f& normal = kCubeFaces[face].normal;
        const Vector3f& up = kCubeFaces[face].up;
        const Vector3f right = Cross(up, -normal);
        for (int32_t corner = 0; corner < 4; ++corner)
        {
            const int32_t vertex = face * 4 + corner;
            // Starts at the face's centre, half a unit along the normal, and moves up to half a
            // unit along right and up. On the -z face corner 0 becomes (-0.5, -0.5, -0.5) and
            // corner 2 becomes (0.5, 0.5, -0.5).
            positions[vertex] = normal * 0.5f + right * (kCornerU[corner] - 0.5f) + up * (kCornerV[corner] - 0.5f);
            normals[vertex] = normal;
            uv[vertex * 2] = kCornerU[corner];
            uv[vertex * 2 + 1] = kCornerV[corner];
        }
        // Lower left, upper left, upper right; lower left, upper right, lower right.
        const int32_t first = face * 4;
        // The corner numbers are shifted by the face's first vertex: face 2 starts at 8 and gives
        // 8, 11, 10 and 8, 10, 9.
        const int32_t faceTriangles[6] = {first, first + 3, first + 2, first, first + 2, first + 1};
        std::memcpy(triangles + face * 6, faceTriangles, sizeof(faceTriangles));
    }
    mesh.SetName(kLitFixtureCubeName);
    mesh.SetVertices(positions, 24);
    mesh.SetNormals(normals, 24);
    mesh.SetUVs(0, uv, 2, 24);
    mesh.SetTrianglesChecked(triangles, 36, 0, kPrimitiveTriangles, true);
    // Comes after the vertices are set, as the bounds are computed from them.
    mesh.RecalculateBounds();
}

// Makes the main camera that every fixture scene uses, with the settings they share. The object is
// not yet in the scene: callers may still add an effect or change the rendering path before they
// call AddHierarchy.
Camera* MakeLitFixtureCamera(SceneContent& scene, const char* name)
{
    GameObject& gameObject = scene.CreateGameObject(name, nullptr, kLitFixtureCameraPosition);
    gameObject.SetTag(kMainCameraTagValue);
    Quaternionf rotation;
    auto* camera = static_cast<Camera*>(AddComponentByClassID(gameObject, Camera::kClassID));
    // The camera looks at the origin, where the cube is centred, so the viewing direction is its
    // negated position. When no rotation can be made from that, the result is null, just as for a
    // missing component.
    if (camera == nullptr || !LookRotationToQuaternion(-kLitFixtureCameraPosition, Vector3f(0.0f, 1.0f, 0.0f), &rotation))
        return nullptr;
    gameObject.QueryComponent<Transform>()->SetRotation(rotation);
    camera->SetFieldOfView(kLitFixtureFieldOfView);
    camera->SetNearClipPlane(kLitFixtureNearPlane);
    camera->SetFarClipPlane(kLitFixtureFarPlane);
    camera->SetBackgroundColor(kLitFixtureBackground);
    camera->SetClearFlags(Camera::kClearSkybox);
    return camera;
}

// Makes a directional light turned about the x axis by the fixture's pitch. As with the camera,
// the caller adds the object to the scene; null means the component could not be made.
Light* MakeLitFixtureLight(SceneContent& scene, const char* name)
{
    GameObject& gameObject = scene.CreateGameObject(name, nullptr, kLitFixtureLightPosition);
    gameObject.QueryComponent<Transform>()->SetRotation(
        EulerToQuaternion(Vector3f(kLitFixtureLightPitch * litfixturecontent::kDegreesToRadians, 0.0f, 0.0f)));
    auto* light = static_cast<Light*>(AddComponentByClassID(gameObject, Light::kClassID));
    if (light == nullptr)
        return nullptr;
    light->GetWritableLightData().m_Type = kLightDirectional;
    light->SetColor(kLitFixtureLightColor);
    light->SetIntensity(kLitFixtureLightIntensity);
    return light;
}

Light* MakeLitFixtureSun(SceneContent& scene, const char* name)
{
    Light* sun = MakeLitFixtureLight(scene, name);
    if (sun == nullptr)
        return nullptr;
    // Taken by reference, so the two assignments change the light itself. MakeLitFixtureLight
    // leaves the shadow settings alone, which is the only difference between the two lights.
    ShadowSettings& shadows = sun->GetWritableLightData().m_Shadows;
    shadows.m_Type = kLitFixtureSunShadows;
    shadows.m_Resolution = kLitFixtureSunShadowResolution;
    return sun;
}

bool AddLitFixtureCamera(SceneContent& scene)
{
    Camera* camera = MakeLitFixtureCamera(scene, kLitFixtureCameraName);
    if (camera == nullptr)
    {
        ErrorString("The fixture camera could not be added.");
        return false;
    }
    return scene.AddHierarchy(camera->GetGameObject());
}

bool AddLitFixtureLight(SceneContent& scene)
{
    Light* light = MakeLitFixtureLight(scene, kLitFixtureLightName);
    if (light == nullptr)
    {
        ErrorString("The fixture light could not be added.");
        return false;
    }
    return scene.AddHierarchy(light->GetGameObject());
}

namespace litfixturecontent
{
// A node drawing the mesh with the material, added to the scene with the mesh; a shadowed one
// casts and receives shadows.
bool AddMeshNode(SceneContent& scene, const char* name, Mesh& mesh, Material& material, bool shadowed)
{
    GameObject& gameObject = scene.CreateGameObject(name, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    auto* filter = static_cast<MeshFilter*>(AddComponentByClassID(gameObject, MeshFilter::kClassID));
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(gameObject, MeshRenderer::kClassID));
    if (filter == nullptr || renderer == nullptr)
        return false;
    // The filter and the renderer hold instance IDs, so the mesh and the material must be stored
    // as assets too: the mesh joins below, while the material was added by AddFixtureMaterial.
    filter->SetSharedMesh(mesh.GetInstanceID());
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(0, material.GetInstanceID());
    // Without the flag the renderer keeps the shadow settings it was created with; nothing is
    // switched off here.
    if (shadowed)
    {
        renderer->SetShadowCastingMode(1);
        renderer->SetReceiveShadows(true);
    }
    return scene.AddSharedAsset(mesh) && scene.AddHierarchy(gameObject);
}

// The fixture's texture and material, added to the scene; null when either cannot be made.
Material* AddFixtureMaterial(SceneContent& scene)
{
    Texture2D* texture = MakeFixtureTexture();
    Material* material = texture != nullptr ? MakeFixtureMaterial(*texture) : nullptr;
    // The material can only exist when the texture does, so this one null test also covers the
    // dereference of the texture after it.
    if (material == nullptr || !scene.AddSharedAsset(*texture) || !scene.AddSharedAsset(*material))
    {
        ErrorString(FormatString("The fixture's texture and its material on '%s' could not be made.", kLitFixtureShader).c_str());
        return nullptr;
    }
    return material;
}

// The caller provides the material, so that a floor can share it with the cube.
bool AddCube(SceneContent& scene, Material& material, bool shadowed)
{
    Mesh& mesh = ProduceContentObject<Mesh>();
    BuildLitFixtureCubeMesh(mesh);
    if (!AddMeshNode(scene, kLitFixtureCubeName, mesh, material, shadowed))
    {
        ErrorString("The fixture cube could not be added.");
        return false;
    }
    return true;
}

// The floor's square, its front face up.
void BuildFloorMesh(Mesh& mesh)
{
    // The floor lies at y -0.5, level with the underside of the cube, which therefore stands on
    // it. The corners run in the same order as those of the cube's top face, so the same index
    // pattern faces upwards.
    const float h = kLitFixtureFloorHalfSize;
    const Vector3f positions[4] = {Vector3f(-h, -0.5f, -h), Vector3f(h, -0.5f, -h), Vector3f(h, -0.5f, h), Vector3f(-h, -0.5f, h)};
    const Vector3f normals[4] = {Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)};
    const float uv[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    const int32_t triangles[6] = {0, 3, 2, 0, 2, 1};
    mesh.SetName(kLitFixtureFloorName);
    mesh.SetVertices(positions, 4);
    mesh.SetNormals(normals, 4);
    mesh.SetUVs(0, uv, 2, 4);
    mesh.SetTrianglesChecked(triangles, 6, 0, kPrimitiveTriangles, true);
    mesh.RecalculateBounds();
}
} // namespace litfixturecontent

// The cube alone, with the renderer's shadow settings left as they are, for the scenes that have
// no floor.
bool AddLitFixtureCube(SceneContent& scene)
{
    Material* material = litfixturecontent::AddFixtureMaterial(scene);
    return material != nullptr && litfixturecontent::AddCube(scene, *material, false);
}

bool AddLitFixtureCubeOnFloor(SceneContent& scene)
{
    using namespace litfixturecontent;
    // Made once and used for both objects, so the scene holds a single fixture texture and
    // material.
    Material* material = AddFixtureMaterial(scene);
    if (material == nullptr || !AddCube(scene, *material, true))
        return false;
    Mesh& floor = ProduceContentObject<Mesh>();
    BuildFloorMesh(floor);
    if (!AddMeshNode(scene, kLitFixtureFloorName, floor, *material, true))
    {
        ErrorString("The fixture floor could not be added.");
        return false;
    }
    return true;
}

namespace litfixturecontent
{
// An effect's shader of the list, written into the build once: the effect's field stores it.
Shader* WriteEffectShader(ContentBuild& build, const std::vector<const ShaderTemplate*>& shaders, const char* name)
{
    for (const ShaderTemplate* shaderTemplate : shaders)
    {
        // The name must match exactly. A name that is not in the list falls through to null, which
        // the camera functions report as a failure.
        if (std::strcmp(shaderTemplate->name, name) != 0)
            continue;
        ShaderAssetWriter writer;
        const core::string text = EmitShaderTemplate(*shaderTemplate, writer);
        return writer.Write(build, kShaderAssetsFile, 0, shaderTemplate->name, text, {});
    }
    return nullptr;
}

// 256 point-filtered greys, each its own index: the grayscale's ramp that changes nothing.
Texture2D* MakeIdentityRamp()
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(kLitFixtureRampName);
    if (!texture.Allocate(256, 1, kTexFormatRGBA32, 0, 1, -1, nullptr))
        return nullptr;
    ImageView level;
    if (!texture.GetWritableImageView(0, 0, level))
        return nullptr;
    // Texel x holds the grey x, so 128 gives (128, 128, 128). The loop ends at 255, the largest
    // value the cast to one byte can hold.
    for (int32_t x = 0; x < 256; ++x)
    {
        const ColorRGBA32 grey{uint8_t(x), uint8_t(x), uint8_t(x), 255};
        std::memcpy(level.GetRowPtr(0) + x * 4, &grey, 4);
    }
    texture.SetFilterMode(kTexFilterNearest);
    // Clamping keeps a lookup at the right end on the last grey; repeating would bring coordinate
    // 1.0 round to black at texel 0.
    texture.SetWrapMode(kTexWrapClamp);
    return &texture;
}
} // namespace litfixturecontent

bool AddLitFixtureGrayscaleCamera(SceneContent& scene)
{
    using namespace litfixturecontent;
    Camera* camera = MakeLitFixtureCamera(scene, kLitFixtureCameraName);
    // Each step runs only when the one before it succeeded, so a null effect stands for a failure
    // anywhere in the chain. Past that check the camera, shader and ramp are all known to exist.
    Shader* shader = camera != nullptr ? WriteEffectShader(scene.GetBuild(), GetImageEffectShaders(), GameNames::ImageEffects::kGrayscaleShader) : nullptr;
    Texture2D* ramp = shader != nullptr ? MakeIdentityRamp() : nullptr;
    auto* effect = ramp != nullptr ? AddContentScriptOf<ImageEffects::GrayscaleEffect>(scene.GetBuild(), camera->GetGameObject()) : nullptr;
    if (effect == nullptr)
    {
        ErrorString("The grayscale fixture camera could not be added (camera, shader, ramp, effect).");
        return false;
    }
    effect->effectShader = ScriptingWrapperOf<VornaEngine::Shader>(*shader);
    effect->rampTexture = ScriptingWrapperOf<VornaEngine::Texture>(*ramp);
    // No shift, so that the ramp's greys come through unchanged.
    effect->rampShift = 0.0f;
    // The ramp is added here because it was only produced in memory; the shader was already
    // written into the build by WriteEffectShader.
    return scene.AddSharedAsset(*ramp) && scene.AddHierarchy(camera->GetGameObject());
}

bool AddLitFixtureVignetteCamera(SceneContent& scene)
{
    using namespace litfixturecontent;
    namespace Names = GameNames::PostEffects;
    Camera* camera = MakeLitFixtureCamera(scene, kLitFixtureCameraName);
    ContentBuild& build = scene.GetBuild();
    // The three shaders are written one after another, and a failure skips the rest. The effect is
    // added last, so it is never attached while one of its shaders is missing.
    Shader* vignetting = camera != nullptr ? WriteEffectShader(build, GetPostEffectShaders(), Names::kVignettingShader) : nullptr;
    Shader* blur = vignetting != nullptr ? WriteEffectShader(build, GetPostEffectShaders(), Names::kSeparableBlurShader) : nullptr;
    Shader* aberration = blur != nullptr ? WriteEffectShader(build, GetPostEffectShaders(), Names::kChromaticAberrationShader) : nullptr;
    auto* effect = aberration != nullptr ? AddContentScriptOf<PostEffects::VignetteEffect>(build, camera->GetGameObject()) : nullptr;
    if (effect == nullptr)
    {
        ErrorString("The vignette fixture camera could not be added (camera, shaders, effect).");
        return false;
    }
    effect->vignetteShader = ScriptingWrapperOf<VornaEngine::Shader>(*vignetting);
    effect->separableBlurShader = ScriptingWrapperOf<VornaEngine::Shader>(*blur);
    effect->aberrationShader = ScriptingWrapperOf<VornaEngine::Shader>(*aberration);
    // The only number set here; the effect's other values stay as the script component was
    // created.
    effect->chromaticAberration = kLitFixtureVignetteAberration;
    return scene.AddHierarchy(camera->GetGameObject());
}

namespace litfixturecontent
{
// The obscurance's 4 x 4 random tile, point filtered and repeating.
Texture2D* MakeObscuranceTile()
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName("Fixture Obscurance Tile");
    if (!texture.Allocate(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr))
        return nullptr;
    ImageView level;
    if (!texture.GetWritableImageView(0, 0, level))
        return nullptr;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
        {
            // Only the red channel varies, with a value computed from the texel's place in the
            // tile. The content is thus the same in every build, although the effect takes it as
            // its random texture.
            const ColorRGBA32 texel{LitFixtureObscuranceTurn(x, y), 0, 0, 255};
            std::memcpy(level.GetRowPtr(y) + x * 4, &texel, 4);
        }
    texture.SetFilterMode(kTexFilterNearest);
    // Repeating lets the 4 x 4 tile cover any area: texel 4 is texel 0 again.
    texture.SetWrapMode(kTexWrapRepeat);
    return &texture;
}
} // namespace litfixturecontent

// Follows the same chain as the grayscale camera, with the tile in place of the ramp. Its scene
// uses the cube on the floor, which gives the effect a contact edge to darken.
bool AddLitFixtureObscuranceCamera(SceneContent& scene)
{
    using namespace litfixturecontent;
    Camera* camera = MakeLitFixtureCamera(scene, kLitFixtureCameraName);
    Shader* shader = camera != nullptr ? WriteEffectShader(scene.GetBuild(), GetPostEffectShaders(), GameNames::PostEffects::kObscuranceShader) : nullptr;
    Texture2D* tile = shader != nullptr ? MakeObscuranceTile() : nullptr;
    auto* effect = tile != nullptr ? AddContentScriptOf<PostEffects::AmbientObscuranceEffect>(scene.GetBuild(), camera->GetGameObject()) : nullptr;
    if (effect == nullptr)
    {
        ErrorString("The obscurance fixture camera could not be added (camera, shader, random tile, effect).");
        return false;
    }
    effect->aoShader = ScriptingWrapperOf<VornaEngine::Shader>(*shader);
    effect->randomTexture = ScriptingWrapperOf<VornaEngine::Texture>(*tile);
    effect->radius = kLitFixtureObscuranceRadius;
    effect->intensity = kLitFixtureObscuranceIntensity;
    // No blur iterations are asked for, so the blur does not soften the obscurance.
    effect->blurIterations = 0;
    return scene.AddSharedAsset(*tile) && scene.AddHierarchy(camera->GetGameObject());
}

namespace litfixturecontent
{
// Adds the shared camera with its rendering path replaced. The path is one of Camera's
// kRenderingPath constants; pathName is used only in the error message.
bool AddPathCamera(SceneContent& scene, int32_t path, const char* pathName)
{
    Camera* camera = MakeLitFixtureCamera(scene, kLitFixtureCameraName);
    if (camera == nullptr)
    {
        ErrorStringMsg("The %s fixture camera could not be added.", pathName);
        return false;
    }
    camera->SetRenderingPath(path);
    return scene.AddHierarchy(camera->GetGameObject());
}
} // namespace litfixturecontent

bool AddLitFixturePrePassCamera(SceneContent& scene)
{
    return litfixturecontent::AddPathCamera(scene, Camera::kRenderingPathDeferredLighting, "light pre-pass");
}

bool AddLitFixtureDeferredCamera(SceneContent& scene)
{
    return litfixturecontent::AddPathCamera(scene, Camera::kRenderingPathDeferredShading, "deferred shading");
}

namespace litfixturecontent
{
// The functions that fill one scene, in order. Each list has exactly one camera function, since
// all of them create the camera under the same name and with the main camera tag.
const SceneContentFunction kLitFixtureContents[] = {&AddLitFixtureCamera, &AddLitFixtureLight, &AddLitFixtureCube};
const SceneContentFunction kLitFixtureGrayscaleContents[] = {&AddLitFixtureGrayscaleCamera, &AddLitFixtureLight, &AddLitFixtureCube};
const SceneContentFunction kLitFixtureVignetteContents[] = {&AddLitFixtureVignetteCamera, &AddLitFixtureLight, &AddLitFixtureCube};
// This list and the two below take the cube on the floor, where both objects cast and receive
// shadows; the three above take the cube alone.
const SceneContentFunction kLitFixtureObscuranceContents[] = {&AddLitFixtureObscuranceCamera, &AddLitFixtureLight, &AddLitFixtureCubeOnFloor};
const SceneContentFunction kLitFixturePrePassContents[] = {&AddLitFixturePrePassCamera, &AddLitFixtureLight, &AddLitFixtureCubeOnFloor};
const SceneContentFunction kLitFixtureDeferredContents[] = {&AddLitFixtureDeferredCamera, &AddLitFixtureLight, &AddLitFixtureCubeOnFloor};
// One row per scene: path, function list and the length of that list. The length is computed from
// the same array as the pointer, so a list can grow without a change here, but a new row must name
// its own array in both places.
const BuildScene kLitFixtureScenes[] = {
    {"Assets/Scenes/LitFixture.scene", kLitFixtureContents, sizeof(kLitFixtureContents) / sizeof(kLitFixtureContents[0])},
    {"Assets/Scenes/LitFixtureGrayscale.scene", kLitFixtureGrayscaleContents,
     sizeof(kLitFixtureGrayscaleContents) / sizeof(kLitFixtureGrayscaleContents[0])},
    {"Assets/Scenes/LitFixtureVignette.scene", kLitFixtureVignetteContents,
     sizeof(kLitFixtureVignetteContents) / sizeof(kLitFixtureVignetteContents[0])},
    {"Assets/Scenes/LitFixtureObscurance.scene", kLitFixtureObscuranceContents,
     sizeof(kLitFixtureObscuranceContents) / sizeof(kLitFixtureObscuranceContents[0])},
    {"Assets/Scenes/LitFixturePrePass.scene", kLitFixturePrePassContents,
     sizeof(kLitFixturePrePassContents) / sizeof(kLitFixturePrePassContents[0])},
    {"Assets/Scenes/LitFixtureDeferred.scene", kLitFixtureDeferredContents,
     sizeof(kLitFixtureDeferredContents) / sizeof(kLitFixtureDeferredContents[0])},
};
}

// Returns the table itself and not a copy; it lives as long as the program, and the caller must
// not free it. The count is computed from the table, at present 6.
const BuildScene* GetLitFixtureScenes(size_t& outCount)
{
    outCount = sizeof(litfixturecontent::kLitFixtureScenes) / sizeof(litfixturecontent::kLitFixtureScenes[0]);
    return litfixturecontent::kLitFixtureScenes;
}
