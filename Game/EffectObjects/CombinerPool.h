// Recycles combiner instances through two intrusive lists, in use and free, each between two
// sentinel combiners on objects of their own: acquiring moves the first free instance to the end
// of the in-use list, releasing moves an instance in use to the end of the free list. Neither
// changes whether the instance's object is active.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

class MeshGroupCombiner;
namespace VornaEngine
{
class GameObject;
}

class CombinerPool : public System::Object
{
    VORNA_CLASS(CombinerPool, System::Object)
public:
    void Construct();

    // Null when no instance is free.
    Managed::Ref<MeshGroupCombiner> Acquire();
    // An instance not in use is left where it is, so releasing twice is harmless.
    void Release(MeshGroupCombiner* item);
    // A new member at the end of the free list.
    void AddFree(MeshGroupCombiner* item);
    Managed::Ref<MeshGroupCombiner> Spawn() { return Acquire(); }
    void Despawn(MeshGroupCombiner* item) { Release(item); }

    // Takes an instance out of whichever list holds it.
    static void Unlink(MeshGroupCombiner& item);

    Managed::Ref<MeshGroupCombiner> inUseTail;
    Managed::Ref<MeshGroupCombiner> inUseHead;
    Managed::Ref<MeshGroupCombiner> freeHead;
    Managed::Ref<MeshGroupCombiner> freeTail;
    Managed::Ref<VornaEngine::GameObject> sentinelObject0;
    Managed::Ref<VornaEngine::GameObject> sentinelObject1;
    Managed::Ref<VornaEngine::GameObject> sentinelObject2;
    Managed::Ref<VornaEngine::GameObject> sentinelObject3;

private:
    static void InsertBefore(MeshGroupCombiner& item, MeshGroupCombiner& next);
};
