/*
 * Makes the game's shared assets for one build and hands them out to its scenes. AddGameAssets
 * fills a single static record and stamps it with the build as its last step; the getters compare
 * that stamp with their own build and refuse when it differs. The atlas layout is kept alongside
 * the material, because the scene object's sprite table must list the same rectangles that were
 * painted into the texture.
 */
#include "Tools/ContentBuilder/Assets/GameAssetsContent.h"

#include <cstring>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Tools/ContentBuilder/Assets/GameAtlasContent.h"
#include "Tools/ContentBuilder/Assets/GameAtlasLooks.h"
#include "Tools/ContentBuilder/Assets/GameFontContent.h"
#include "Tools/ContentBuilder/Assets/GameLocalizationContent.h"
#include "Tools/ContentBuilder/Assets/GameSoundContent.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "UIToolkit/UI/UIAtlas.h"

namespace gameassetscontent
{
// What AddGameAssets made for the build it ran for; the scenes of that build share it.
struct BuiltAssets
{
    // Set only after everything succeeded, so null also means that the last run failed.
    const ContentBuild* build = nullptr;
    std::vector<GameAtlasSprite> atlasLayout;
    Material* atlasMaterial = nullptr;
    // Index 0 is the regular font and index 1 the bold one.
    TextRenderingPrivate::Font* fonts[2] = {};
    // The names are held as bare pointers, so their text must outlive the record.
    std::vector<std::pair<const char*, AudioClip*>> sounds;
};

BuiltAssets& Built()
{
    static BuiltAssets s_Built;
    return s_Built;
}

// The build's assets, or null (logged) when AddGameAssets has not made them for it.
const BuiltAssets* For(const ContentBuild& build, const char* what)
{
    // Builds are told apart by address, not by content.
    if (Built().build != &build)
    {
        ErrorString(FormatString("The game's assets were not added to this build before %s was asked for.", what).c_str());
        return nullptr;
    }
    return &Built();
}

// Turns the packed layout into the managed list the atlas component reads, in layout order.
// Positions stay counted from the texture's top, as the packer gave them.
Managed::Ref<UIAtlas::SpriteList> SpriteTable(const std::vector<GameAtlasSprite>& layout)
{
    Managed::Ref<UIAtlas::SpriteList> table = Managed::New<UIAtlas::SpriteList>();
    for (const GameAtlasSprite& sprite : layout)
    {
        Managed::Ref<UISpriteInfo> info = Managed::New<UISpriteInfo>();
        info->name = System::String::New(sprite.look->name);
        info->SetArea(sprite.x, sprite.y, sprite.look->width, sprite.look->height);
        // One inset serves all four sides, so a look cannot have a border that differs from side
        // to side.
        const int32_t inset = sprite.look->inset;
        info->SetInsets(inset, inset, inset, inset);
        table->Add(info);
    }
    return table;
}
}

bool AddGameAssets(ContentBuild& build)
{
    using namespace gameassetscontent;
    BuiltAssets& built = Built();
    // Cleared before anything is made, so a failed run cannot leave an earlier build's assets on
    // offer.
    built = BuiltAssets();
    built.atlasLayout = LayOutGameAtlas();
    built.atlasMaterial = AddGameAtlasTexture(build, built.atlasLayout);
    built.fonts[0] = AddGameFont(build, false);
    built.fonts[1] = AddGameFont(build, true);
    // The string table and the sounds are added only once the atlas and both fonts exist, because
    // the chain stops at the first failure.
    if (built.atlasMaterial == nullptr || built.fonts[0] == nullptr || built.fonts[1] == nullptr || !AddGameLocalization(build) ||
        !AddGameSounds(build, built.sounds))
    {
        ErrorString("The game's generated assets could not be made.");
        return false;
    }
    built.build = &build;
    return true;
}

UIAtlas* AddGameAtlasObject(SceneContent& scene, GameObject* parent)
{
    using namespace gameassetscontent;
    const BuiltAssets* built = For(scene.GetBuild(), "the UI atlas");
    if (built == nullptr)
        return nullptr;
    GameObject& object = scene.CreateGameObject("UIAtlas", parent, Vector3f(0.0f, 0.0f, 0.0f));
    // The component alone is not enough: the fields below are set on its managed instance, so a
    // behaviour without one is treated as a failure.
    GameBehaviour* behaviour = AddContentScriptComponent(scene.GetBuild(), object, &UIAtlas::StaticClass());
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
    {
        ErrorString("The game's UI atlas could not be added.");
        return nullptr;
    }
    auto* atlas = static_cast<UIAtlas*>(behaviour->GetInstance());
    atlas->atlasMaterial = static_cast<VornaEngine::Material*>(GetOrCreateScriptingWrapper(built->atlasMaterial));
    atlas->spriteInfos = SpriteTable(built->atlasLayout);
    // Only a root object is registered with the scene here; a parented one is left to its parent's
    // hierarchy.
    if (parent == nullptr && !scene.AddHierarchy(object))
        return nullptr;
    return atlas;
}

TextRenderingPrivate::Font* GetGameFont(ContentBuild& build, bool bold)
{
    const gameassetscontent::BuiltAssets* built = gameassetscontent::For(build, "a font");
    return built != nullptr ? built->fonts[bold ? 1 : 0] : nullptr;
}

AudioClip* GetGameSound(ContentBuild& build, const char* name)
{
    const gameassetscontent::BuiltAssets* built = gameassetscontent::For(build, "a sound");
    if (built == nullptr)
        return nullptr;
    // Names are compared by text, so the caller need not pass the same pointer. A null name
    // matches nothing and falls through to the error, where it is shown as empty text.
    for (const auto& [clipName, clip] : built->sounds)
        if (name != nullptr && std::strcmp(clipName, name) == 0)
            return clip;
    ErrorString(FormatString("The game has no sound '%s'.", name != nullptr ? name : "").c_str());
    return nullptr;
}
