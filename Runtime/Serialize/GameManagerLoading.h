// The two start-up steps that fill the global slots of the manager context from the
// global-managers file: in that file the manager of slot i is the object with local ID i + 1.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

class Object;
template<typename T>
class dynamic_array;

// The early managers (slots 0, 1, 10, 6, 11, 19); an empty text on success.
core::string LoadGlobalManagers(const char* path);
// Every slot of the mask whose class exists, then the preload data and all objects of the
// assets file; an empty text on success.
core::string LoadGameManagerAssets(const char* managersPath, const char* assetsPath, uint32_t slotMask);

// The class that holds the preload data lives above this module; it installs how its list
// of objects is read.
using PreloadDataAssetCollector = void (*)(Object& preloadData, dynamic_array<int32_t>& outInstanceIDs);
void SetPreloadDataAssetCollector(PreloadDataAssetCollector collector);
