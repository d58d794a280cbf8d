// Yes/no switches kept as the texts "yes" and "no" in the player preferences (analytics'
// opt-out and the like).
#pragma once

#include "Runtime/Utilities/EngineString.h"

// "yes" gives true, "no" false; anything else, a missing key or another spelling ("Yes"), the default.
bool YesNoToBool(const core::string& key, bool defaultValue);
void BoolToYesNo(const core::string& key, bool value);
