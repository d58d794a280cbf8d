#include "Tools/ContentBuilder/Scenes/TitleDemoContent.h"

#include <iterator>
#include <utility>

#include "Game/GameNames.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/Rider/CharacterSelector.h"
#include "Game/Rider/RunPlayer.h"
#include "Game/UI/GarageItem.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/ManagersResourcesContent.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/LineTrailContent.h"
#include "Tools/ContentBuilder/Scenes/GameDataCharacterColours.h"
#include "Tools/ContentBuilder/Scenes/GameDataGarageContent.h"
#include "Tools/ContentBuilder/Scenes/GameRiderContent.h"

namespace titledemocontent
{
namespace Demo = GameNames::TitleDemo;
namespace Characters = GameNames::Characters;
namespace Garage = GameNames::Garage;

constexpr float kDegreesToRadians = 0.01745329f;
// The runs go along the stage's z: turned a quarter, they cross the title camera's view from
// left to right in the strip between the heading and the tiles, far enough off for the whole run
// to show (the rider about a ninth of the screen's height).
const Vector3f kStagePosition(0.0f, 3.3f, 15.0f);
constexpr float kStageYaw = 90.0f;
// A character's look tints the rider's colours this far toward its card colour.
constexpr float kLookTint = 0.5f;

// Each item's character: the rider's own mesh under the item's mesh key and a material tinting
// the rider toward the item's card colour under its material key, so that the selector dresses the
// rider in a look of the same rig; the garage's preview and the riding scenes' appearance loader
// find the same look under the garage's folders.
bool AddCharacterLooks(SceneContent& scene, Mesh& riderMesh)
{
    Managed::Ref<System::Array> items = MakeGarageItems();
    for (int32_t i = 0; i < items->GetLength(); ++i)
    {
        const GarageItem& item = items->At<GarageItem>(i);
        Material* look = AddCastingPaintMaterial(scene);
        if (look == nullptr)
            return false;
        const core::string materialKey = System::String::ToUTF8(item.materialKey.Get());
        look->SetName(materialKey.c_str());
        const auto tint = [](float card) { return 1.0f + (card - 1.0f) * kLookTint; };
        look->GetSavedProperties().colors[ShaderPropertyName("_Color").id] =
            MaterialColor{tint(item.colour.r), tint(item.colour.g), tint(item.colour.b), 1.0f};
        const core::string meshKey = System::String::ToUTF8(item.meshKey.Get());
        for (const auto& [meshFolder, materialFolder] : {std::pair{Characters::kMeshPrefix, Characters::kMaterialPrefix},
                                                         std::pair{Garage::kMeshFolder, Garage::kMaterialFolder}})
            if (!ListResource((core::string(meshFolder) + meshKey).c_str(), riderMesh) ||
                !ListResource((core::string(materialFolder) + materialKey).c_str(), *look))
                return false;
    }
    return true;
}

// The model's own bike appearance is off, and the demo's stands on the stage: a loaded scene
// starts its scripts parent first, and the run player's start has the selector paint the bike
// through an appearance that has already taken the mesh (the model's would start after it, and
// then paint the player's own colours over the character's). The model's part-list setup stays:
// the lists are sorted once from the mesh's key colours by whichever bike of it starts first (the
// appearance sorts them before its paint), so the garage's and the demo's bikes share them in
// either order.
BikeAppearance* AddStageAppearance(SceneContent& scene, GameObject& stage, GameObject& rider)
{
    GameObject* bikeMesh = FindDescendant(rider, GameNames::GameRider::kBikeMesh);
    if (bikeMesh == nullptr)
        return nullptr;
    for (size_t i = 0; i < bikeMesh->GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<GameBehaviour*>(&bikeMesh->GetComponentAtIndex(i));
            behaviour != nullptr && behaviour->GetScriptClass() == &BikeAppearance::StaticClass())
            behaviour->SetEnabled(false);
    BikeAppearance* appearance = AddContentScriptOf<BikeAppearance>(scene.GetBuild(), stage);
    if (appearance != nullptr)
        appearance->target = ScriptingWrapperOf<VornaEngine::GameObject>(*bikeMesh);
    return appearance;
}

// The selector and the player on the rider's root, beside the recordings' tracking the garage
// rider holds; the selector before the player, which calls it at its start.
bool AddDemoScripts(SceneContent& scene, GameObject& stage, GameObject& rider)
{
    ContentBuild& build = scene.GetBuild();
    GameObject* riderMesh = FindDescendant(rider, GameNames::Appearance::kRiderMeshObject);
    auto* renderer = riderMesh != nullptr ? riderMesh->QueryComponent<SkinnedMeshRenderer>() : nullptr;
    BikeAppearance* appearance = AddStageAppearance(scene, stage, rider);
    if (renderer == nullptr || renderer->GetMesh() == nullptr || appearance == nullptr || !AddCharacterLooks(scene, *renderer->GetMesh()))
        return false;
    auto* selector = AddContentScriptOf<CharacterSelector>(build, rider);
    auto* player = AddContentScriptOf<RunPlayer>(build, rider);
    if (selector == nullptr || player == nullptr)
        return false;
    selector->riderRenderer = ScriptingWrapperOf<VornaEngine::SkinnedMeshRenderer>(*renderer);
    selector->appearance = appearance;
    selector->characterColours = MakeCharacterColours();
    namespace Recording = GameNames::Recording;
    player->recordings = System::Array::New(System::String::StaticClass(), int64_t(std::size(Recording::kDemoRecordings)));
    for (size_t i = 0; i < std::size(Recording::kDemoRecordings); ++i)
        player->recordings->SetRef(int32_t(i), System::String::New(Recording::kDemoRecordings[i]).Get());
    return true;
}
}

bool AddTitleDemo(SceneContent& scene)
{
    using namespace titledemocontent;
    // The recordings move the rider's root about its parent: the stage places them.
    GameObject& stage = scene.CreateGameObject(Demo::kStage, nullptr, kStagePosition);
    stage.GetTransform<Transform>()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, kStageYaw * kDegreesToRadians, 0.0f)));
    GameObject* rider = AddGarageRider(scene, &stage, Vector3f(0.0f, 0.0f, 0.0f));
    if (rider == nullptr || !AddDemoScripts(scene, stage, *rider))
    {
        ErrorString("The title's menu demo could not be built.");
        return false;
    }
    rider->SetName(Demo::kRider);
    return scene.AddHierarchy(stage);
}
