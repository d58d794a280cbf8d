/*
 * Dresses a rider model as a randomly picked character that is neither the one it last showed nor
 * the player's own selection. Start finds the menu, whose item table supplies the mesh and
 * material names, so it has to run before PickCharacter. The pick draws from the shared character
 * order, then swaps mesh, material and part colours together.
 */
#include "Game/Rider/CharacterSelector.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/Rider/PartColourSet.h"
#include "Game/UI/MainMenu.h"
#include "Game/UI/GarageItem.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Physics/Mesh.h"

using gamerequire::Require;
namespace Characters = GameNames::Characters;

namespace
{
constexpr int32_t kHiddenCharacter = 16;
constexpr int32_t kShownInstead = 15;

// Maps an entry of the order to the character to display: an entry of 16 comes back as 15, others
// unchanged.
int32_t ShownCharacter(System::Array& order, int32_t index)
{
    const int32_t c = order.At<int32_t>(index);
    return c == kHiddenCharacter ? kShownInstead : c;
}
}

void CharacterSelector::Start()
{
    menu = Require(VornaEngine::GameObject::Find(System::String::New(GameNames::Controls::kMenuObject).Get())).GetComponent<MainMenu>();
}

void CharacterSelector::PickCharacter()
{
    System::Array& table = Require(Require(menu).items);
    System::Array& order = Require(Require(GameDataManager::GetInstance()).characterOrder);
    const int32_t slot = VornaEngine::PlayerPrefs::GetInt(System::String::New(Characters::kSelectedKey).Get(), 1);
    // The stored slot counts from 1, so slot 3 reads order index 2. A slot outside the order
    // leaves only the current character excluded.
    const bool ownKnown = slot >= 1 && slot <= order.GetLength();
    const int32_t own = ownKnown ? order.At<int32_t>(slot - 1) : 0;
    auto qualifies = [&](int32_t c) { return c != currentCharacter && !(ownKnown && own == c); };
    const int32_t count = table.GetLength() < order.GetLength() ? table.GetLength() : order.GetLength();
    bool any = false;
    // Proves that at least one candidate exists, since the redraw loop below would otherwise never
    // end. With none, the rider keeps its present look.
    for (int32_t r = 0; r < count && !any; ++r)
        any = qualifies(ShownCharacter(order, r));
    if (!any)
        return;
    int32_t c;
    do
        c = ShownCharacter(order, VornaEngine::Random::RangeInt(0, count));
    while (!qualifies(c));

    // Holds the character after the 16 to 15 mapping, so the next pick rejects both entries if 15
    // is showing.
    currentCharacter = c;
    // Character numbers start at 1 while the item table and the colour sets start at 0: character
    // 4 uses index 3 in both.
    const GarageItem& entry = table.At<GarageItem>(c - 1);
    VornaEngine::SkinnedMeshRenderer& renderer = Require(riderRenderer);
    const core::string meshPath = core::string(Characters::kMeshPrefix) + System::String::ToUTF8(entry.meshKey.Get());
    renderer.SetSharedMesh(VornaEngine::Resources::LoadOf<VornaEngine::Mesh>(System::String::New(meshPath).Get()).Get());
    const core::string materialPath = core::string(Characters::kMaterialPrefix) + System::String::ToUTF8(entry.materialKey.Get());
    Managed::Ref<VornaEngine::Object> material = VornaEngine::Resources::LoadAnyType(System::String::New(materialPath).Get());
    renderer.SetMaterial(Managed::As<VornaEngine::Material>(material.Get()));
    Require(appearance).PaintAll(Managed::Cast<PartColourSet>(Require(characterColours).GetRef(c - 1)));
}

VORNA_CLASS_BEGIN(CharacterSelector, "", "CharacterSelector", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(menu);
    VORNA_FIELD(riderRenderer).Public();
    VORNA_FIELD(appearance).Public();
    // The element type has to agree with the PartColourSet cast in PickCharacter.
    VORNA_FIELD(characterColours).Public().Type(Managed::ClassOf<PartColourSet>::Get().GetArrayClass());
    VORNA_FIELD(currentCharacter).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(PickCharacter);
VORNA_CLASS_END
