// The toolkit's fixed texts: names of the objects it creates, log separators, labels and the
// texts of its messages. The content builder includes this header too, so both sides agree.
#pragma once

namespace XeloToolkitTexts
{
// The hidden host object of the on-screen log.
inline constexpr const char* kDebugHostName = "_XeloDebug";
// Between the objects of one logged line.
inline constexpr const char* kDebugLogSeparator = ", ";
// Followed by the layer number when no camera draws a layer that a screen point is mapped on.
inline constexpr const char* kNoCameraForLayer = "No camera draws layer ";
// Logged by the root's message broadcast when it is given no argument to send.
inline constexpr const char* kBroadcastWithoutArgument = "UIRoot.Broadcast: no argument to send";
}
