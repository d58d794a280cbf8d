// The script-field commands of the BinaryWriteTransfer kind.
#include "Runtime/ScriptSerialization/ScriptFieldTransferEntry.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"

IMPLEMENT_SCRIPT_FIELD_TRANSFER(BinaryWriteTransfer, kTransferKindBinaryWrite, GetBinaryWriteScriptFieldHandlers)
