// The checks of a script's playable handles: the playable a script operates on, and one passed
// as an argument. A failing check raises the managed exception with the director's texts and
// does not return.
#pragma once

#include "Runtime/Director/PlayableTypes.h"

// The handle's playable; raises for a default (version 0), null or stale handle.
Playable& CheckValid(const PlayableHandle& handle);
// The handle's playable (null for a null handle when nullAllowed); raises otherwise.
Playable* CheckArgumentValid(const PlayableHandle& handle, bool nullAllowed);
