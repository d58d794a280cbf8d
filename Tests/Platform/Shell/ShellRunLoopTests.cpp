// The run loop on the shell's virtual clock, which only its sleeps move: work posted for the next turn waits one turn, timers
// fire at their period without catching up, and the display link calls its target on every
// interval-th refresh; the event script reads its lines, skipping bad ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Shell/ShellDisplayLink.h"
#include "Platform/Shell/ShellEventScript.h"
#include "Platform/Shell/ShellHeadlessHost.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Platform/Shell/ShellVirtualClock.h"

namespace
{
TEST(ShellRunLoop, NextTurnWorkWaitsOneTurnAndTimersKeepTheirPeriod)
{
    // Sleeping moves the clock, so a turn always finds its timer due.
    const double start = ShellVirtualSeconds();
    ShellRunLoop loop;
    loop.SetClock(&ShellVirtualSeconds, &ShellAdvanceVirtualSeconds);
    std::vector<std::string> log;
    loop.Post([&]() {
        log.push_back("posted");
        loop.PostNextTurn([&]() { log.push_back("next turn"); });
    });
    loop.RunOneTurn();
    EXPECT_EQ((std::vector<std::string>{"posted"}), log);
    loop.RunOneTurn();
    EXPECT_EQ((std::vector<std::string>{"posted", "next turn"}), log);

    int fired = 0;
    const uint32_t timer = loop.AddTimer(0.5, [&]() { ++fired; });
    EXPECT_NE(0u, timer);
    loop.RunOneTurn();
    EXPECT_EQ(1, fired);
    EXPECT_DOUBLE_EQ(0.5, ShellVirtualSeconds() - start);
    // Three periods late: it fires once and is next due one period from now.
    ShellAdvanceVirtualSeconds(1.5);
    loop.RunOneTurn();
    EXPECT_EQ(2, fired);
    loop.RunOneTurn();
    EXPECT_EQ(3, fired);
    EXPECT_DOUBLE_EQ(2.5, ShellVirtualSeconds() - start);
    // A sleep of no time, or less, leaves the clock where it is.
    ShellAdvanceVirtualSeconds(0.0);
    ShellAdvanceVirtualSeconds(-1.0);
    EXPECT_DOUBLE_EQ(2.5, ShellVirtualSeconds() - start);
    loop.RemoveTimer(timer);
    loop.Stop();
    EXPECT_FALSE(loop.RunOneTurn());
}

TEST(ShellRunLoop, TimerWorkThatChangesTheTimersOrTurnsTheLoopRunsOnce)
{
    ShellRunLoop loop;
    loop.SetClock(&ShellVirtualSeconds, &ShellAdvanceVirtualSeconds);
    std::vector<std::string> log;
    // One timer adds enough timers to move the list, one removes itself, one turns the loop
    // from its work: each keeps its work (or is gone) and none fires twice in a turn.
    uint32_t adder = 0, remover = 0, turner = 0;
    adder = loop.AddTimer(0.25, [&]() {
        log.push_back("adder");
        if (log.size() == 1)
            for (int i = 0; i < 20; ++i)
                loop.AddTimer(100.0, []() {});
    });
    remover = loop.AddTimer(0.25, [&]() {
        log.push_back("remover");
        loop.RemoveTimer(remover);
    });
    turner = loop.AddTimer(0.25, [&]() {
        log.push_back("turner");
        loop.RunOneTurn();
    });
    loop.RunOneTurn();
    // The nested turn finds the adder and the turner due again a period later only after
    // sleeping: the adder fires there, the turner (firing further up) does not.
    EXPECT_EQ((std::vector<std::string>{"adder", "remover", "turner", "adder"}), log);
    // The turner is due first now; its nested turn sleeps to the adder's time.
    log.clear();
    loop.RunOneTurn();
    EXPECT_EQ((std::vector<std::string>{"turner", "adder"}), log);
    loop.RemoveTimer(adder);
    loop.RemoveTimer(turner);
    EXPECT_NE(0u, remover);
}

// Work or a timer that turns the loop (a modal wait): the nested turn runs what was posted since,
// and the outer turn goes on with the rest of its own list, each item once and in order.
TEST(ShellRunLoop, ATurnRunFromWorkOrATimerLeavesTheOuterTurnsListsAlone)
{
    ShellRunLoop loop;
    loop.SetClock(&ShellVirtualSeconds, &ShellAdvanceVirtualSeconds);
    std::vector<std::string> log;
    loop.Post([&]() {
        log.push_back("first");
        for (const char* name : {"inner 1", "inner 2", "inner 3", "inner 4", "inner 5"})
            loop.Post([&log, name]() { log.push_back(name); });
        loop.RunOneTurn();
    });
    for (const char* name : {"second", "third"})
        loop.Post([&log, name]() { log.push_back(name); });
    loop.RunOneTurn();
    EXPECT_EQ((std::vector<std::string>{"first", "inner 1", "inner 2", "inner 3", "inner 4", "inner 5", "second", "third"}), log);

    // Three timers due together: the first turns the loop, whose own due list must not replace
    // the outer one's (the other two fire once each, in the outer turn or the nested one).
    log.clear();
    std::vector<uint32_t> timers;
    timers.push_back(loop.AddTimer(0.25, [&]() {
        log.push_back("turner");
        loop.RunOneTurn();
    }));
    for (const char* name : {"a", "b"})
        timers.push_back(loop.AddTimer(0.25, [&log, name]() { log.push_back(name); }));
    loop.RunOneTurn();
    EXPECT_EQ((std::vector<std::string>{"turner", "a", "b"}), log);
    for (uint32_t timer : timers)
        loop.RemoveTimer(timer);
}

TEST(ShellRunLoop, ALoneTimerThatChangesTheTimersKeepsItsWorkOrIsGone)
{
    // The only timer of a loop (the display link's case) fires without a due list: its work
    // still runs from where it is stored while it adds timers, removes itself or turns the loop.
    ShellRunLoop loop;
    loop.SetClock(&ShellVirtualSeconds, &ShellAdvanceVirtualSeconds);
    std::vector<std::string> log;
    // Captured by value, read after the list has moved: the work must not have moved with it.
    const std::string name = "adder with a name too long for any small buffer";
    std::vector<uint32_t> added;
    uint32_t adder = 0;
    adder = loop.AddTimer(0.25, [&, name]() {
        if (log.empty())
            for (int i = 0; i < 20; ++i)
                added.push_back(loop.AddTimer(100.0, []() {}));
        log.push_back(name);
    });
    loop.RunOneTurn();
    loop.RunOneTurn();
    EXPECT_EQ((std::vector<std::string>{name, name}), log);
    loop.RemoveTimer(adder);
    for (const uint32_t timer : added)
        loop.RemoveTimer(timer);

    // Removing itself: it is gone from this turn on, and a second removal finds nothing.
    log.clear();
    uint32_t remover = 0;
    remover = loop.AddTimer(0.5, [&]() {
        log.push_back("remover");
        loop.RemoveTimer(remover);
        loop.RemoveTimer(remover);
    });
    loop.RunOneTurn();
    const uint32_t later = loop.AddTimer(1.0, [&]() { log.push_back("later"); });
    loop.RunOneTurn();
    loop.RunOneTurn();
    EXPECT_EQ((std::vector<std::string>{"remover", "later", "later"}), log);
    loop.RemoveTimer(later);

    // Turning the loop from its work: the nested turn sleeps to the timer's next time and finds
    // it firing. Work a timer posts runs at the next turn, which is then not its time yet.
    log.clear();
    const uint32_t turner = loop.AddTimer(0.5, [&]() {
        log.push_back("turner");
        if (log.size() == 1)
            loop.RunOneTurn();
        else if (log.size() == 2)
            loop.Post([&]() { log.push_back("posted"); });
    });
    loop.RunOneTurn();
    EXPECT_EQ((std::vector<std::string>{"turner"}), log);
    loop.RunOneTurn();
    loop.RunOneTurn();
    EXPECT_EQ((std::vector<std::string>{"turner", "turner", "posted"}), log);
    loop.RemoveTimer(turner);

    // A timer without work is never called.
    loop.AddTimer(0.25, ShellRunLoop::Work());
    EXPECT_TRUE(loop.RunOneTurn());
}

TEST(ShellRunLoop, StoppingFromATimersWorkEndsTheTurn)
{
    // Alone or with another timer due after it, a timer that stops the loop ends the turn there.
    for (const bool withSecond : {false, true})
    {
        ShellRunLoop loop;
        loop.SetClock(&ShellVirtualSeconds, &ShellAdvanceVirtualSeconds);
        std::vector<std::string> log;
        const uint32_t stopper = loop.AddTimer(0.25, [&]() {
            log.push_back("stopper");
            loop.Stop();
        });
        const uint32_t second = withSecond ? loop.AddTimer(0.25, [&]() { log.push_back("second"); }) : 0;
        EXPECT_FALSE(loop.RunOneTurn()) << withSecond;
        EXPECT_FALSE(loop.RunOneTurn()) << withSecond;
        EXPECT_EQ((std::vector<std::string>{"stopper"}), log) << withSecond;
        loop.RemoveTimer(stopper);
        loop.RemoveTimer(second);
    }
}

TEST(ShellRunLoop, ATimerRemovedByAnEarlierOneOfTheTurnDoesNotFire)
{
    ShellRunLoop loop;
    loop.SetClock(&ShellVirtualSeconds, &ShellAdvanceVirtualSeconds);
    std::vector<std::string> log;
    uint32_t victim = 0;
    const uint32_t remover = loop.AddTimer(0.25, [&]() {
        log.push_back("remover");
        loop.RemoveTimer(victim);
    });
    victim = loop.AddTimer(0.25, [&]() { log.push_back("victim"); });
    loop.RunOneTurn();
    loop.RunOneTurn();
    EXPECT_EQ((std::vector<std::string>{"remover", "remover"}), log);
    loop.RemoveTimer(remover);
}

int s_FunctionTargetCalls = 0;

void CountDisplayLinkTarget()
{
    ++s_FunctionTargetCalls;
}

TEST(ShellDisplayLink, TicksOnEveryIntervalthRefreshUnlessPaused)
{
    int ticks = 0;
    // The loop outlives the link, which leaves it when destroyed.
    ShellRunLoop loop;
    ShellDisplayLink link([&]() { ++ticks; });
    link.SetFrameInterval(0);
    EXPECT_EQ(1, link.GetFrameInterval());
    link.SetFrameInterval(2);
    for (int i = 0; i < 6; ++i)
        link.Refresh();
    EXPECT_EQ(3, ticks);
    link.SetPaused(true);
    link.Refresh();
    link.Refresh();
    EXPECT_EQ(3, ticks);
    EXPECT_EQ(3u, link.GetTickCount());

    // On a run loop: one refresh per sixtieth of a second.
    const double start = ShellVirtualSeconds();
    loop.SetClock(&ShellVirtualSeconds, &ShellAdvanceVirtualSeconds);
    link.SetPaused(false);
    link.SetFrameInterval(1);
    link.AddToRunLoop(loop);
    loop.RunOneTurn();
    EXPECT_EQ(4, ticks);
    EXPECT_NEAR(1.0 / 60.0, ShellVirtualSeconds() - start, 1e-12);

    // A plain function target is called on the same refreshes.
    s_FunctionTargetCalls = 0;
    ShellDisplayLink direct(&CountDisplayLinkTarget);
    direct.SetFrameInterval(2);
    for (int i = 0; i < 4; ++i)
        direct.Refresh();
    EXPECT_EQ(2, s_FunctionTargetCalls);
    EXPECT_EQ(2u, direct.GetTickCount());
}

TEST(ShellEventScript, ReadsEventsInTickOrderAndSkipsBadLines)
{
    const std::string text = "# a comment\n"
                             "12 quit\n"
                             "3 resign\n"
                             "\n"
                             "3 activate now please\n"
                             "x background\n"
                             "-1 foreground\n"
                             "4\n"
                             "5 explode\n"
                             "7 memory-warning\n"
                             "8 %s%s%n terminate\n";
    const std::vector<ShellScriptedEvent> events = ParseShellEventScript(text, "events.txt");
    ASSERT_EQ(4u, events.size());
    EXPECT_EQ(3u, events[0].tick);
    EXPECT_EQ(ShellEventKind::kResign, events[0].kind);
    EXPECT_EQ(ShellEventKind::kActivate, events[1].kind);
    EXPECT_EQ((std::vector<std::string>{"now", "please"}), events[1].arguments);
    EXPECT_EQ(ShellEventKind::kMemoryWarning, events[2].kind);
    EXPECT_EQ(12u, events[3].tick);
    EXPECT_EQ(ShellEventKind::kQuit, events[3].kind);

    std::vector<ShellScriptedEvent> none;
    EXPECT_FALSE(LoadShellEventScript("/nonexistent/events.txt", none));
}

std::vector<std::string>& HostCalls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += " " + word;
    return text;
}

