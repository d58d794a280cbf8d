// The application bundle's Info.plist: the builder writes it beside the data folder when that
// folder is a bundle's "Data" (as build/Data beside the player), so the player finds its
// identity in its own folder.
#pragma once

#include "Runtime/Utilities/EngineString.h"

// The property-list text of the application's identity.
core::string BuildInfoPlistText();
// The bundle folder of a data folder named "Data" (the folder above it); false for any other.
bool BundleFolderOfDataFolder(const core::string& dataFolder, core::string& bundle);
// Writes "Info.plist" into the folder above a data folder named "Data" (through a temporary
// file and a rename); other folders get none. False (logged) when the write failed.
bool WriteBundleInfoPlist(const core::string& dataFolder);
