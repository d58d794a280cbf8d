// The values the movie layer passes around: media times (a value over a time scale, with a valid
// flag), movie URLs (a file path or another scheme's text), sizes and errors.
#pragma once

#include <cstdint>
#include <string>

struct MediaTime
{
    int64_t value = 0;
    int32_t timescale = 0;
    // Bit 0: valid.
    uint32_t flags = 0;
    int64_t epoch = 0;

    bool IsValid() const { return (flags & 1u) != 0; }
    // Seconds; 0 for an invalid time.
    double Seconds() const { return IsValid() && timescale > 0 ? double(value) / double(timescale) : 0.0; }
    bool operator==(const MediaTime& other) const;
    bool operator!=(const MediaTime& other) const { return !(*this == other); }
};

// A valid time of value over timescale (timescale > 0).
MediaTime MakeMediaTime(int64_t value, int32_t timescale);
// The seconds as a valid time of the time scale, rounded to the nearest step.
MediaTime MakeMediaTimeWithSeconds(double seconds, int32_t timescale);
// Orders two times by their seconds; invalid times come first.
int32_t CompareMediaTimes(const MediaTime& a, const MediaTime& b);

// A movie's location. A file URL names a path on this machine; any other is the text as given.
struct MediaURL
{
    std::string text;
    std::string path;
    bool isFile = false;

    static MediaURL FileURL(const std::string& path);
    // "file://PATH" is a file URL of PATH; any other text with "://" is kept as it is; a text
    // without a scheme is not a URL (empty).
    static MediaURL Parse(const std::string& text);
    std::string Scheme() const;
    bool IsEmpty() const { return text.empty(); }
};

struct MediaSize
{
    double width = 0.0;
    double height = 0.0;
};

struct MediaError
{
    std::string description;
    // Empty when the failure has no reason of its own.
    std::string failureReason;
};
