// Helpers of the settings tests: the engine brought up with a module's classes, a stored
// object's bytes in the other byte order (driven by its type tree, so the tree must describe the
// binary layout exactly), and reads of stored data through the converting read.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Object.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"

// Registers the core classes, runs the given registrations and initialises every class.
void BringUpClasses(void (*invokeRegistrations)());

std::vector<uint8_t> WriteObject(Object& object);
void ReadObject(Object& object, const std::vector<uint8_t>& bytes);
void ReadObjectSwapped(Object& object, const std::vector<uint8_t>& bytes);
TypeTree BuildTypeTree(Object& object);

// Every primitive the tree describes, reversed; false when the tree does not cover the bytes exactly.
bool ReverseByTypeTree(const TypeTreeIterator& root, const std::vector<uint8_t>& native, std::vector<uint8_t>& reversed);

// Bytes and tree of a plain struct stored under the class name; the object reads them with
// its converting read.
void SafeReadInto(Object& object, const TypeTree& tree, const dynamic_array<uint8_t>& bytes);

template<class T>
void StoreAndSafeRead(T& stored, const char* className, Object& object)
{
    TypeTree tree(kMemTypeTree);
    TypeTreeBuildTransfer build(tree, 0);
    build.TransferRoot(stored, className);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(stored, className);
    write.GetWriter().CompleteWriting();
    SafeReadInto(object, tree, bytes);
}
