/*
 * Hands out shared GUI resources through getters that first resolve a remembered instance ID and
 * create or load only when that finds nothing. The three materials share one path, which also asks
 * for the clip texture, so that the texture the shaders sample is set up along with them. The
 * default skin comes from the built-in resources and needs its font loaded first.
 */
#include "Runtime/IMGUI/GUIMaterials.h"

#include <cstring>

#include "Runtime/Core/PPtr.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Text/Font.h"

namespace guimaterials
{
constexpr uint32_t kHiddenEngineObject = 61;
constexpr int32_t kClipTextureSize = 16;
// Instance IDs, 0 until the object has been made or loaded.
int32_t s_ClipTexture = 0;
int32_t s_ClipMaterial = 0;
int32_t s_BlitMaterial = 0;
int32_t s_ClipTextMaterial = 0;
int32_t s_DefaultSkin = 0;

void BindClipTexture(const Texture2D& texture)
{
    static const int32_t s_Name = ShaderPropertyName::Find("_GUIClipTexture");
    if (ShaderPassContext* context = GetGlobalShaderPassContext())
        context->properties.SetTextureId(s_Name, texture.GetTextureID(), texture.GetDimension());
}

Texture2D* CreateClipTexture()
{
    auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    texture->SetHideFlags(kHiddenEngineObject);
    texture->SetName("VornaGUIClip");
    texture->Allocate(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, 0, 1, -1, nullptr);
    uint8_t* pixels = const_cast<uint8_t*>(texture->GetTextureData()->GetImagePixels(0));
    for (int32_t y = 0; y < kClipTextureSize; ++y)
        for (int32_t x = 0; x < kClipTextureSize; ++x)
        {
            // One border texel of 16 is 0.0625 of the width, so the opaque inside spans 0.0625 to
            // 0.9375, the range onto which the clip-texture matrix maps a rectangle. Changing the
            // size or the border means changing that matrix too.
            const bool border = x == 0 || y == 0 || x == kClipTextureSize - 1 || y == kClipTextureSize - 1;
            pixels[y * kClipTextureSize + x] = border ? 0 : 255;
        }
    // The loop wrote only the texture's image data in memory; this passes it on for drawing.
    texture->UploadImageData();
    // Nearest filtering keeps 255 and 0 from blending at the border, and clamping makes
    // coordinates beyond 0 to 1 read the transparent border instead of repeating the opaque
    // inside.
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    texture->PushSamplingSettings();
    return texture;
}

Material* MaterialFor(int32_t& slot, const char* shaderName)
{
    if (Material* material = PPtr<Material>(slot).Get())
        return material;
    // Called for its effect: it creates and binds the clip texture if there is none.
    GetGUIClipTexture();
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->LookupShaderByName(shaderName) : nullptr;
    // A missing mapper or shader still gives a material, made with the error shader. It is
    // remembered like any other, so the name is not looked up again while that material exists.
    if (shader == nullptr)
        shader = GetErrorShader();
    Material* material = Material::NewForShader(shader, kHiddenEngineObject);
    slot = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
}

Texture2D* GetGUIClipTexture()
{
    using namespace guimaterials;
    if (Texture2D* texture = PPtr<Texture2D>(s_ClipTexture).Get())
        return texture;
    // Nothing is remembered in this case, so a later call with a device creates the texture.
    if (CurrentGfxDeviceUnchecked() == nullptr)
        return nullptr;
    Texture2D* texture = CreateClipTexture();
    s_ClipTexture = texture->GetInstanceID();
    BindClipTexture(*texture);
    return texture;
}

Material* GetGUIClipMaterial()
{
    return guimaterials::MaterialFor(guimaterials::s_ClipMaterial, "Hidden/Internal-GUITextureClip");
}

Material* GetGUIBlitMaterial()
{
    return guimaterials::MaterialFor(guimaterials::s_BlitMaterial, "Hidden/Internal-GUITextureBlit");
}

Material* GetGUIClipTextMaterial()
{
    return guimaterials::MaterialFor(guimaterials::s_ClipTextMaterial, "Hidden/Internal-GUITextureClipText");
}

Object* GetDefaultGUISkin()
{
    using namespace guimaterials;
    // A read on this thread loads nothing it refers to: the skin's font, the built-in one, is
    // loaded first so its reference resolves, also when the remembered skin is read again (a
    // later engine start that finds it unloaded).
    GetBuiltinDefaultFont();
    if (Object* skin = PPtr<Object>(s_DefaultSkin).Get())
        return skin;
    Object* skin = GetBuiltinResourceManager().GetResource(GameBehaviour::kClassID, "GameSkin/GameSkin.guiskin");
    // A failed load stores 0, so the next call tries again.
    s_DefaultSkin = skin != nullptr ? skin->GetInstanceID() : 0;
    return skin;
}
