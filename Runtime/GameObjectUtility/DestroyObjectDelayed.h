// Destruction after a delay: one delayed call keyed by the object's instance ID, which applies
// the engine's destruction rules (and their refusals) when it runs, never inside this call.
#pragma once

class Object;

// Queues the object's destruction after delay seconds (a delay of 0 or less: the next pass).
// Runs at the fixed and the dynamic passes, and when the queue is cleared.
void DestroyObjectDelayed(Object& object, float delay);
