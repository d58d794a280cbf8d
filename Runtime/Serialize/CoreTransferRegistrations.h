// The transfer functions of the object model's serializable classes. The object model cannot
// see the transfer kinds, so this module instantiates and attaches them; the start-up calls
// the pair around the class passes (after InitializeAllClasses, before CleanupAllClasses).
#pragma once

void RegisterCoreTransferFunctions();
void UnregisterCoreTransferFunctions();
