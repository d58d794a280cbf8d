/*
 * Makes one tinted material and hands it to the scene's shared assets, looking up both its shader
 * and its texture by name among what is already loaded. A missing shader stops the work with a
 * logged error, while a missing checker texture is tolerated.
 */
#include "Tools/ContentBuilder/Fixtures/MaterialContent.h"

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/TextureContent.h"

namespace materialcontent
{
// The first texture whose name matches wins, and null means none is loaded yet. Wrapping the name
// in core::string compares characters instead of pointers.
Texture2D* FindGroundChecker()
{
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindObjectsOfType(Texture2D::kClassID, textures, true);
    for (Object* texture : textures)
    {
        if (core::string(static_cast<Texture2D*>(texture)->GetName()) == kGroundCheckerName)
            return static_cast<Texture2D*>(texture);
    }
    return nullptr;
}
}

bool AddFirstMaterial(SceneContent& scene)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kFirstMaterialShader) : nullptr;
    // A null mapper ends here too. Returning before the material is produced leaves no half-made
    // object behind.
    if (shader == nullptr)
    {
        ErrorString(FormatString("The shader '%s' is missing: the first material cannot be made.", kFirstMaterialShader).c_str());
        return false;
    }
    Material& material = ProduceContentObject<Material>();
    material.SetName(kFirstMaterialName);
    material.SetShader(shader);
    MaterialSavedProperties& saved = material.GetSavedProperties();
    saved.colors[ShaderPropertyName("_Color").id] =
        MaterialColor{kFirstMaterialColor.r, kFirstMaterialColor.g, kFirstMaterialColor.b, kFirstMaterialColor.a};
    MaterialTexEnv& mainTex = saved.texEnvs[ShaderPropertyName("_MainTex").id];
    if (Texture2D* checker = materialcontent::FindGroundChecker())
        mainTex.texture = MaterialTextureRef(checker->GetInstanceID());
    return scene.AddSharedAsset(material);
}
