// The script-field commands of the ReferenceRemapTransfer kind.
#include "Runtime/ScriptSerialization/ScriptFieldTransferEntry.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"

IMPLEMENT_SCRIPT_FIELD_TRANSFER(ReferenceRemapTransfer, kTransferKindReferenceRemap, GetReferenceRemapScriptFieldHandlers)
