// A movie a video test writes into the bundle's folder (the test program's), gone with the case,
// and turns of the shell's run loop while the media loader works on its own thread.
#pragma once

#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Platform/Shell/DeviceFolders.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Tests/Platform/Video/MovieFixture.h"

class BundleMovie
{
public:
    BundleMovie(const std::string& name, const MovieFixture& movie) : m_Name(name + "-" + std::to_string(getpid()) + ".mp4")
    {
        EXPECT_TRUE(WriteMovieFixture(GetBundlePath() + "/" + m_Name, movie));
    }
    ~BundleMovie() { unlink((GetBundlePath() + "/" + m_Name).c_str()); }
    const std::string& Name() const { return m_Name; }

private:
    std::string m_Name;
};

// Runs the loop's turns, a millisecond apart, until the condition holds or 3000 turns have run;
// whether it holds.
inline bool PumpShellLoopUntil(ShellRunLoop& loop, const std::function<bool()>& condition)
{
    for (int i = 0; i < 3000 && !condition(); ++i)
    {
        loop.RunOneTurn();
        if (!condition())
            usleep(1000);
    }
    return condition();
}
