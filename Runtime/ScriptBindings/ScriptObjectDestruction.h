// Destroy from scripts: behaviours are disabled at once (their OnDisable runs inside the call)
// and the destruction waits for the delayed-call pass (OnDestroy then).
#pragma once

#include <cstdint>

// Outside play mode only logs an error. An ID without object does nothing. With a delay of 0
// or less, a behaviour is disabled at once; a game object has the behaviours on it and on its
// direct children disabled at once (grandchildren wait for the destruction).
void DestroyObjectFromScript(int32_t instanceID, float delay);
