// UITextureScroller: scrolls the toolkit texture on its object diagonally, a little each frame.
// Its first frame starts from where the device's tilt points, so the backdrop does not look the
// same on every start.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

class UITexture;

class UITextureScroller : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UITextureScroller, VornaEngine::GameBehaviour)
public:
    // The texture's rectangle starts at the normalized acceleration (x / 2.5, y / 3.5).
    void Start();
    // The offset moves by (-0.0005, -0.0005) and becomes the rectangle's corner; the size stays.
    void Update();

    // --- Run-time state ---
    Managed::Ref<UITexture> texture;
    VornaEngine::Vector2 offset;

private:
    void MoveRectTo(float x, float y);
};
