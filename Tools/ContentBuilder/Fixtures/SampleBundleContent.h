// The sample bundle: an archive in the data folder's streaming-assets folder "Raw" holding one
// serialized file with the bundle object "ridesamples" and its text asset, and the start scene's
// "Bundle Load" with the BundleLoad script that loads it.
#pragma once

#include "Runtime/Utilities/EngineString.h"

class SceneContent;

constexpr const char* kSampleBundleFileName = "ridesamples.bundle";
constexpr const char* kSampleBundleName = "ridesamples";
constexpr const char* kSampleBundleNotes = "Sample ride notes from a bundle\n";

// Writes the bundle into the folder's streaming-assets folder (made when missing); false after a
// logged error.
bool AddSampleBundle(const core::string& dataFolder);
bool AddBundleLoad(SceneContent& scene);
