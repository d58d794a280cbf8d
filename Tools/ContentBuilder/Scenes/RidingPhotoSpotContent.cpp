#include "Tools/ContentBuilder/Scenes/RidingPhotoSpotContent.h"

#include <cmath>
#include <cstring>

#include "Game/GameNames.h"
#include "Game/Scene/ZoneCameraTrigger.h"
#include "Game/World/Cameras/FramingCamera.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tools/ContentBuilder/Assets/GameAssetsContent.h"
#include "Tools/ContentBuilder/Builder/AudioSourceContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Fixtures/ParticleContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"

namespace ridingphotospotcontent
{
using namespace ridingphotospot;
namespace Names = GameNames::SceneScripts;

// The zone stands on the default layer, which the rider's wheel and body sensors never take for
// ground (on any other layer a wheel in the launch's air would touch it), as tall as the launch's
// air and across the run. The flash stands on the trigger layer, which the photo camera leaves
// out (with the UI's), so the flash before the chase camera never shows in the photo.
constexpr int32_t kZoneLayer = 0;
constexpr float kZoneBeforeLaunch = 1.0f;
constexpr float kZoneCentreY = 6.0f;
const Vector3f kZoneDepth(0.0f, 12.0f, 4.0f);
// The photographer keeps this far ahead of the rider, on the viewer's side of the run, looking
// back at its front; the framing camera moves its height to hold the rider's pelvis (the middle of
// rider and bike) in the picture's middle band, which it leaves at the band's top edge while the
// rider rises. From this far the whole rider stays clear of the frame box even then, upright or
// turned in a trick.
const Vector3f kCameraOffset(2.5f, 1.5f, -8.0f);
constexpr float kCameraAimHeight = 0.8f;
constexpr float kCameraFieldOfView = 40.0f;
constexpr float kCameraNear = 0.3f;
// The frame box: a quad just past the photo camera's near plane filling its view, its border a
// white band with a thin grey edge inside.
constexpr float kFrameDistance = 0.35f;
constexpr int32_t kFrameTextureWidth = 64;
constexpr int32_t kFrameTextureHeight = 40;
constexpr int32_t kFrameBand = 3;
// The flash: a white glow this far before the chase camera, a metre across at scale 1.
constexpr float kFlashDistance = 3.0f;
constexpr float kFlashHalfSize = 0.5f;
constexpr float kDegreesPerRadian = 57.29578f;

Shader* FindShader(const char* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
    if (shader == nullptr)
        ErrorString(FormatString("The photo spot needs the shader '%s', which is not mapped.", name).c_str());
    return shader;
}

Material* MakeMaterial(SceneContent& scene, const char* name, const char* shaderName, Texture2D& texture, const ColorRGBAf& tint)
{
    Shader* shader = FindShader(shaderName);
    if (shader == nullptr)
        return nullptr;
    Material& material = ProduceContentObject<Material>();
    material.SetName(name);
    material.SetShader(shader);
    MaterialSavedProperties& saved = material.GetSavedProperties();
    saved.colors[ShaderPropertyName("_TintColor").id] = MaterialColor{tint.r, tint.g, tint.b, tint.a};
    saved.texEnvs[ShaderPropertyName("_MainTex").id].texture = MaterialTextureRef(texture.GetInstanceID());
    return scene.AddSharedAsset(material) ? &material : nullptr;
}

template<class Texel>
Texture2D* MakeTexture(SceneContent& scene, const char* name, int32_t width, int32_t height, Texel texel)
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(name);
    ImageView level;
    if (!texture.Allocate(width, height, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr) || !texture.GetWritableImageView(0, 0, level))
        return nullptr;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const ColorRGBA32 colour = texel(x, y);
            std::memcpy(level.GetRowPtr(y) + x * 4, &colour, 4);
        }
    texture.RebuildMipMaps();
    return scene.AddSharedAsset(texture) ? &texture : nullptr;
}

