// Fields renamed since data was stored: (type name, current field name) -> the old names the
// converting read accepts for it. The names are static texts of the registering classes.
#pragma once


void RegisterFieldRename(const char* typeName, const char* oldFieldName, const char* newFieldName);
// True when oldName is registered as an old name of (typeName, newName).
bool IsRenamedField(const char* typeName, const char* newName, const char* oldName);
// The renames of the engine's classes, registered at start-up.
void RegisterEngineFieldRenames();
void ClearFieldRenames();
