/*
 * Answers the scripts' sprite and sprite-renderer calls from plain records the tests own, and
 * makes the textures and materials those tests draw with. A made sprite or renderer carries its
 * record's address as its cached pointer, and the registered functions cast that pointer back to
 * read or write the record. What is made goes into one of two lists, which ReleaseSpriteFixtures
 * empties in different ways: bound objects lose their pointer, the others are destroyed.
 * RegisterSpriteCalls has to run before scripts reach a fixture through these calls.
 */
#include "Tests/UIToolkit/UI/UIToolkitSpriteFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/Shader.h"
#include "ScriptingAPI/Graphics/Shader.h"

using VornaEngine::Rect;
using VornaEngine::Vector2;

namespace
{
// Textures, shaders and materials in the order they were made; the release walks them backwards.
std::vector<Managed::Ref<VornaEngine::Object>> s_Made;
// Sprites and renderers whose cached pointer is a test's record. They are unbound on release, not
// destroyed.
std::vector<Managed::Ref<VornaEngine::Object>> s_Bound;

UIToolkitSpriteFixtures::SpriteRecord& SpriteRecordOf(VornaEngine::Sprite* sprite)
{
    // The cast is unchecked: the sprite must come from MakeSprite and not be released yet.
    return *static_cast<UIToolkitSpriteFixtures::SpriteRecord*>(sprite->GetCachedPtr());
}

void SpriteFixtureRect(VornaEngine::Sprite* sprite, Rect* value)
{
    *value = SpriteRecordOf(sprite).rect;
}

void SpriteFixtureTextureRect(VornaEngine::Sprite* sprite, Rect* value)
{
    *value = SpriteRecordOf(sprite).textureRect;
}

void SpriteFixtureOffset(VornaEngine::Sprite* sprite, Vector2* value)
{
    *value = SpriteRecordOf(sprite).offset;
}

VornaEngine::Texture2D* SpriteFixtureTexture(VornaEngine::Sprite* sprite)
{
    // A raw pointer goes out; the record's own reference stays with the record.
    return SpriteRecordOf(sprite).texture.Get();
}

void SpriteFixtureSetSprite(VornaEngine::SpriteRenderer* renderer, VornaEngine::Sprite* sprite)
{
    auto& record = *static_cast<UIToolkitSpriteFixtures::RendererRecord*>(renderer->GetCachedPtr());
    record.sprite = sprite;
    // Counts each assignment, even of the same sprite or of null, so a test can tell a repeated
    // set from none.
    ++record.setCount;
}

VornaEngine::Sprite* SpriteFixtureGetSprite(VornaEngine::SpriteRenderer* renderer)
{
    return static_cast<UIToolkitSpriteFixtures::RendererRecord*>(renderer->GetCachedPtr())->sprite.Get();
}
}

