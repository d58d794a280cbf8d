// A sample behaviour script of the start scene over the scripts' Game Center platform: it signs
// the local player in, reads the park board's top score, reports one 100 below it (700 on an
// empty board) and reads the top again, printing
//   LeaderboardCheck: signed in true
//   LeaderboardCheck: top before 700      (or "none")
//   LeaderboardCheck: reported 600 true
//   LeaderboardCheck: top 700 rank 1
// so a score of one run ranks first in the next.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class LeaderboardCheck : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LeaderboardCheck, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnSignedIn(bool signedIn);
    void OnTopBefore(System::Array* scores);
    void OnReported(bool reported);
    void OnTopAfter(System::Array* scores);

    int64_t m_Reported;
};
}
