// Two renderer scripts: a texture offset that scrolls on one of the renderer's own material
// copies, and a render queue set on a copy of the shared material (destroyed with the script).
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace System
{
class String;
}
namespace VornaEngine
{
class Material;
}

class UVScroller : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UVScroller, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Update();

    // --- Fields, in declaration order ---
    int32_t materialIndex;
    VornaEngine::Vector2 scrollSpeed;
    Managed::Ref<System::String> textureName;
    VornaEngine::Vector2 offset;
};

class RenderQueueSetter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RenderQueueSetter, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void OnDestroy();

    // --- Fields, in declaration order ---
    int32_t renderQueue;
    Managed::Ref<VornaEngine::Material> copy;
};
