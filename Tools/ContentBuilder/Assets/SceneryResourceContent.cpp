/*
 * Helpers that make, store and look up the scenery's shared assets. Materials and blocks are
 * assembled from objects the caller already has and refer to them by instance ID. Prefabs and
 * assets go into the same file as the shaders; a prefab is also listed under a path, which is how
 * FindSceneryResource finds it again.
 */
#include "Tools/ContentBuilder/Assets/SceneryResourceContent.h"

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ManagersResourcesContent.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

Object* FindSceneryResource(const char* path)
{
    ResourceManager* resources = GetResourceManager();
    if (resources == nullptr)
        return nullptr;
    // Several entries may share a path; the first one is returned. An empty range means that the
    // path is not listed.
    const ResourceManager::Range range = resources->GetPathRange(path);
    return range.first != range.second ? Object::IDToPointer(range.first->second.GetInstanceID()) : nullptr;
}

bool AddSceneryPrefab(ContentBuild& build, const char* path, GameObject& root)
{
    // The path is listed only once the hierarchy has been added, so a failed add leaves no entry
    // behind.
    return AddGameObjectHierarchy(build, kShaderAssetsFile, root) && ListResource(path, root);
}

bool AddSceneryAsset(ContentBuild& build, Object& asset)
{
    // With no path listed, FindSceneryResource cannot return this asset; it is reached through the
    // objects that refer to it.
    return build.Add(kShaderAssetsFile, asset);
}

Material* MakeSceneryMaterial(const char* name, const char* shaderName, Texture& texture, const char* colorProperty, const ColorRGBAf& color)
{
    // The shader is looked up before the material is made, so a missing shader leaves no half-made
    // material. A missing mapper is treated the same way.
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr)
    {
        ErrorString(FormatString("The material '%s' needs the shader '%s', which is not mapped.", name, shaderName).c_str());
        return nullptr;
    }
    Material& material = ProduceContentObject<Material>();
    material.SetName(name);
    material.SetShader(shader);
    MaterialSavedProperties& saved = material.GetSavedProperties();
    // Values are keyed by the property name's ID. Without a colour property the color argument is
    // ignored.
    if (colorProperty != nullptr)
        saved.colors[ShaderPropertyName(colorProperty).id] = MaterialColor{color.r, color.g, color.b, color.a};
    saved.texEnvs[ShaderPropertyName("_MainTex").id].texture = MaterialTextureRef(texture.GetInstanceID());
    return &material;
}

GameObject* AddSceneryBlock(const char* name, GameObject* parent, Mesh& cube, Material& material, const Vector3f& position,
                            const Vector3f& size)
{
    GameObject& block = *CreateGameObject(name);
    Transform& transform = *block.QueryComponent<Transform>();
    if (parent != nullptr)
        transform.SetParent(parent->QueryComponent<Transform>(), false);
    // Set after the parent, so both values are relative to it. The unit cube is centred on its
    // origin, so the position is the block's centre: a block 0.5 high that stands on y = 0 needs y
    // = 0.25.
    transform.SetLocalPosition(position);
    transform.SetLocalScale(size);
    auto* filter = static_cast<MeshFilter*>(AddComponentByClassID(block, MeshFilter::kClassID));
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(block, MeshRenderer::kClassID));
    if (filter == nullptr || renderer == nullptr)
    {
        ErrorString(FormatString("The scenery block '%s' could not be made.", name).c_str());
        return nullptr;
    }
    filter->SetSharedMesh(cube.GetInstanceID());
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(0, material.GetInstanceID());
    return &block;
}
