// AppearanceLoader: at a level's start the rider wears the garage's saved choice: the chosen
// record's mesh and material on the rider's skinned mesh renderer, its rider variant in the game
// data, and a localized livery where the language calls for one.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
class String;
}
namespace VornaEngine
{
class SkinnedMeshRenderer;
}

// One look: the rider variant text, the mesh key and the material key.
class AppearanceRecord : public System::Object
{
    VORNA_CLASS(AppearanceRecord, System::Object)
public:
    Managed::Ref<System::String> riderVariant;
    Managed::Ref<System::String> meshKey;
    Managed::Ref<System::String> materialKey;
};

class AppearanceLoader : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AppearanceLoader, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    // The record of garage order[position − 1]; positions and ids outside the arrays raise
    // IndexOutOfRangeException.
    void Apply();

    int32_t selectedPosition;
    Managed::Ref<VornaEngine::GameObject> rider;
    Managed::Ref<System::Array> records;
    Managed::Ref<VornaEngine::SkinnedMeshRenderer> riderRenderer;
};
