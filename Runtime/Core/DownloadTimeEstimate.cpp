#include "Runtime/Core/DownloadTimeEstimate.h"

#include <algorithm>

double EstimateRemainingDownloadTime(int32_t receivedBytes, int32_t totalBytes, double startTime, double now)
{
    const double remaining = static_cast<double>(std::max<int64_t>(static_cast<int64_t>(totalBytes) - receivedBytes, 0));
    const double bytesPerSecond = static_cast<double>(receivedBytes) / std::max(now - startTime, 0.1);
    return remaining / bytesPerSecond;
}
