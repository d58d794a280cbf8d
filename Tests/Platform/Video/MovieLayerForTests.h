// What the movie layer's tests share: a fixture movie written once per process into its own
// temporary folder, run-loop hooks on a clock the test moves, and a loop pump.
#pragma once

#include <functional>
#include <string>

#include "Tests/Platform/Video/MovieFixture.h"

// The test's clock and main queue: posted work waits until Pump, timers fire when Advance moves
// the clock past them.
class MovieTestRunLoop
{
public:
    MovieTestRunLoop();
    ~MovieTestRunLoop();
    // Runs what was posted, waiting up to two seconds for something when asked to.
    void Pump(bool waitForWork = false);
    // Runs posted work until the condition holds (bounded); false when it never did.
    bool PumpUntil(const std::function<bool()>& condition);
    void Advance(double seconds);
    double Now() const;
};

// The path of a fixture movie (written on first use, named after what it holds).
const std::string& FixtureMoviePath(const MovieFixture& movie, const std::string& name);
