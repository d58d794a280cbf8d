/*
 * Tracks one request's redirects: CountRedirect raises the count against which SetRedirectLimit
 * checks a new limit.
 */
#include "Runtime/WebRequest/RedirectHelper.h"

uint32_t RedirectHelper::SetRedirectLimit(int32_t limit)
{
    // Compared as signed, so a negative limit gets past this test.
    if (limit > static_cast<int32_t>(kMaxRedirectLimit))
        return 29;
    if (m_Count > static_cast<uint32_t>(limit))
        return 29;
    m_Limit = limit < 0 ? kUnlimited : static_cast<uint32_t>(limit);
    return 0;
}

uint32_t RedirectHelper::CountRedirect(int64_t status)
{
    if (!IsRedirectStatus(status))
        return 0;
    ++m_Count;
    if (m_Limit == kUnlimited)
        return 0;
    // With a limit of 32 the 33rd redirect returns 18; with 0 the first does.
    return m_Count > m_Limit ? 18 : 0;
}

bool RedirectHelper::IsRedirectStatus(int64_t status)
{
    return status >= 300 && status <= 307 && status != 304 && status != 306;
}

bool RedirectHelper::ForcesGet(int64_t status)
{
    return status == 302 || status == 303;
}
