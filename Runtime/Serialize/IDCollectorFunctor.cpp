/*
 * Gathers instance IDs by acting as an ID remapper that changes nothing: Remap returns its input,
 * and for an object not seen before it runs a transfer that has this same functor visit the
 * object's references.
 */
#include "Runtime/Serialize/IDCollectorFunctor.h"

#include "Runtime/Core/PPtr.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferFlags.h"

int32_t IDCollectorFunctor::Remap(int32_t instanceID, uint32_t metaFlags)
{
    if ((metaFlags & kMetaFlagCollectReferences) == 0 || instanceID == 0)
        return instanceID;
    Object* object = PPtrBase::Dereference(instanceID);
    // Inserting before descending is what ends cycles: when A and B refer to each other, the
    // second visit to A fails the insert.
    if (object != nullptr && m_Collected.insert(instanceID).second)
    {
        ReferenceRemapTransfer transfer(0, false);
        transfer.SetGenerateIDFunctor(this);
        object->TransferRemapReferences(transfer);
    }
    return instanceID;
}

void CollectReferencedObjects(Object& object, std::set<int32_t>& collected)
{
    IDCollectorFunctor collector(collected);
    // The starting object is not reached through a field, so the flag is supplied by hand.
    collector.Remap(object.GetInstanceID(), kMetaFlagCollectReferences);
}
