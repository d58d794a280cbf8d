// The programs whose cases start real players give every case a home folder of its own (the
// players' preferences live there), so that what one case's players saved cannot change another
// case's run, in any order and on a second run of the cases; the folder goes with the case. A
// case that names its own home (ScopedHome) sets it over this one. The home holds the players'
// configuration folder, empty, as a home a player has started in before: a player that makes it
// says so first, and the cases read a player's output from its first line. (Other programs keep
// one home for the whole program: the engine keeps paths it made from HOME across cases.)
#include <gtest/gtest.h>

#include "Tests/TemporaryHome.h"

namespace
{
class FreshHomePerCase : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override { m_Home.Enter(); }
    void OnTestEnd(const testing::TestInfo&) override { m_Home.Leave(); }

private:
    TemporaryHome m_Home;
};

const bool s_Installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomePerCase);
    return true;
}();
}
