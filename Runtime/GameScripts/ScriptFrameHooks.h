// The script hooks the engine calls in every frame can be left empty for a run: the update,
// fixed-update and late-update hooks, OnGUI, OnRenderObject, image effects, coroutine steps and
// the messages the engine sends (collisions, triggers, visibility ...) then call nothing, while
// behaviours still wake, start, enable, disable and die as usual. The player's
// -empty-script-hooks sets it, so that a frame of the game can be timed against the same frame
// without its scripts' per-frame work.
#pragma once

namespace scriptframehooks
{
extern bool g_Empty;
}

inline bool AreScriptFrameHooksEmpty()
{
    return scriptframehooks::g_Empty;
}
void SetScriptFrameHooksEmpty(bool empty);
