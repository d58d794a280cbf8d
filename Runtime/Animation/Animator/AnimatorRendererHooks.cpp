/*
 * Keeps one shared copy of the renderer hooks, whose function pointers are null until installed.
 */
#include "Runtime/Animation/Animator/AnimatorRendererHooks.h"

namespace
{
AnimatorRendererHooks s_Hooks;
}

void SetAnimatorRendererHooks(const AnimatorRendererHooks* hooks)
{
    s_Hooks = hooks != nullptr ? *hooks : AnimatorRendererHooks{};
}

const AnimatorRendererHooks& GetAnimatorRendererHooks()
{
    return s_Hooks;
}
