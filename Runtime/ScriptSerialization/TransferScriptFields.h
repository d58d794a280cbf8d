// The entry points a behaviour script's transfer calls after its own engine fields: the
// serialized fields of the managed instance through the same transfer. Writing calls the
// instance's OnBeforeSerialize first, reading OnAfterDeserialize last.
//
// The lists come from the cache slot given (a script cache's), or from this module's own
// per-class cache in the overloads without one; a null slot builds a temporary list. A null
// instance is accepted only by the type-tree build (the tree of the class); the other kinds
// then transfer nothing.
#pragma once

#include "Runtime/ScriptSerialization/SerializationCommandListSet.h"

class BinaryReadTransfer;
class SwappedBinaryReadTransfer;
class BinaryWriteTransfer;
class ConvertingReadTransfer;
class TypeTreeBuildTransfer;
class ReferenceRemapTransfer;

void TransferScriptFields(BinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass);
void TransferScriptFields(SwappedBinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass);
void TransferScriptFields(BinaryWriteTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass);
void TransferScriptFields(ConvertingReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass);
void TransferScriptFields(TypeTreeBuildTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass);
void TransferScriptFields(ReferenceRemapTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass);

void TransferScriptFields(BinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          SerializationCommandListSetSlot* cache);
void TransferScriptFields(SwappedBinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          SerializationCommandListSetSlot* cache);
void TransferScriptFields(BinaryWriteTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          SerializationCommandListSetSlot* cache);
void TransferScriptFields(ConvertingReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          SerializationCommandListSetSlot* cache);
void TransferScriptFields(TypeTreeBuildTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          SerializationCommandListSetSlot* cache);
void TransferScriptFields(ReferenceRemapTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          SerializationCommandListSetSlot* cache);
