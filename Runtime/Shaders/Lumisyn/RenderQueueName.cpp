/*
 * Turns queue text into a number by upper-casing it, matching a table name as its prefix and
 * passing whatever follows that name to ReadOffset.
 */
#include "Runtime/Shaders/Lumisyn/RenderQueueName.h"

#include <climits>
#include <cstring>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Word.h"

namespace renderqueuename
{
struct QueueName
{
    const char* name;
    int32_t value;
};
const QueueName kQueueNames[] = {
    {"BACKGROUND", Lumisyn::kRenderQueueBackground}, {"GEOMETRY", Lumisyn::kRenderQueueGeometry},
    {"ALPHATEST", Lumisyn::kRenderQueueAlphaTest},   {"TRANSPARENT", Lumisyn::kRenderQueueTransparent},
    {"OVERLAY", Lumisyn::kRenderQueueOverlay},
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A decimal integer with leading blanks and a sign; false without a digit. Saturates instead
// of overflowing.
bool ReadOffset(const char* text, int64_t* offset)
{
    while (IsBlank(*text))
        ++text;
    bool negative = false;
    // The sign is optional, so "Geometry 10" gives 2010.
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    if (*text < '0' || *text > '9')
        return false;
    int64_t value = 0;
    // Once value reaches INT64_MAX / 20 further digits are skipped, which keeps value * 10 + 9 in
    // range; the held value is still far beyond int32, so the caller's clamp gives the same
    // result.
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value < INT64_MAX / 20 ? value * 10 + (*text - '0') : value;
    *offset = negative ? -value : value;
    return true;
}
}

bool ParseRenderQueueName(const char* text, int32_t* value)
{
    using namespace renderqueuename;
    core::string upper(text);
    for (char& c : upper)
        c = ToUpperAscii(c);
    for (const QueueName& queue : kQueueNames)
    {
        const size_t length = std::strlen(queue.name);
        if (upper.compare(0, length, queue.name) != 0 || upper.size() < length)
            continue;
        if (upper.size() == length)
        {
            *value = queue.value;
            return true;
        }
        int64_t offset = 0;
        // Text such as "GeometryX" has no digit after the name, so this entry is passed over, and
        // as no table name begins another the search ends in false.
        if (!ReadOffset(upper.c_str() + length, &offset))
            continue;
        int64_t sum = int64_t(queue.value) + offset;
        sum = sum < INT32_MIN ? INT32_MIN : (sum > INT32_MAX ? INT32_MAX : sum);
        *value = int32_t(sum);
        return true;
    }
    return false;
}
