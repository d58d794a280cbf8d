// Freeing every asset nothing reachable refers to: a mark-and-sweep over all engine objects.
// Roots are non-persistent components (scene content), objects flagged to be kept, the
// managers of context slots 0 to 22, whatever the registered root callbacks mark (the engine
// callback registry's array and the callbacks below), and with the managed scan what the
// managed statics and each script component's instance and coroutines reach.
#pragma once

#include <cstdint>

struct GarbageCollectorState;

// Modules that hold objects by instance ID (the asset-bundle manager's pending loads, the
// scenes' level managers) mark them as roots from the engine callback registry's
// markUnusedAssetRoots array.

// The index of the candidate, or -1 for an ID that is no candidate. An unmarked candidate is
// marked and queued for its references to be followed.
int32_t MarkObjectByInstanceID(int32_t instanceID, GarbageCollectorState& state);

// scanManagedHeap runs the scripting runtime's liveness pass (when the engine assembly's object
// class is loaded); unused scriptable objects get their disable handlers before deletion.
void UnloadUnusedAssets(bool scanManagedHeap);
