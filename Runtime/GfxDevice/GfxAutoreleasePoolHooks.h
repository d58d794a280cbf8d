// The platform's autorelease pool, opened around every command the render thread executes: the
// Metal back end installs its pools; nothing is installed on other platforms.
#pragma once

struct GfxAutoreleasePoolHooks
{
    void* (*push)();
    void (*pop)(void* pool);
};

// Installed before the render thread starts and removed when the device that installed it goes.
void SetGfxAutoreleasePoolHooks(const GfxAutoreleasePoolHooks* hooks);
const GfxAutoreleasePoolHooks* GetGfxAutoreleasePoolHooks();
