/*
 * Keeps review requests in one in-process list and answers string lookups with the default text.
 */
#include "Platform/GameServices/DeviceUtilities.h"

namespace deviceutilities
{
// Main thread only, as the platform's prompt is.
std::vector<ReviewPromptRequest>& Requests()
{
    static std::vector<ReviewPromptRequest> s_Requests;
    return s_Requests;
}
}

void RequestReviewPrompt(const ReviewPromptRequest& request)
{
    deviceutilities::Requests().push_back(request);
}

// The reference is to the live list, so a later request or clear changes what the caller sees.
const std::vector<ReviewPromptRequest>& GetReviewPromptRequests()
{
    return deviceutilities::Requests();
}

void ClearReviewPromptRequests()
{
    deviceutilities::Requests().clear();
}

std::string GetBundleLocalizedString(const std::string&, const std::string& defaultText)
{
    return defaultText;
}
