// Destroy from scripts: behaviours are disabled at once (their OnDisable runs inside the call)
// and the destruction waits for the delayed-call pass (OnDestroy then).
#pragma once

#include <cstdint>

class Object;

// Queues the object's destruction after delay seconds (a delay of 0 or less: the next pass).
// Runs at the fixed and the dynamic passes, and when the queue is cleared.
void DestroyObjectDelayed(Object& object, float delay);

// Outside play mode only logs an error. An ID without object does nothing. With a delay of 0
// or less, a behaviour is disabled at once; a game object has the behaviours on it and on its
// direct children disabled at once (grandchildren wait for the destruction).
void DestroyObjectFromScript(int32_t instanceID, float delay);
