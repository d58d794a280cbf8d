// What the raw-file fetch needs: a small text file in the data folder's streaming-assets folder
// "Raw", and the start scene's "Raw Fetch" with the RawFetch script that reads it back through
// the scripts' two download paths.
#pragma once

#include "Runtime/Utilities/EngineString.h"

class SceneContent;

constexpr const char* kRideRulesFileName = "ride-rules.txt";
constexpr const char* kRideRulesText = "Vorna park rules\nHelmets on. One rider on the rails at a time.\n";

// Writes the rules into the folder's streaming-assets folder (made when missing); false after a
// logged error.
bool AddRideRules(const core::string& dataFolder);
bool AddRawFetch(SceneContent& scene);
