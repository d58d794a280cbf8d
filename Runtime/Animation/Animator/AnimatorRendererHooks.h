// What the Animator asks of the renderers it culls by and animates, which live above the
// animation module: whether one is drawn (in the renderer scene and visible) and the clearing of
// its custom property block. The wiring that sees both installs them.
#pragma once

class Object;

struct AnimatorRendererHooks
{
    bool (*isVisible)(Object& renderer) = nullptr;
    void (*clearPropertyBlock)(Object& renderer) = nullptr;
};

// Null removes them.
void SetAnimatorRendererHooks(const AnimatorRendererHooks* hooks);
const AnimatorRendererHooks& GetAnimatorRendererHooks();
