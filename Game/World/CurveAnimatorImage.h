// CurveAnimatorImage: what the curve animator needs of the image it drives (a raw image of the
// engine's UI framework): its material, its colour and its texture. A component implementing
// these three members sits beside the animator; the raw image implements them when it lands.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class Material;
class Texture;
}

class CurveAnimatorImage : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CurveAnimatorImage, VornaEngine::GameBehaviour)
public:
    virtual Managed::Ref<VornaEngine::Material> GetMaterial() = 0;
    virtual void SetColor(const VornaEngine::Color& color) = 0;
    virtual void SetTexture(VornaEngine::Texture* texture) = 0;
};
