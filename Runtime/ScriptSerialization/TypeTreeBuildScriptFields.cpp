// The script-field commands of the TypeTreeBuildTransfer kind.
#include "Runtime/ScriptSerialization/ScriptFieldTransferEntry.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"

IMPLEMENT_SCRIPT_FIELD_TRANSFER(TypeTreeBuildTransfer, kTransferKindTypeTreeBuild, GetTypeTreeBuildScriptFieldHandlers)
