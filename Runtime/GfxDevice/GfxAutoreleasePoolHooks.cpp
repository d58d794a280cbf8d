/*
 * Keeps the caller's hook table by pointer, so it must outlive its use.
 */
#include "Runtime/GfxDevice/GfxAutoreleasePoolHooks.h"

namespace gfxautoreleasepool
{
const GfxAutoreleasePoolHooks* g_Hooks = nullptr;
}

void SetGfxAutoreleasePoolHooks(const GfxAutoreleasePoolHooks* hooks)
{
    gfxautoreleasepool::g_Hooks = hooks;
}
