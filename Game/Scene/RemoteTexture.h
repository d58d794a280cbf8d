// RemoteTexture: at start downloads a picture from url (the legacy WWW, waited on by the start
// routine) and shows it in the toolkit texture on its object, sized to it when pixelPerfect is
// set; the download is disposed once the routine ends. An empty url (the default) fetches nothing;
// a failed download leaves the widget as it was. The picture is destroyed with the object.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class String;
}
namespace VornaEngine
{
class Texture2D;
}

class RemoteTexture : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RemoteTexture, VornaEngine::GameBehaviour)
public:
    void Construct();
    Managed::Enumerator Start();
    void OnDestroy() { ReleaseTexture(); }
    void ReleaseTexture();

    // --- Fields, in declaration order ---
    Managed::Ref<System::String> url;
    bool pixelPerfect;
    Managed::Ref<VornaEngine::Texture2D> texture;
};
