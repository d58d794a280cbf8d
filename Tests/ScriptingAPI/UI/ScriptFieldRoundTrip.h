// A script object's fields through the engine's serialization, as scene data stores them: the
// type tree of a written object, its bytes, and a converting read of those bytes (by that tree)
// into another object, which runs the after-load callbacks.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/ScriptSerialization/ScriptFieldTargets.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"

namespace UIFrameworkTests
{
inline void BuildFieldTree(TypeTree& tree, ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    TypeTreeBuildTransfer transfer(tree, 0);
    int32_t root = 0;
    transfer.BeginTransfer("Base", "MonoBehaviour", &root, 0);
    TransferScriptFields(transfer, instance, klass);
    transfer.EndTransfer();
}

inline std::vector<uint8_t> WriteFields(ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(sink);
    TransferScriptFields(transfer, instance, klass);
    transfer.GetWriter().CompleteWriting();
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

// Answers whether the read ran past the bytes (they were corrupted).
inline bool ReadFields(const TypeTree& stored, const std::vector<uint8_t>& bytes, ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    MemoryCacheReader source(bytes.data(), bytes.size());
    ConvertingReadTransfer transfer;
    transfer.SetupReadTypeTree(stored.Root(), 0, bytes.size(), 0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, true);
    TransferScriptFields(transfer, instance, klass);
    transfer.EndTransfer();
    const bool corrupted = transfer.GetReader().IsOutOfBounds();
    transfer.GetReader().End();
    return corrupted;
}

// A new script object of the class with its fields constructed (not a component on an object).
template<class T>
Managed::Ref<T> NewFieldsOf()
{
    return Managed::Ref<T>(reinterpret_cast<T*>(NewConstructedScriptObject(&T::StaticClass())));
}

// The stored object's fields read into the target.
template<class T, class U>
void RoundTrip(T& stored, U& target)
{
    TypeTree tree;
    BuildFieldTree(tree, &stored, &T::StaticClass());
    ReadFields(tree, WriteFields(&stored, &T::StaticClass()), &target, &U::StaticClass());
}
}
