// GarageItem: one entry of the main menu's item list, stored inline in the array; item n is at
// index n - 1. The garage shows its name card (name, icon, colour) and its preview (mesh,
// material, clip and turn), and the camera rig goes to its anchor when the garage opens on it.
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace System
{
class String;
}
namespace VornaEngine
{
class Object;
class Transform;
}

struct GarageItem
{
    Managed::Ref<System::String> displayName;
    Managed::Ref<System::String> iconSprite;
    // Kept for the scene data; nothing reads it.
    Managed::Ref<VornaEngine::Object> linkedObject;
    Managed::Ref<System::String> meshKey;
    Managed::Ref<System::String> materialKey;
    Managed::Ref<System::String> animationName;
    Managed::Ref<VornaEngine::Transform> anchor;
    // Degrees about Y given to the preview's turntable.
    float previewYaw;
    VornaEngine::Color colour;
};
VORNA_DECLARE_VALUE_TYPE(GarageItem)
