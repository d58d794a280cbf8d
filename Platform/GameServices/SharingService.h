// The local stand-in for the system share sheet: what the sharing plug-in was asked to share, as
// the JSON array text of the items and the excluded activity types (empty for none). Nothing is
// shown. Main thread only.
#pragma once

#include <string>
#include <vector>

struct SharingRequest
{
    std::string itemsJson;
    std::string excludedActivityTypes;
};

void ShareItemsJson(const std::string& itemsJson, const std::string& excludedActivityTypes);
const std::vector<SharingRequest>& GetSharingRequests();
void ResetSharingRequests();