namespace UIToolkitSpriteFixtures
{
void RegisterSpriteCalls()
{
    // The functions are passed as untyped pointers, so the compiler can't check them: each
    // signature must stay what callers of that name expect.
    RegisterInternalCall("VornaEngine.Sprite::INTERNAL_get_rect", reinterpret_cast<const void*>(&SpriteFixtureRect));
    RegisterInternalCall("VornaEngine.Sprite::INTERNAL_get_textureRect", reinterpret_cast<const void*>(&SpriteFixtureTextureRect));
    RegisterInternalCall("VornaEngine.Sprite::Internal_GetTextureRectOffset", reinterpret_cast<const void*>(&SpriteFixtureOffset));
    RegisterInternalCall("VornaEngine.Sprite::get_texture", reinterpret_cast<const void*>(&SpriteFixtureTexture));
    RegisterInternalCall("VornaEngine.SpriteRenderer::SetSprite_INTERNAL", reinterpret_cast<const void*>(&SpriteFixtureSetSprite));
    RegisterInternalCall("VornaEngine.SpriteRenderer::GetSprite_INTERNAL", reinterpret_cast<const void*>(&SpriteFixtureGetSprite));
}

Managed::Ref<VornaEngine::Texture2D> MakeTexture(int32_t width, int32_t height)
{
    Managed::Ref<VornaEngine::Texture2D> texture(
        static_cast<VornaEngine::Texture2D*>(ScriptingObjectNew(&VornaEngine::Texture2D::StaticClass())));
    texture->ConstructWithFormat(width, height, VornaEngine::Texture2D::kDefaultFormat, false);
    // Listing the texture leaves its destruction to ReleaseSpriteFixtures; callers need not
    // destroy it.
    s_Made.push_back(Managed::Ref<VornaEngine::Object>(texture.Get()));
    return texture;
}

Managed::Ref<VornaEngine::Material> MakeMaterial(const char* shaderName, VornaEngine::Texture* texture)
{
    ::Shader* native = static_cast<::Shader*>(Object::Produce(::Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The smallest source with a _MainTex property and one pass. The name is pasted between quotes
    // as it is, so "A/B" gives Shader "A/B" { ... } and a name holding a quote would break the
    // text.
    const std::string text = std::string("Shader \"") + shaderName +
                             "\" { Properties { _MainTex (\"t\", 2D) = \"white\" { } } SubShader { Pass { "
                             "Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"f\" } } } } }";
    dynamic_array<int32_t> dependencies(kMemShader);
    Lumisyn::ShaderErrors errors;
    Lumisyn::ParsedShader* parsed = nullptr;
    // The native shader adopts the parse's return value, while the parsed form comes back through
    // the pointer and is destroyed here.
    native->AdoptParsedRuntimeShader(Lumisyn::ParseAndCreateShader(text.data(), text.size(), dependencies, false, &parsed, errors, 4, nullptr));
    Lumisyn::DestroyParsedShader(parsed);
    native->PostLoad();
    Managed::Ref<VornaEngine::Shader> shader(static_cast<VornaEngine::Shader*>(GetOrCreateScriptingWrapper(native)));
    // Listed before the material, so the backward release destroys the material before the shader
    // it uses.
    s_Made.push_back(Managed::Ref<VornaEngine::Object>(shader.Get()));
    Managed::Ref<VornaEngine::Material> material(
        static_cast<VornaEngine::Material*>(ScriptingObjectNew(&VornaEngine::Material::StaticClass())));
    material->ConstructWithShader(shader.Get());
    material->SetMainTexture(texture);
    s_Made.push_back(Managed::Ref<VornaEngine::Object>(material.Get()));
    return material;
}

Managed::Ref<VornaEngine::Sprite> MakeSprite(SpriteRecord& record)
{
    Managed::Ref<VornaEngine::Sprite> sprite = Managed::New<VornaEngine::Sprite>();
    // Binds the record's address, not a copy: later changes to the record show in the sprite, and
    // the record must live until ReleaseSpriteFixtures has run.
    sprite->SetCachedPtr(&record);
    s_Bound.push_back(Managed::Ref<VornaEngine::Object>(sprite.Get()));
    return sprite;
}

Managed::Ref<VornaEngine::SpriteRenderer> MakeRenderer(RendererRecord& record)
{
    Managed::Ref<VornaEngine::SpriteRenderer> renderer = Managed::New<VornaEngine::SpriteRenderer>();
    // The same lifetime rule as for a sprite's record; the renderer calls also write to this one.
    renderer->SetCachedPtr(&record);
    s_Bound.push_back(Managed::Ref<VornaEngine::Object>(renderer.Get()));
    return renderer;
}

// With nothing made both loops do nothing, so a scene's tear-down can call it whether or not the
// test used fixtures.
void ReleaseSpriteFixtures()
{
    // Fixture objects are unbound, so nothing later takes their records for engine objects.
    for (Managed::Ref<VornaEngine::Object>& object : s_Bound)
        object->SetCachedPtr(nullptr);
    s_Bound.clear();
    for (auto it = s_Made.rbegin(); it != s_Made.rend(); ++it)
        VornaEngine::Object::DestroyImmediate(it->Get(), true);
    s_Made.clear();
}
}
