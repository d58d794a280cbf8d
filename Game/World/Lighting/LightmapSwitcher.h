// LightmapSwitcher: picks one of four lightmap sets from the cloud flags at start, places the
// set's object at its fixed position and hands the scene a one-entry lightmap list whose light
// texture is the set's lightmap (left empty when the resource is not exactly a 2D texture).
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

class LightmapSwitcher : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LightmapSwitcher, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kSets = 4;

    void Start();
    // InvalidCastException when the set's resource is not a game object.
    void PlaceSetObject(int32_t set);
    // A set outside 1…4 gives one empty entry.
    static void ApplyLightmap(int32_t set);

    int32_t lightmapSet;
    VornaEngine::Vector3 setPosition1;
    VornaEngine::Vector3 setPosition2;
    VornaEngine::Vector3 setPosition3;
    VornaEngine::Vector3 setPosition4;
};
