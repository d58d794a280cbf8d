// The device utilities the phone's platform gives the game: the store's review prompt, which asks
// for a rating once the application was launched a number of times and at most once per so many
// hours, and the app bundle's localized strings. Here a review request is recorded and nothing is
// shown, and the bundle holds no strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReviewPromptRequest
{
    int32_t launchCount = 0;
    float hoursBetweenPrompts = 0.0f;
    std::string title;
    std::string message;
    std::string storeIdentifier;
};

void RequestReviewPrompt(const ReviewPromptRequest& request);
// The requests in order since the last clear.
const std::vector<ReviewPromptRequest>& GetReviewPromptRequests();
void ClearReviewPromptRequests();
// The bundle's string for the key, else the default text.
std::string GetBundleLocalizedString(const std::string& key, const std::string& defaultText);
