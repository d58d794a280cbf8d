/*
 * Builds and compares the movie layer's times and parses its URLs. The makers force a positive
 * time scale, so cross products keep their order, and equality rests on the same comparison.
 */
#include "Platform/Video/MediaTypes.h"

#include <cmath>

// Equal means the same moment, not the same fields: 1/2 equals 500/1000, and two invalid times are
// equal whatever they hold.
bool MediaTime::operator==(const MediaTime& other) const
{
    if (IsValid() != other.IsValid())
        return false;
    return !IsValid() || CompareMediaTimes(*this, other) == 0;
}

MediaTime MakeMediaTime(int64_t value, int32_t timescale)
{
    MediaTime time;
    time.value = value;
    time.timescale = timescale > 0 ? timescale : 1;
    time.flags = 1;
    return time;
}

MediaTime MakeMediaTimeWithSeconds(double seconds, int32_t timescale)
{
    const int32_t scale = timescale > 0 ? timescale : 1;
    // 1.25 seconds over a scale of 1000 gives the value 1250.
    return MakeMediaTime(int64_t(std::llround(seconds * scale)), scale);
}

int32_t CompareMediaTimes(const MediaTime& a, const MediaTime& b)
{
    // Valid against invalid gives 1, the reverse -1, and two invalid times 0.
    if (!a.IsValid() || !b.IsValid())
        return int32_t(a.IsValid()) - int32_t(b.IsValid());
    // value / timescale against the other's, exactly (128-bit cross products).
    const __int128 left = __int128(a.value) * b.timescale, right = __int128(b.value) * a.timescale;
    return left < right ? -1 : left > right ? 1 : 0;
}

MediaURL MediaURL::FileURL(const std::string& path)
{
    MediaURL url;
    url.path = path;
    url.text = "file://" + path;
    url.isFile = true;
    return url;
}

MediaURL MediaURL::Parse(const std::string& text)
{
    if (text.compare(0, 7, "file://") == 0)
        return FileURL(text.substr(7));
    MediaURL url;
    if (text.find("://") != std::string::npos)
        url.text = text;
    return url;
}

std::string MediaURL::Scheme() const
{
    const size_t end = text.find("://");
    return end == std::string::npos ? std::string() : text.substr(0, end);
}
