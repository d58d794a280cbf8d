/*
 * Draws quads into a render target with immediate-mode calls, once for each pass of the given
 * material. The drawing methods share one path: make the target active, push the matrices and load
 * a projection, let ForEachPass emit the quads, then pop the matrices. The active target is not
 * put back, so it stays set for whatever is drawn next.
 */
#include "Game/PostEffects/PostEffectHelper.h"

#include <cmath>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"

using VornaEngine::GL;
using VornaEngine::Material;
using VornaEngine::RenderTexture;

namespace PostEffects
{
namespace posteffecthelper
{
struct Rect
{
    float x1, y1, x2, y2;
};

// One quad, its texture's v running opposite to y.
void EmitQuad(const Rect& r, float z)
{
    // The corners follow the outline, from (x1, y1) by (x2, y1) and (x2, y2) to (x1, y2); in a
    // crossed order the quad would fold over itself.
    GL::TexCoord2(0.0f, 1.0f);
    GL::Vertex3(r.x1, r.y1, z);
    GL::TexCoord2(1.0f, 1.0f);
    GL::Vertex3(r.x2, r.y1, z);
    GL::TexCoord2(1.0f, 0.0f);
    GL::Vertex3(r.x2, r.y2, z);
    GL::TexCoord2(0.0f, 0.0f);
    GL::Vertex3(r.x1, r.y2, z);
}

// Every pass of the material, the count read again after each: a pass may change it.
template<class Emit>
void ForEachPass(Material& material, Emit emit)
{
    for (int32_t i = 0; i < material.GetPassCount(); ++i)
    {
        // Each pass is bound before its own begin and end pair, so emit runs once per pass and has
        // to send whole quads, four vertices each.
        material.SetPass(i);
        GL::BeginPrimitives(GL::kQuads);
        emit();
        GL::End();
    }
}

void SetMainTexture(Material& material, RenderTexture* source)
{
    material.SetTextureByName(System::String::New(GameNames::PostEffects::kMainTexture).Get(), source);
}
} // namespace posteffecthelper

void PostEffectHelper::DrawCameraFacingQuad(float distance, RenderTexture* source, RenderTexture* dest, Material* material,
                                            VornaEngine::Camera* camera)
{
    RenderTexture::SetActive(dest);
    Material& target = gamerequire::Require(material);
    posteffecthelper::SetMainTexture(target, source);
    VornaEngine::Camera& view = gamerequire::Require(camera);
    GL::PushMatrix();
    // With an identity model-view matrix the vertices below are taken in the camera's own space.
    GL::LoadIdentity();
    GL::LoadProjectionMatrix(view.GetProjectionMatrix());
    // The factor is pi / 180: a field of view of 60 degrees gives a half angle of 0.5236 radians
    // and a cotangent of 1.732.
    const float half = view.GetFieldOfView() * 0.5f * 0.017453292f;
    const float cot = std::cos(half) / std::sin(half);
    const float aspect = view.GetAspect();
    // The quad just fills the view at that distance. With 60 degrees, an aspect of 1.778 and a
    // distance of 10, y runs from -5.77 to 5.77 and x from -10.26 to 10.26.
    const posteffecthelper::Rect quad{aspect / -cot * distance, 1.0f / -cot * distance, aspect / cot * distance, 1.0f / cot * distance};
    posteffecthelper::ForEachPass(target, [&] { posteffecthelper::EmitQuad(quad, -distance); });
    GL::PopMatrix();
}

void PostEffectHelper::DrawTargetBorder(RenderTexture* dest, Material* material)
{
    RenderTexture::SetActive(dest);
    GL::PushMatrix();
    GL::LoadOrtho();
    RenderTexture& target = gamerequire::Require(dest);
    posteffecthelper::ForEachPass(gamerequire::Require(material), [&] {
        // On a target 200 texels wide w is 0.005, so the right strip runs from 0.995 to 1. The
        // strips overlap in the corners, where a blending pass therefore takes effect twice.
        const float w = 1.0f / float(target.GetWidth());
        const float h = 1.0f / float(target.GetHeight());
        posteffecthelper::EmitQuad({0.0f, 0.0f, w, 1.0f}, 0.1f);
        posteffecthelper::EmitQuad({1.0f - w, 0.0f, 1.0f, 1.0f}, 0.1f);
        posteffecthelper::EmitQuad({0.0f, 0.0f, 1.0f, h}, 0.1f);
        posteffecthelper::EmitQuad({0.0f, 1.0f - h, 1.0f, 1.0f}, 0.1f);
    });
    GL::PopMatrix();
}

void PostEffectHelper::DrawScreenQuad(float x1, float x2, float y1, float y2, RenderTexture* source, RenderTexture* dest, Material* material)
{
    RenderTexture::SetActive(dest);
    Material& target = gamerequire::Require(material);
    posteffecthelper::SetMainTexture(target, source);
    GL::PushMatrix();
    GL::LoadOrtho();
    // The parameters come as x1, x2, y1, y2, while Rect takes one corner after the other, hence
    // the changed order.
    posteffecthelper::ForEachPass(target, [&] { posteffecthelper::EmitQuad({x1, y1, x2, y2}, 0.1f); });
    GL::PopMatrix();
}

void PostEffectHelper::Start()
{
    VornaEngine::Debug::LogMessage(System::String::New(GameNames::PostEffects::kHelperNotice).Get());
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::PostEffectHelper, "PostEffects", "PostEffectHelper", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("");
    VORNA_METHOD(DrawCameraFacingQuad);
    VORNA_METHOD(DrawTargetBorder);
    VORNA_METHOD(DrawScreenQuad);
    VORNA_METHOD(Start);
VORNA_CLASS_END
