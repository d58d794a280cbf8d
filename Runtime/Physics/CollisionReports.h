// The contact side of a step's reports: one CollisionReport per touching pair the kit reported
// inside its fetch, sent after the write-back to both sides' targets (the body, else the
// collider) as "OnCollisionEnter", "OnCollisionExit" and "OnCollisionStay".
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Physics/CollisionReport.h"

namespace physx
{
struct PxContactPair;
struct PxContactPairHeader;
}

class CollisionReports
{
public:
    // Pairs of removed actors or shapes are not recorded.
    void Record(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs, uint32_t count);
    // Each report to side A, then side B, for enter, exit and stay in that order; a side whose
    // collider lost its shape before its turn is skipped. The reports are gone afterwards.
    void Dispatch();
    void Clear() { m_Reports.clear(); }
    const std::vector<CollisionReport>& GetReports() const { return m_Reports; }

private:
    std::vector<CollisionReport> m_Reports;
};
