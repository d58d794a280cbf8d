/*
 * Serves the curve animator's requests from the renderer on the same object. Both setters reach
 * the material through GetMaterial, so the colour, the texture and the animated float land on one
 * material. It is looked up on every call, so a material swapped on the renderer is used from the
 * next call on.
 */
#include "Game/World/Movers/CurveAnimatorRenderer.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

using gamerequire::Require;

namespace
{
constexpr const char kColorProperty[] = "_Color";
}

Managed::Ref<VornaEngine::Material> CurveAnimatorRenderer::GetMaterial()
{
    return Require(GetComponent<VornaEngine::Renderer>()).GetSharedMaterial();
}

void CurveAnimatorRenderer::SetColor(const VornaEngine::Color& color)
{
    Require(GetMaterial()).SetColorByName(System::String::New(kColorProperty).Get(), color);
}

void CurveAnimatorRenderer::SetTexture(VornaEngine::Texture* texture)
{
    Require(GetMaterial()).SetMainTexture(texture);
}

VORNA_CLASS_BEGIN(CurveAnimatorRenderer, "", "CurveAnimatorRenderer", GetGameAssembly, Managed::kClassPublic)
VORNA_CLASS_END
