// The script-field commands of the BinaryReadTransfer kind.
#include "Runtime/ScriptSerialization/ScriptFieldTransferEntry.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"

IMPLEMENT_SCRIPT_FIELD_TRANSFER(BinaryReadTransfer, kTransferKindBinaryRead, GetBinaryReadScriptFieldHandlers)
