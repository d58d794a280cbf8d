// The script-field commands of the ConvertingReadTransfer kind.
#include "Runtime/ScriptSerialization/ScriptFieldTransferEntry.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"

IMPLEMENT_SCRIPT_FIELD_TRANSFER(ConvertingReadTransfer, kTransferKindConvertingRead, GetConvertingReadScriptFieldHandlers)