TEST(ShellHeadlessHost, ActivatesAfterLaunchAndDeliversEventsByTick)
{
    HostCalls().clear();
    const ShellApplicationCallbacks callbacks = {
        []() { HostCalls().push_back("launch"); },     []() { HostCalls().push_back("activate"); },
        []() { HostCalls().push_back("resign"); },     []() { HostCalls().push_back("background"); },
        []() { HostCalls().push_back("foreground"); }, nullptr,
        []() { HostCalls().push_back("terminate"); },  []() { HostCalls().push_back("quit"); }, nullptr, nullptr, nullptr, nullptr,
        []() { HostCalls().push_back("preview"); }, [](bool start) { HostCalls().push_back(start ? "record" : "stop recording"); },
        [](const std::vector<std::string>& words) { HostCalls().push_back("gamecenter" + Joined(words)); },
        [](const std::vector<std::string>& words) { HostCalls().push_back("notification" + Joined(words)); }};
    ShellHeadlessHost host(callbacks, ParseShellEventScript("2 resign\n2 background\n5 memory-warning\n6 foreground\n"
                                                            "6 activate\n9 quit\n10 terminate\n11 preview soon\n12 preview done\n13 record start\n14 record stop\n15 record\n"
                                                            "16 gamecenter signin Rider One\n16 gamecenter fly\n16 gamecenter done\n16 gamecenter signin\n"
                                                            "17 notification token 0aFF\n17 notification token 0g\n17 notification register-error\n"
                                                            "17 notification remote payload.json\n17 notification local\n17 notification ring x\n",
                                                            "events"));
    host.Launch();
    EXPECT_EQ((std::vector<std::string>{"launch", "activate"}), HostCalls());
    HostCalls().clear();
    host.DeliverEventsForTick(1);
    EXPECT_TRUE(HostCalls().empty());
    host.DeliverEventsForTick(2);
    EXPECT_EQ((std::vector<std::string>{"resign", "background"}), HostCalls());
    // A tick skipped (an observer called late) still gets its events, once; a missing
    // callback is skipped.
    host.DeliverEventsForTick(7);
    host.DeliverEventsForTick(7);
    EXPECT_EQ((std::vector<std::string>{"resign", "background", "foreground", "activate"}), HostCalls());
    host.DeliverEventsForTick(100);
    // "preview" takes only "done", "record" start or stop, "gamecenter" its four words and
    // "notification" its four kinds (the other lines were skipped when read).
    ASSERT_LE(9u, HostCalls().size());
    EXPECT_EQ((std::vector<std::string>{"terminate", "preview", "record", "stop recording", "gamecenter signin Rider One", "gamecenter done",
                                        "notification token 0aFF", "notification register-error", "notification remote payload.json"}),
              std::vector<std::string>(HostCalls().end() - 9, HostCalls().end()));
    EXPECT_FALSE(host.HasPendingEvents());
}
}
