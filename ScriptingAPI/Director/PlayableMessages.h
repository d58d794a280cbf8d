// The texts of the exceptions the scripts' playable types raise themselves (the handle checks'
// texts are the engine's).
#pragma once

namespace VornaEngine::Experimental::Director::PlayableMessages
{
inline constexpr const char* kNegativeInputIndex = "Index must be greater than 0";
// Prefix, index, middle, input count, end.
inline constexpr const char* kInputIndexOutOfRange = "Index %d is out of range (the playable has %d inputs)";
inline constexpr const char* kAppendRefused = "AppendInput failed: the playable refused the connection.";
// The type's name three times.
inline constexpr const char* kScriptConstruction =
    "%s cannot be constructed by a script: the engine creates every %s and gives it its handle, so a %s comes only from the "
    "director.";
}
