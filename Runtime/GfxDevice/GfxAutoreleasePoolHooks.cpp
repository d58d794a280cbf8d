#include "Runtime/GfxDevice/GfxAutoreleasePoolHooks.h"

namespace
{
const GfxAutoreleasePoolHooks* s_PoolHooks = nullptr;
}

void SetGfxAutoreleasePoolHooks(const GfxAutoreleasePoolHooks* hooks)
{
    s_PoolHooks = hooks;
}

const GfxAutoreleasePoolHooks* GetGfxAutoreleasePoolHooks()
{
    return s_PoolHooks;
}
