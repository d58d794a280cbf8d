// The bundle's Game Center descriptions beside its Info.plist: the game's achievements with their
// titles, texts, points and badge images ("Images/Achievement-<n>.png"), and the boards' titles,
// as the local game-platform service reads them (GameCenterStore.h).
#pragma once

#include "Runtime/Utilities/EngineString.h"

// The file's text.
core::string BuildGameCenterDescriptionsText();
// Nothing for an output folder that is no bundle's "Data"; false (printed) when a file could not
// be written.
bool WriteBundleGameCenterDescriptions(const core::string& dataFolder);
