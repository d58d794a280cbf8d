// Engine side of the internal calls of VornaEngine.Networking.VornaWebRequest, its download and upload
// handlers and VornaEngine.WWW, each a group of the build's internal-call list.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

#include <vector>

void RegisterVornaWebRequestBindings();
void RegisterDownloadHandlerBindings();
void RegisterDownloadHandlerAssetBundleBindings();
void RegisterUploadHandlerBindings();
void RegisterUploadHandlerRawBindings();
void RegisterWWWBindings();

// A managed string array with one element per text, in order.
ScriptingArrayPtr StringVectorToScriptingArray(const std::vector<core::string>& texts);
