/*
 * Sets up one of four scenery variants when the object starts. Start copies the named position
 * table into the position fields, stores the chosen set number, then passes that number to the
 * placing step and to the lightmap step. Both steps count sets from 1 and do their own range
 * check, so a number outside the range places no object but still installs a lightmap list.
 */
#include "Game/World/Lighting/LightmapSwitcher.h"

#include <iterator>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/World/Level/ThemeFlags.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/LightmapData.h"
#include "ScriptingAPI/Graphics/LightmapSettings.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

using gamerequire::Require;

// Start reads kSets entries from this table, so a shorter one would be read past its end; a
// mismatch stops the build instead.
static_assert(std::size(GameNames::Scenery::kLightmapSetPositions) == LightmapSwitcher::kSets, "one position per lightmap set");

void LightmapSwitcher::Start()
{
    // The pointers let one loop fill four separate fields; index i belongs to set i + 1.
    VornaEngine::Vector3* positions[] = {&setPosition1, &setPosition2, &setPosition3, &setPosition4};
    for (int32_t i = 0; i < kSets; ++i)
    {
        const GameNames::Scenery::SetPosition& at = GameNames::Scenery::kLightmapSetPositions[i];
        *positions[i] = VornaEngine::Vector3{at.x, at.y, at.z};
    }
    lightmapSet = themeflags::ChooseLightmapSet();
    PlaceSetObject(lightmapSet);
    ApplyLightmap(lightmapSet);
}

void LightmapSwitcher::PlaceSetObject(int32_t set)
{
    // Both tables below are indexed with set - 1, so set 3 reads index 2 and set 0 would read
    // before the start.
    if (set < 1 || set > kSets)
        return;
    const VornaEngine::Vector3 positions[] = {setPosition1, setPosition2, setPosition3, setPosition4};
    Managed::Ref<VornaEngine::Object> loaded =
        VornaEngine::Resources::LoadAnyType(System::String::New(GameNames::Themes::kLightmapObjectPaths[set - 1]).Get());
    Managed::Ref<VornaEngine::GameObject> placed = VornaEngine::Object::CloneTyped<VornaEngine::GameObject>(loaded.Get());
    Require(Require(placed).GetTransform()).SetPosition(positions[set - 1]);
}

void LightmapSwitcher::ApplyLightmap(int32_t set)
{
    Managed::Ref<VornaEngine::LightmapData> entry = Managed::New<VornaEngine::LightmapData>();
    if (set >= 1 && set <= kSets)
    {
        Managed::Ref<VornaEngine::Object> loaded =
            VornaEngine::Resources::LoadAnyType(System::String::New(GameNames::Themes::kLightmapTexturePaths[set - 1]).Get());
        // The class must match exactly: a class derived from Texture2D is refused too, and the
        // entry then keeps no texture. The cast below relies on this test.
        if (loaded != nullptr && &loaded->GetClass() == &VornaEngine::Texture2D::StaticClass())
            entry->SetLightmapTexture(static_cast<VornaEngine::Texture2D*>(loaded.Get()));
    }
    // The new list is installed even when no texture was found, so the scene's earlier list is
    // replaced in either case.
    Managed::Ref<System::Array> lightmaps = System::Array::New(VornaEngine::LightmapData::StaticClass(), 1);
    lightmaps->SetRef(0, entry.Get());
    VornaEngine::LightmapSettings::SetLightmaps(lightmaps.Get());
}

VORNA_CLASS_BEGIN(LightmapSwitcher, "", "LightmapSwitcher", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(lightmapSet).Public();
    VORNA_FIELD(setPosition1);
    VORNA_FIELD(setPosition2);
    VORNA_FIELD(setPosition3);
    VORNA_FIELD(setPosition4);
    VORNA_METHOD(Start);
    VORNA_METHOD(PlaceSetObject);
    VORNA_METHOD(ApplyLightmap);
VORNA_CLASS_END
