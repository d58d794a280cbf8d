// A sample image effect on the start scene's main camera: every frame it blits the camera's image
// through a material of its own on the "Vorna/Image Tint" shader, so the scene shows multiplied
// by kScreenTintColor (the overlay canvas and the GUI layer, drawn after it, are not tinted).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"

namespace BmxSamples
{
inline constexpr VornaEngine::Color kScreenTintColor{1.0f, 0.875f, 0.75f, 1.0f};

class ScreenTint : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ScreenTint, VornaEngine::GameBehaviour)
public:
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    // Made on the first image.
    Managed::Ref<VornaEngine::Material> m_Material;
};
}
