/*
 * Draws a small atlas texture texel by texel, makes a material over it, and puts both behind a
 * scripted object in the fixture's single scene. AddToolkitFixtureUI runs the chain: texture, then
 * material, then object and scripts, each step needing the one before. The atlas picture itself is
 * a pure function of the texel's position, so it can be asked for any texel without the texture.
 */
#include "Tools/ContentBuilder/Fixtures/UIToolkitFixtureContent.h"

#include <cstring>

#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/UIToolkitShaderContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixture.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureDragDrop.h"

namespace toolkitfixturecontent
{
constexpr ColorRGBA32 kWhite(255, 255, 255, 255);
constexpr ColorRGBA32 kClear(0, 0, 0, 0);

// Returns null if the texture's memory cannot be allocated or its first level cannot be written.
Texture2D* MakeAtlasTexture()
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(kToolkitFixtureTextureName);
    if (!texture.Allocate(kToolkitFixtureAtlasWidth, kToolkitFixtureAtlasHeight, kTexFormatRGBA32, 0, 1, -1, nullptr))
        return nullptr;
    ImageView level;
    if (!texture.GetWritableImageView(0, 0, level))
        return nullptr;
    // Image rows run from the bottom; the atlas counts from the top.
    for (int32_t y = 0; y < kToolkitFixtureAtlasHeight; ++y)
        for (int32_t x = 0; x < kToolkitFixtureAtlasWidth; ++x)
        {
            // Row 0 of the image takes atlas row 31 and row 31 takes atlas row 0. The copy of 4
            // bytes per texel relies on the RGBA32 format asked for above.
            const ColorRGBA32 texel = ToolkitFixtureAtlasTexel(x, kToolkitFixtureAtlasHeight - 1 - y);
            std::memcpy(level.GetRowPtr(y) + x * 4, &texel, 4);
        }
    // Nearest filtering keeps neighbouring shapes of the atlas from blending at their edges, as
    // they touch without padding.
    texture.SetFilterMode(kTexFilterNearest);
    texture.SetWrapMode(kTexWrapClamp);
    return &texture;
}

Material* MakeAtlasMaterial(Texture2D& texture)
{
    // The shader is looked up by name, so it must be known to the script mapper before this runs;
    // otherwise no material is made.
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kUIColoredShaderName) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material& material = ProduceContentObject<Material>();
    material.SetName(kToolkitFixtureMaterialName);
    material.SetShader(shader);
    // The texture is referred to by instance ID, so it has to exist before the material.
    material.GetSavedProperties().texEnvs[ShaderPropertyName("_MainTex").id].texture = MaterialTextureRef(texture.GetInstanceID());
    return &material;
}

const SceneContentFunction kToolkitFixtureContents[] = {&AddToolkitFixtureUI};
const BuildScene kToolkitFixtureScenes[] = {
    {"Assets/Scenes/ToolkitFixture.scene", kToolkitFixtureContents, sizeof(kToolkitFixtureContents) / sizeof(kToolkitFixtureContents[0])},
};
} // namespace toolkitfixturecontent

ColorRGBA32 ToolkitFixtureAtlasTexel(int32_t x, int32_t y)
{
    using namespace toolkitfixturecontent;
    // The shapes fill only the top 24 of the 32 rows.
    if (y >= 24)
        return kClear;
    if (x < 16)
        return y < 16 ? kWhite : kClear;
    if (x < 40)
    {
        // The panel is 24 by 24 texels from x = 16, cut into thirds of 8: only x 24 to 31 with y 8
        // to 15 is centre.
        const bool border = x < 24 || x >= 32 || y < 8 || y >= 16;
        return border ? kToolkitFixturePanelBorder : kToolkitFixturePanelCentre;
    }
    if (x < 56 && y < 16)
    {
        // Measured from the texel's middle to the circle's centre (48, 8), radius 8. Texel (40, 7)
        // gives 56.25 + 0.25 = 56.5, inside 64 and white; the corner (40, 0) gives 112.5 and stays
        // clear.
        const float dx = float(x) + 0.5f - 48.0f, dy = float(y) + 0.5f - 8.0f;
        return dx * dx + dy * dy <= 64.0f ? kWhite : kClear;
    }
    return kClear;
}

bool AddToolkitFixtureUI(SceneContent& scene)
{
    using namespace toolkitfixturecontent;
    Texture2D* texture = MakeAtlasTexture();
    Material* material = texture != nullptr ? MakeAtlasMaterial(*texture) : nullptr;
    GameObject& gameObject = scene.CreateGameObject(kToolkitFixtureObjectName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    GameBehaviour* behaviour =
        material != nullptr ? AddContentScriptComponent(scene.GetBuild(), gameObject, &BmxSamples::ToolkitFixture::StaticClass()) : nullptr;
    if (behaviour == nullptr)
    {
        // One message stands for three causes, since a missing texture or material also leaves the
        // behaviour null.
        ErrorString(FormatString("The toolkit fixture could not be made (atlas texture, material on '%s', script).", kUIColoredShaderName).c_str());
        return false;
    }
    auto& script = *static_cast<BmxSamples::ToolkitFixture*>(behaviour->GetInstance());
    script.atlasMaterial = static_cast<VornaEngine::Material*>(GetOrCreateScriptingWrapper(material));
    // The drag and drop beside the fixture's UI.
    if (AddContentScriptComponent(scene.GetBuild(), gameObject, &BmxSamples::ToolkitFixtureDragDrop::StaticClass()) == nullptr)
    {
        ErrorString("The toolkit fixture's drag and drop could not be made.");
        return false;
    }
    return scene.AddSharedAsset(*texture) && scene.AddSharedAsset(*material) && scene.AddHierarchy(gameObject);
}

// The table is static: the caller gets a pointer to it and must not free it.
const BuildScene* GetToolkitFixtureScenes(size_t& outCount)
{
    outCount = sizeof(toolkitfixturecontent::kToolkitFixtureScenes) / sizeof(toolkitfixturecontent::kToolkitFixtureScenes[0]);
    return toolkitfixturecontent::kToolkitFixtureScenes;
}