// A quad facing -z with white vertex colours (the particle shaders multiply by them).
Mesh* AddWhiteQuad(SceneContent& scene, const char* name, float halfWidth, float halfHeight)
{
    Mesh& mesh = ProduceContentObject<Mesh>();
    mesh.SetName(name);
    const Vector3f positions[4] = {Vector3f(-halfWidth, -halfHeight, 0.0f), Vector3f(-halfWidth, halfHeight, 0.0f),
                                   Vector3f(halfWidth, halfHeight, 0.0f), Vector3f(halfWidth, -halfHeight, 0.0f)};
    const float uv[8] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    const ColorRGBA32 white[4] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                                  ColorRGBA32(255, 255, 255, 255)};
    const int32_t triangles[6] = {0, 1, 2, 2, 3, 0};
    mesh.SetVertices(positions, 4);
    mesh.SetUVs(0, uv, 2, 4);
    mesh.SetColors32(white, 4);
    mesh.SetTrianglesChecked(triangles, 6, 0, kPrimitiveTriangles, true);
    mesh.RecalculateBounds();
    return scene.AddSharedAsset(mesh) ? &mesh : nullptr;
}

// The quad on the object with the material, its renderer switched off (the scripts switch it on).
bool AddQuadRenderer(GameObject& object, Mesh& quad, Material& material)
{
    auto* filter = static_cast<MeshFilter*>(AddComponentByClassID(object, MeshFilter::kClassID));
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(object, MeshRenderer::kClassID));
    if (filter == nullptr || renderer == nullptr)
        return false;
    filter->SetSharedMesh(quad.GetInstanceID());
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(0, material.GetInstanceID());
    renderer->SetEnabled(false);
    return true;
}

bool AddFrameBox(SceneContent& scene, GameObject& camera)
{
    constexpr int32_t w = kFrameTextureWidth, h = kFrameTextureHeight;
    Texture2D* texture = MakeTexture(scene, "Photo Frame", w, h, [](int32_t x, int32_t y) {
        const int32_t edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
        return edge < kFrameBand ? ColorRGBA32(250, 248, 240, 255) : edge == kFrameBand ? ColorRGBA32(90, 90, 90, 200) : ColorRGBA32(0, 0, 0, 0);
    });
    Material* material =
        texture != nullptr ? MakeMaterial(scene, "Photo Frame", "Vorna/Particles Alpha", *texture, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)) : nullptr;
    const float halfHeight = kFrameDistance * std::tan(0.5f * kCameraFieldOfView / kDegreesPerRadian) * 1.02f;
    const float halfWidth = halfHeight * float(kPhotoWidth) / float(kPhotoHeight);
    Mesh* quad = material != nullptr ? AddWhiteQuad(scene, "Photo Frame Quad", halfWidth, halfHeight) : nullptr;
    GameObject& frame = scene.CreateGameObject(Names::kPhotoOverlayObject, &camera, Vector3f(0.0f, 0.0f, kFrameDistance));
    return quad != nullptr && AddQuadRenderer(frame, *quad, *material);
}

// The photographer's camera: off (the zone's script renders it once), drawing into the photo's
// render texture under the scene's sky, with its framing script on the rider's pelvis.
GameObject* AddPhotoCamera(SceneContent& scene, GameObject& target)
{
    RenderTexture& photo = ProduceContentObject<RenderTexture>();
    photo.SetName("Run Photo");
    photo.SetWidth(kPhotoWidth);
    photo.SetHeight(kPhotoHeight);
    photo.SetDepthFormat(kDepthFormat24);
    if (!scene.AddSharedAsset(photo))
        return nullptr;
    const Vector3f start(GameNames::Course::kRiderStartX, GameNames::Course::kRiderStartHeight, 0.0f);
    GameObject& object = scene.CreateGameObject(Names::kPhotoCameraObject, nullptr, start + kCameraOffset);
    const Vector3f look = start + Vector3f(0.0f, kCameraAimHeight, 0.0f) - (start + kCameraOffset);
    const float yaw = std::atan2(look.x, look.z);
    const float pitch = -std::atan2(look.y, std::sqrt(look.x * look.x + look.z * look.z));
    object.GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(pitch, yaw, 0.0f)));
    auto* camera = static_cast<Camera*>(AddComponentByClassID(object, Camera::kClassID));
    auto* framing = camera != nullptr ? AddContentScriptOf<FramingCamera>(scene.GetBuild(), object) : nullptr;
    if (framing == nullptr || !AddFrameBox(scene, object))
        return nullptr;
    camera->SetFieldOfView(kCameraFieldOfView);
    camera->SetNearClipPlane(kCameraNear);
    camera->SetClearFlags(Camera::kClearSkybox);
    camera->SetCullingMask(~((1u << GameNames::DataFolder::kUILayer) | (1u << kFlashLayer)));
    camera->SetTargetTexture(photo.GetInstanceID());
    camera->SetEnabled(false);
    framing->target = ScriptingWrapperOf<VornaEngine::GameObject>(target);
    return &object;
}

