// The script-field commands of the SwappedBinaryReadTransfer kind.
#include "Runtime/ScriptSerialization/ScriptFieldTransferEntry.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"

IMPLEMENT_SCRIPT_FIELD_TRANSFER(SwappedBinaryReadTransfer, kTransferKindSwappedBinaryRead, GetSwappedBinaryReadScriptFieldHandlers)
