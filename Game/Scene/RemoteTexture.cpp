/*
 * The start routine fetches a picture and keeps it in the texture field, which ties its two halves
 * together: the routine fills it and the destroy message empties it through ReleaseTexture. The
 * widget only receives the picture after the download has ended without an error.
 */
#include "Game/Scene/RemoteTexture.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Networking/WWW.h"
#include "UIToolkit/UI/UITexture.h"

using gamerequire::Require;

void RemoteTexture::Construct()
{
    url = System::String::New("");
    pixelPerfect = true;
}

Managed::Enumerator RemoteTexture::Start()
{
    if (url == nullptr || url->GetLength() == 0)
        co_return;
    Managed::Ref<VornaEngine::WWW> download = Managed::New<VornaEngine::WWW>();
    download->ConstructFromUrl(url.Get());
    // Yielding suspends the routine on the download; the error and the picture below are read only
    // after it resumes.
    co_yield download;
    // A failed download's bytes (an error page, or nothing) are no picture.
    if (download->GetError() == nullptr)
    {
        texture = download->GetTexture();
        if (VornaEngine::Object::OperatorBool(texture.Get()))
        {
            UITexture& widget = Require(GetComponent<UITexture>());
            widget.SetMainTexture(texture.Get());
            // Snapping follows the texture assignment because the size is taken from the new
            // picture.
            if (pixelPerfect)
                widget.SnapToPixels();
        }
    }
    download->Dispose();
}

void RemoteTexture::ReleaseTexture()
{
    // The field holds nothing when the url was empty or the download failed, so the test skips the
    // destroy.
    if (VornaEngine::Object::OperatorBool(texture.Get()))
        VornaEngine::Object::DestroyWithoutDelay(texture.Get());
}

VORNA_CLASS_BEGIN(RemoteTexture, "", "RemoteTexture", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(url).Public();
    VORNA_FIELD(pixelPerfect).Public();
    VORNA_FIELD(texture).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(ReleaseTexture);
VORNA_CLASS_END
