/*
 * Dresses the rider through a chain of lookups: the saved position indexes the garage order, the
 * id found there indexes the records, and the record's keys name the mesh and material to load.
 * Start has to run before Apply, because it fills in the renderer and the position that Apply
 * reads. Apply also copies the rider variant into the shared game data, then goes through the
 * livery table for a texture that replaces the material's main one.
 */
#include "Game/Audio/AppearanceLoader.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Physics/Mesh.h"

using gamerequire::Require;
namespace GarageNames = GameNames::Garage;

namespace
{
Managed::Ref<System::String> InFolder(const char* folder, const System::String* key)
{
    // Joins folder and key with nothing between them, so any separator has to be part of the
    // folder constant.
    return System::String::New(core::string(folder) + System::String::ToUTF8(key));
}
}

void AppearanceLoader::Construct()
{
    // 1 is the lowest position Apply can use, since it subtracts 1; Start's read falls back to the
    // same value when nothing is saved.
    selectedPosition = 1;
}

void AppearanceLoader::Start()
{
    riderRenderer = Require(rider).GetComponent<VornaEngine::SkinnedMeshRenderer>();
    selectedPosition = VornaEngine::PlayerPrefs::GetInt(System::String::New(GarageNames::kSelectedPositionKey).Get(), 1);
    Apply();
}

void AppearanceLoader::Apply()
{
    GameDataManager& data = Require(GameDataManager::GetInstance());
    // Positions and ids both count from 1 and the arrays from 0, so each lookup subtracts 1:
    // position 3 reads order element 2, and an id of 5 found there selects record element 4.
    const int32_t id = Require(data.characterOrder).At<int32_t>(selectedPosition - 1);
    AppearanceRecord& record = Require(Managed::Cast<AppearanceRecord>(Require(records).GetRef(id - 1)));
    VornaEngine::SkinnedMeshRenderer& renderer = Require(riderRenderer);
    renderer.SetSharedMesh(
        VornaEngine::Resources::LoadOf<VornaEngine::Mesh>(InFolder(GarageNames::kMeshFolder, record.meshKey.Get()).Get()).Get());
    renderer.SetMaterial(
        VornaEngine::Resources::LoadOf<VornaEngine::Material>(InFolder(GarageNames::kMaterialFolder, record.materialKey.Get()).Get()).Get());
    data.StateObject01 = record.riderVariant;
    const core::string meshKey = System::String::ToUTF8(record.meshKey.Get());
    for (const GarageNames::Livery& livery : GarageNames::kLiveries)
    {
        // The mesh key is compared first, so a term is translated only for an entry that fits the
        // chosen mesh; the livery then needs the translation to equal the comparison text.
        if (meshKey != livery.meshKey ||
            System::String::ToUTF8(TermLocalizer::GetTranslation(System::String::New(livery.term).Get()).Get()) != GarageNames::kLiveryComparison)
            continue;
        VornaEngine::Debug::LogMessage(System::String::New(GarageNames::kLiveryApplied).Get());
        // The texture goes onto the material set above, so this has to follow SetMaterial. The
        // loop does not stop at a match: with two matching entries the later texture stays.
        Require(renderer.GetMaterial())
            .SetMainTexture(VornaEngine::Resources::LoadOf<VornaEngine::Texture>(System::String::New(livery.texturePath).Get()).Get());
    }
}

VORNA_CLASS_BEGIN(AppearanceRecord, "", "AppearanceRecord", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(riderVariant).Public();
    VORNA_FIELD(meshKey).Public();
    VORNA_FIELD(materialKey).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AppearanceLoader, "", "AppearanceLoader", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(selectedPosition);
    VORNA_FIELD(rider).Public();
    // The member is a plain System::Array, which does not say what it holds, so the element class
    // is given here.
    VORNA_FIELD(records).Public().Type(Managed::ClassOf<AppearanceRecord>::Get().GetArrayClass());
    VORNA_FIELD(riderRenderer);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Apply);
VORNA_CLASS_END
