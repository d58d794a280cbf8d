// TexturePreviewTool: a developer's viewer that feeds one of its textures to the curve animator
// on its object. The arrow keys and the panel's buttons step through the items (wrapping); the
// panel also sets the animator's colour and test textures. Nothing runs while the current item
// is missing or destroyed.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class CurveAnimator;
namespace System
{
class Array;
}
namespace VornaEngine
{
class Texture;
}

class TexturePreviewTool : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TexturePreviewTool, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kKeyPrevious = 276;
    static constexpr int32_t kKeyNext = 275;

    void Start();
    void Update();
    void OnGUI();
    // One item back or on, wrapping, and the animator shows it.
    void Step(int32_t direction);

    // --- Fields, in declaration order ---
    Managed::Ref<System::Array> items;
    Managed::Ref<System::Array> colourTests;
    int32_t currentIndex;
    Managed::Ref<CurveAnimator> curveAnimator;

private:
    VornaEngine::Texture* Current() const;
    void ShowCurrent();
};