// The flash before the chase camera's eye, facing it.
bool AddFlash(SceneContent& scene, GameObject& eye)
{
    Texture2D* glow = MakeTexture(scene, "Photo Flash", kDustTextureSize, kDustTextureSize, [](int32_t x, int32_t y) {
        const uint8_t value = DustTexel(x, y);
        return ColorRGBA32(value, value, value, value);
    });
    Material* material = glow != nullptr ? MakeMaterial(scene, "Photo Flash", "Vorna/Particles Additive", *glow, ColorRGBAf(0.9f, 0.9f, 0.85f, 1.0f)) : nullptr;
    Mesh* quad = material != nullptr ? AddWhiteQuad(scene, "Photo Flash Quad", kFlashHalfSize, kFlashHalfSize) : nullptr;
    GameObject& flash = scene.CreateGameObject(Names::kFlashObject, &eye, Vector3f(0.0f, 0.0f, kFlashDistance));
    flash.SetLayer(kFlashLayer);
    return quad != nullptr && AddQuadRenderer(flash, *quad, *material) && scene.AddHierarchy(flash);
}

// The zone over the launch's air with its script and the shutter's source.
bool AddZone(SceneContent& scene, const ridingcourses::Piece& launch)
{
    const float from = launch.x - kZoneBeforeLaunch;
    const float to = launch.x + launch.length + kZoneAfterLaunch;
    GameObject& zone = scene.CreateGameObject(Names::kPhotoZone, nullptr, Vector3f(0.5f * (from + to), kZoneCentreY, 0.0f));
    zone.SetLayer(kZoneLayer);
    AudioClip* shutter = GetGameSound(scene.GetBuild(), GameNames::Sounds::kCameraShutter);
    auto* box = shutter != nullptr && AddWaitingAudioSource(zone, shutter) != nullptr
                    ? static_cast<BoxCollider*>(AddComponentByClassID(zone, BoxCollider::kClassID))
                    : nullptr;
    if (box == nullptr || AddContentScriptOf<ZoneCameraTrigger>(scene.GetBuild(), zone) == nullptr)
        return false;
    box->SetSize(Vector3f(to - from, kZoneDepth.y, kZoneDepth.z));
    box->SetIsTrigger(true);
    return scene.AddHierarchy(zone);
}
} // namespace ridingphotospotcontent

bool AddRidingPhotoSpot(SceneContent& scene)
{
    using namespace ridingphotospotcontent;
    const ridingcourses::Layout* layout = RidingCourseOf(scene);
    if (layout == nullptr)
        return false;
    const ridingcourses::Piece* launch = nullptr;
    for (int32_t i = 0; i < layout->pieceCount && launch == nullptr; ++i)
        if (layout->pieces[i].kind == ridingcourses::PieceKind::kLaunch)
            launch = &layout->pieces[i];
    if (launch == nullptr)
        return true;
    GameObject* rider = scene.FindRoot(GameNames::Rider::kRiderObject);
    GameObject* pelvis = rider != nullptr ? FindDescendant(*rider, GameNames::Cameras::kPhotoFramingBone) : nullptr;
    GameObject* eye = scene.FindRoot(kMainCameraName);
    GameObject* camera = pelvis != nullptr && eye != nullptr ? AddPhotoCamera(scene, *pelvis) : nullptr;
    if (camera == nullptr || !scene.AddHierarchy(*camera) || !AddFlash(scene, *eye) || !AddZone(scene, *launch))
    {
        ErrorString(FormatString("The photo spot of '%s' could not be made.", scene.GetName().c_str()).c_str());
        return false;
    }
    return true;
}
