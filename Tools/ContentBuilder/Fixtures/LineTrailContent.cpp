/*
 * Makes a line renderer, a trail renderer and the materials for vertex-coloured drawing.
 * AddLineAndTrail creates one trail material and shares it between the line, a child of the world
 * object, and the trail, a child of the lip. It never calls AddHierarchy, because the new objects
 * travel with the hierarchy they were hung into. AddVertexColorMaterial does the work for both
 * public material functions, which differ only in shader and material name.
 */
#include "Tools/ContentBuilder/Fixtures/LineTrailContent.h"

#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/TrailRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

namespace linetrailcontent
{
constexpr const char* kTrailShader = "Vorna/Trail";

bool AddGuideLine(SceneContent& scene, GameObject& world, const Material& material)
{
    GameObject& object = scene.CreateGameObject("Guide Line", &world, Vector3f(4.0f, 0.3f, -2.0f));
    auto* line = static_cast<LineRenderer*>(AddComponentByClassID(object, LineRenderer::kClassID));
    if (line == nullptr)
        return false;
    const Vector3f positions[] = {{0.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.0f}, {4.0f, 0.5f, 0.5f}, {6.0f, 1.0f, 0.5f}};
    // The points are relative to the line's own object, which sits at (4, 0.3, -2) below the
    // world. The last point (6, 1, 0.5) therefore lies at (10, 1.3, -1.5) in the world object's
    // space.
    line->SetUseWorldSpace(false);
    line->SetPositions(positions, 4);
    line->SetWidth(0.1f, 0.3f);
    line->SetColors(ColorRGBAf(1.0f, 0.85f, 0.1f, 1.0f), ColorRGBAf(0.1f, 0.4f, 1.0f, 1.0f));
    line->SetMaterial(0, material.GetInstanceID());
    return true;
}

bool AddLipTrail(SceneContent& scene, GameObject& lip, const Material& material)
{
    GameObject& object = scene.CreateGameObject("Lip Trail", &lip, Vector3f(0.0f, 1.5f, 0.0f));
    auto* trail = static_cast<TrailRenderer*>(AddComponentByClassID(object, TrailRenderer::kClassID));
    if (trail == nullptr)
        return false;
    trail->SetTime(1.5f);
    trail->SetStartWidth(0.25f);
    trail->SetEndWidth(0.05f);
    trail->SetMinVertexDistance(0.02f);
    // The five keys fade the trail out along with its narrowing: alpha goes 255, 220, 160, 80 and
    // 0 while the colour moves from pale yellow to red.
    trail->SetColorKey(0, ColorRGBA32(255, 240, 200, 255));
    trail->SetColorKey(1, ColorRGBA32(255, 200, 120, 220));
    trail->SetColorKey(2, ColorRGBA32(255, 150, 60, 160));
    trail->SetColorKey(3, ColorRGBA32(220, 90, 40, 80));
    trail->SetColorKey(4, ColorRGBA32(200, 60, 30, 0));
    trail->SetMaterial(0, material.GetInstanceID());
    return true;
}
} // namespace linetrailcontent

namespace linetrailcontent
{
Material* AddVertexColorMaterial(SceneContent& scene, const char* shaderName, const char* name)
{
    // A missing mapper is treated like an unknown shader: both end in the logged error and null,
    // before any material is produced.
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr)
    {
        ErrorString(FormatString("The shader '%s' is missing: the material '%s' cannot be made.", shaderName, name).c_str());
        return nullptr;
    }
    Material& material = ProduceContentObject<Material>();
    material.SetName(name);
    material.SetShader(shader);
    material.GetSavedProperties().colors[ShaderPropertyName("_Color").id] = MaterialColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The pointer is handed back only once the material has joined the shared assets, so a caller
    // that gets one need not add it again.
    return scene.AddSharedAsset(material) ? &material : nullptr;
}
} // namespace linetrailcontent

Material* AddTrailMaterial(SceneContent& scene)
{
    return linetrailcontent::AddVertexColorMaterial(scene, linetrailcontent::kTrailShader, "Line And Trail");
}

Material* AddCastingPaintMaterial(SceneContent& scene)
{
    return linetrailcontent::AddVertexColorMaterial(scene, "Vorna/Vertex Color", "Rider Paint");
}

bool AddLineAndTrail(SceneContent& scene, GameObject& world, GameObject& lip)
{
    using namespace linetrailcontent;
    const Material* material = AddTrailMaterial(scene);
    // The material test comes first because the two calls after it dereference the pointer. The
    // trail is not attempted when the line fails.
    if (material == nullptr || !AddGuideLine(scene, world, *material) || !AddLipTrail(scene, lip, *material))
    {
        ErrorString("The start scene's line and trail could not be added.");
        return false;
    }
    return true;
}
