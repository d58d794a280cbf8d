// VornaEngine.LightmapData: one lightmap slot a script hands to the scene: the lightmap texture
// and a second texture of the same slot, both null when made.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace VornaEngine
{
class LightmapData : public System::Object
{
    VORNA_CLASS(LightmapData, System::Object)
public:
    void Construct() {}
    void SetLightmapTexture(Texture2D* texture) { m_Light = texture; }

    Managed::Ref<Texture2D> m_Light;
    Managed::Ref<Texture2D> m_Dir;
};
}
