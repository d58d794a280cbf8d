#include "Game/Menus/SnapshotRenderer.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"

void SnapshotRenderer::Render()
{
    VornaEngine::Camera& camera = gamerequire::Require(GetComponent<VornaEngine::Camera>());
    if (VornaEngine::RenderTexture* previous = Managed::Cast<VornaEngine::RenderTexture>(camera.GetTargetTexture().Get()))
        previous->Release();
    const int32_t width = VornaEngine::Screen::GetWidth();
    Managed::Ref<VornaEngine::RenderTexture> target = Managed::New<VornaEngine::RenderTexture>();
    // The ratio is a single-precision constant divided at double precision, so 1334 wide gives
    // 724.99998… and a height of 724, as on the devices.
    target->ConstructWithDepth(width, int32_t(double(width) / double(1.84f)), 16);
    target->SetAntiAliasing(2);
    camera.SetTargetTexture(target.Get());
    camera.Render();
}

VORNA_CLASS_BEGIN(SnapshotRenderer, "", "SnapshotRenderer", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Render);
VORNA_CLASS_END
