// A request's redirect limit and count, and the rules on redirect statuses.
#pragma once

#include <cstdint>

class RedirectHelper
{
public:
    enum : uint32_t
    {
        kUnlimited = 0xFFFFFFFFu,
        kMaxRedirectLimit = 128,
        kDefaultRedirectLimit = 32,
    };

    // 29 for a limit over 128 or under the redirects already counted; a negative limit is unlimited.
    uint32_t SetRedirectLimit(int32_t limit);
    // Counts a redirect status: 18 once the count passes the limit, else 0.
    uint32_t CountRedirect(int64_t status);
    uint32_t GetRedirectLimit() const { return m_Limit; }
    uint32_t GetRedirectCount() const { return m_Count; }

    // 300-307 except 304 and 306.
    static bool IsRedirectStatus(int64_t status);
    // 302 and 303 turn the next request into a GET.
    static bool ForcesGet(int64_t status);

private:
    uint32_t m_Limit = kDefaultRedirectLimit;
    uint32_t m_Count = 0;
};
