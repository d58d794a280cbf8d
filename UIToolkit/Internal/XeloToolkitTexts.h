// The toolkit's fixed texts: names of the objects it creates, log separators and labels. The
// content builder includes this header too, so both sides agree on them.
#pragma once

namespace XeloToolkitTexts
{
// The hidden host object of the on-screen log.
inline constexpr const char* kDebugHostName = "_XeloDebug";
// Between the objects of one logged line.
inline constexpr const char* kDebugLogSeparator = ", ";
}

namespace XeloToolkitTexts
{
// Followed by the layer number when no camera draws a layer that a screen point is mapped on.
inline constexpr const char* kNoCameraForLayer = "No camera draws layer ";
}
