// A sample behaviour script that the start scene's scroll view calls through its value event's
// stored call: it counts the reports and keeps the last scroll position (fractions), and when the
// reports stop (ten frames without one) prints one console line of where the view came to rest,
// "ScrollReport '<object>': rest at <vertical fraction>".
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace BmxSamples
{
class ScrollReport : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ScrollReport, VornaEngine::GameBehaviour)
public:
    void Report(VornaEngine::Vector2 fraction);
    void Update();

    int32_t m_Reports = 0;
    VornaEngine::Vector2 m_LastFraction{};
    // Whether a report came since the last line printed, and frames since the last report.
    bool m_Unprinted = false;
    int32_t m_QuietFrames = 0;
};
}
