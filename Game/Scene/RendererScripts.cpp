/*
 * Both scripts change how a renderer draws without editing a shared material asset. The scroller
 * keeps a running offset and writes it to one material each frame, while the queue setter makes a
 * single copy at start and holds it until it is destroyed.
 */
#include "Game/Scene/RendererScripts.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

using gamerequire::Require;

void UVScroller::Construct()
{
    scrollSpeed = VornaEngine::Vector2{1.0f, 0.0f};
    textureName = System::String::New(GameNames::SceneScripts::kScrolledTexture);
}

void UVScroller::Update()
{
    const float dt = VornaEngine::Time::GetDeltaTime();
    // The offset advances before the enabled test, so scrolling goes on while the renderer is off
    // and no jump back occurs when it returns. At the default speed, a frame of 0.02 s adds 0.02
    // to x and nothing to y.
    offset = VornaEngine::Vector2{offset.x + scrollSpeed.x * dt, offset.y + scrollSpeed.y * dt};
    VornaEngine::Renderer& renderer = Require(GetComponent<VornaEngine::Renderer>());
    if (!renderer.GetEnabled())
        return;
    Managed::Ref<System::Array> materials = renderer.GetMaterials();
    Require(static_cast<VornaEngine::Material*>(Require(materials).GetRef(materialIndex))).SetTextureOffsetByName(textureName.Get(), offset);
}

void RenderQueueSetter::Construct()
{
    renderQueue = 3000;
}

void RenderQueueSetter::Start()
{
    VornaEngine::Renderer& renderer = Require(GetComponent<VornaEngine::Renderer>());
    copy = Managed::New<VornaEngine::Material>();
    // Setting the queue on a copy leaves other users of the shared material in their old draw
    // order.
    copy->ConstructCopy(renderer.GetSharedMaterial().Get());
    copy->SetRenderQueue(renderQueue);
    renderer.SetMaterial(copy.Get());
}

void RenderQueueSetter::OnDestroy()
{
    // Without a completed Start there is no copy to destroy.
    if (VornaEngine::Object::OperatorBool(copy.Get()))
        VornaEngine::Object::DestroyWithoutDelay(copy.Get());
}

VORNA_CLASS_BEGIN(UVScroller, "", "UVScroller", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(materialIndex).Public();
    VORNA_FIELD(scrollSpeed).Public();
    VORNA_FIELD(textureName).Public();
    VORNA_FIELD(offset);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(RenderQueueSetter, "", "RenderQueueSetter", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(renderQueue).Public();
    VORNA_FIELD(copy);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDestroy);
VORNA_CLASS_END
