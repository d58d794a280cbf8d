/*
 * Stores one process-wide flag that the inline getter reads directly.
 */
#include "Runtime/GameScripts/ScriptFrameHooks.h"

namespace scriptframehooks
{
bool g_Empty = false;
}

void SetScriptFrameHooksEmpty(bool empty)
{
    scriptframehooks::g_Empty = empty;
}
