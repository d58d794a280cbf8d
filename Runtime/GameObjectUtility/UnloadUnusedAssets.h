// Freeing every asset nothing reachable refers to: a mark-and-sweep over all engine objects.
// Roots are non-persistent components (scene content), objects flagged to be kept, the
// managers of context slots 0 to 22 and whatever the registered root callbacks mark.
#pragma once

#include <cstdint>

struct GarbageCollectorState;

// Marks more roots (pending asset loads, the scripting runtime's references, other modules).
using CollectionRootsCallback = void (*)(GarbageCollectorState& state, void* userData);
void RegisterCollectionRootsCallback(CollectionRootsCallback callback, void* userData);
void UnregisterCollectionRootsCallback(CollectionRootsCallback callback, void* userData);

// The index of the candidate, or -1 for an ID that is no candidate. An unmarked candidate is
// marked and queued for its references to be followed.
int32_t MarkObjectByInstanceID(int32_t instanceID, GarbageCollectorState& state);

// scanManagedHeap asks the scripting runtime's liveness pass for roots; until that runtime is
// attached, its references reach this collection only through a root callback.
void UnloadUnusedAssets(bool scanManagedHeap);
