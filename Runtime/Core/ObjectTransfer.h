// The six transfer kinds that drive every class's field list, and how a class's field list
// is attached to them. Each class writes its fields once, as a member template
//     template<class TransferFunction> void Transfer(TransferFunction& transfer);
// that first runs Super::Transfer. The serialization code, which knows the transfer classes,
// instantiates the six kinds for a class with IMPLEMENT_OBJECT_SERIALIZE(Class, table) and attaches
// them with RegisterObjectTransferFunctions; Object's six virtual entry points dispatch to the
// functions of the object's class or of its nearest base class that has some.
#pragma once

#include <cstdint>

class Object;
class BinaryWriteTransfer;
class BinaryReadTransfer;
class ReferenceRemapTransfer;
class TypeTreeBuildTransfer;
class SwappedBinaryReadTransfer;
class ConvertingReadTransfer;

// Transfer flags carried by every transfer object (the serialization module uses these too).
enum : uint32_t
{
    // References are stored as file-local (file ID, path ID) pairs, held in memory as instance IDs.
    kTransferMapPersistentIDs = 0x1,
    // Type-tree building: nodes flagged 0x1000 get the index -1.
    kTransferOmitFlaggedIndices = 0x20,
    kTransferFromSerializedFile = 0x100,
    // The stored data is in the other byte order.
    kTransferSwapEndian = 0x200,
    // Object-to-object copies: the links between game objects, components and transforms stay.
    kTransferSkipOwnerReference = 0x4000,
    // The persistent manager's load path reads the object: references are loaded or queued at once.
    kTransferOnLoadingThread = 0x800000,
    kTransferBuiltinResources = 0x1000000,
};

// Field meta flags used by the object model's field lists.
enum : uint32_t
{
    kFieldMetaNone = 0,
    kFieldMetaDontAnimate = 0x800,
    // References that tie objects together (component lists, owners, children).
    kFieldMetaObjectLinks = 0x10041,
};

// What a field list asks of a transfer functor:
//   Transfer(value, "m_Name", metaFlags = 0)  visit one field (read, write, record or remap it)
//   Align()                                   pad the stream to 4 bytes
//   IsReading(), IsWriting()
//   IsReadingPPtr()                           references may have changed: store them back
//   GetFlags()                                the transfer flags below
//   SetVersion(n), IsVersionSmallerOrEqual(n) the class's version; the test is true only for
//                                             stored data of version n or older
//   DidReadLastField()                        false when the last field was absent from the data
//                                             (optional: kinds without it always read every field)
struct ObjectTransferFunctions
{
    void (*write)(Object& object, BinaryWriteTransfer& transfer);
    void (*read)(Object& object, BinaryReadTransfer& transfer);
    void (*remapReferences)(Object& object, ReferenceRemapTransfer& transfer);
    void (*generateTypeTree)(Object& object, TypeTreeBuildTransfer& transfer);
    void (*readSwapped)(Object& object, SwappedBinaryReadTransfer& transfer);
    void (*safeRead)(Object& object, ConvertingReadTransfer& transfer);
};

// The table must outlive every transfer; null detaches.
void RegisterObjectTransferFunctions(int32_t classID, const ObjectTransferFunctions* functions);
// The functions of the class or of its nearest base that has some; null when none has.
const ObjectTransferFunctions* FindObjectTransferFunctions(int32_t classID);

// For the serialization code, where the transfer classes are complete. Each transfer class
// provides TransferRoot(object, className), which opens the class's root node as its kind
// requires ("Base" with the class name for type trees, the stored-node query of the converting
// read, nothing for the others), runs object.Transfer(*this) and closes the node.
#define IMPLEMENT_OBJECT_SERIALIZE(Class, tableName)                                                                       \
    const ObjectTransferFunctions tableName = {                                                                   \
        [](Object& o, BinaryWriteTransfer& t) { t.TransferRoot(static_cast<Class&>(o), Class::kClassName); },      \
        [](Object& o, BinaryReadTransfer& t) { t.TransferRoot(static_cast<Class&>(o), Class::kClassName); },       \
        [](Object& o, ReferenceRemapTransfer& t) { t.TransferRoot(static_cast<Class&>(o), Class::kClassName); },   \
        [](Object& o, TypeTreeBuildTransfer& t) { t.TransferRoot(static_cast<Class&>(o), Class::kClassName); },    \
        [](Object& o, SwappedBinaryReadTransfer& t) { t.TransferRoot(static_cast<Class&>(o), Class::kClassName); }, \
        [](Object& o, ConvertingReadTransfer& t) { t.TransferRoot(static_cast<Class&>(o), Class::kClassName); },   \
    }

// Whether the last field visited was present in the stored data.
template<class TransferFunction>
bool DidReadLastField(const TransferFunction& transfer)
{
    if constexpr (requires { transfer.DidReadLastField(); })
        return transfer.DidReadLastField();
    else
        return true;
}

// Whether references read by this transfer are resolved through the persistent manager's load path.
template<class TransferFunction>
bool IsReadingOnLoadingThread(const TransferFunction& transfer)
{
    return transfer.IsReading() && (transfer.GetFlags() & kTransferOnLoadingThread) != 0;
}
