// CurveAnimatorImage: what the curve animator needs of an image that is no raw image of the
// engine's UI framework (a renderer-drawn course banner): its material, its colour and its
// texture. The animator uses it on objects without a raw image.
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
