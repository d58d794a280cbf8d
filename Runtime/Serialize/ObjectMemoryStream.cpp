/*
 * Serializes an object through the binary transfers over an in-memory block sink or source. A
 * field copy is a write of the source followed by a read into the destination with the same flags,
 * done once both are known to share a layout. Failures are reported as log messages, not returned.
 */
#include "Runtime/Serialize/ObjectMemoryStream.h"

#include "Runtime/Core/Object.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Runtime/Utilities/Logging.h"

void WriteObjectToMemory(Object& object, dynamic_array<uint8_t>& buffer, uint32_t flags)
{
    buffer.clear();
    buffer.shrink_to_fit();
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetWriter().InitWrite(sink);
    object.TransferWrite(transfer);
    // The position is taken before completion; afterwards the buffer must hold exactly that many
    // bytes.
    const uint64_t position = transfer.GetWriter().GetPosition();
    const bool completed = transfer.GetWriter().CompleteWriting();
    if (!completed || position != buffer.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromMemory(Object& object, const dynamic_array<uint8_t>& buffer, uint32_t flags)
{
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(flags, object.GetMemoryLabel());
    transfer.GetReader().InitRead(source, 0, buffer.size());
    object.TransferRead(transfer);
    const bool outOfBounds = transfer.GetReader().IsOutOfBounds();
    const uint64_t end = transfer.GetReader().End();
    // Running past the end is an error; bytes left unread are accepted.
    if (end > buffer.size() || outOfBounds)
        ErrorString("Error while reading serialized data.");
}

void CopyMatchingFields(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    // Equal class IDs settle it unless the layout varies per instance; then both type trees must
    // match before anything is copied.
    if (source.HasPerInstanceLayout())
    {
        TypeTree sourceTree(kMemTypeTree);
        TypeTree destinationTree(kMemTypeTree);
        GenerateTypeTree(source, sourceTree, kTransferSkipOwnerReference);
        GenerateTypeTree(destination, destinationTree, kTransferSkipOwnerReference);
        if (!TypeTreesEqual(sourceTree.Root(), destinationTree.Root()))
        {
            ErrorString("Source and Destination Types do not match");
            return;
        }
    }
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteObjectToMemory(source, buffer, kTransferSkipOwnerReference);
    ReadObjectFromMemory(destination, buffer, kTransferSkipOwnerReference);
    // The fields changed beneath a live object, so it is checked and awakened as after a load.
    destination.CheckConsistency();
    destination.AwakeFromLoad(kAwakeFromLoadDefault);
}
