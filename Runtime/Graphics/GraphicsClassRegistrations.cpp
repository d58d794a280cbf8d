/*
 * Connects the texture and sprite classes to class registration and to the quality settings. One
 * function calls the static registration of each class in turn. The other stores the addresses of
 * two small forwarding functions in the caller's hook structure, so code holding that structure
 * can change anisotropy or mip skip without including the texture headers.
 */
#include "Runtime/Graphics/GraphicsClassRegistrations.h"

#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DArray.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Mesh/QualitySettings.h"

namespace graphicsclassregistrations
{
void SetAnisoFilteringMode(int32_t mode)
{
    Texture::SetAnisotropicFilteringMode(mode, false);
}

void SetGlobalMipSkip(int32_t mipSkip)
{
    Texture::SetGlobalMipSkip(mipSkip, true);
}
} // namespace graphicsclassregistrations

void InvokeGraphicsClassRegistrations()
{
    Texture::StaticRegisterClassID();
    Texture2D::StaticRegisterClassID();
    Cubemap::StaticRegisterClassID();
    Texture2DArray::StaticRegisterClassID();
    Texture3D::StaticRegisterClassID();
    RenderTexture::StaticRegisterClassID();
    Sprite::StaticRegisterClassID();
}

void FillTextureQualitySettingsHooks(QualitySettingsHooks& hooks)
{
    hooks.setAnisoFilteringMode = &graphicsclassregistrations::SetAnisoFilteringMode;
    hooks.setGlobalMipSkip = &graphicsclassregistrations::SetGlobalMipSkip;
}
