// The platform's autorelease pool, opened around every command the render thread executes: the
// Metal back end installs its pools; nothing is installed on other platforms.
#pragma once

struct GfxAutoreleasePoolHooks
{
    void* (*push)();
    void (*pop)(void* pool);
};

namespace gfxautoreleasepool
{
extern const GfxAutoreleasePoolHooks* g_Hooks;
}

// Installed before the render thread starts and removed when the device that installed it goes.
void SetGfxAutoreleasePoolHooks(const GfxAutoreleasePoolHooks* hooks);
// Inline: the render thread asks before every command.
inline const GfxAutoreleasePoolHooks* GetGfxAutoreleasePoolHooks()
{
    return gfxautoreleasepool::g_Hooks;
}
