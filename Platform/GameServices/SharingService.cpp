#include "Platform/GameServices/SharingService.h"

namespace sharingservice
{
std::vector<SharingRequest>& Requests()
{
    static std::vector<SharingRequest> s_Requests;
    return s_Requests;
}
}

void ShareItemsJson(const std::string& itemsJson, const std::string& excludedActivityTypes)
{
    sharingservice::Requests().push_back(SharingRequest{itemsJson, excludedActivityTypes});
}

const std::vector<SharingRequest>& GetSharingRequests()
{
    return sharingservice::Requests();
}

void ResetSharingRequests()
{
    sharingservice::Requests().clear();
}
