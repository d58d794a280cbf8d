/*
 * Feeds a running player from a pipe, one batch of lines at a time. A batch ends at a "buttons"
 * line, whose frame is kept as the next listing; until that listing is printed no more is read,
 * and the tick after it blocks on the pipe again. Picture lines go straight to the screenshots,
 * and what is left is parsed as scripted events, held in tick order until due.
 */
#include "Classes/EventsPipe.h"

#include <algorithm>
#include <sstream>

#include "Classes/Overlays/ButtonListing.h"
#include "Classes/FrameScreenshots.h"
#include "Platform/Shell/ShellHeadlessHost.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
constexpr const char kSourceName[] = "-events-pipe";
}

EventsPipe::~EventsPipe()
{
    if (m_File != nullptr)
        fclose(m_File);
}

bool EventsPipe::ReadCommandLine()
{
    if (!HasCommandLineArgument("events-pipe"))
        return true;
    const core::string path = GetCommandLineArgumentValue("events-pipe");
    m_File = path.empty() ? nullptr : fopen(path.c_str(), "r");
    if (m_File == nullptr)
        ErrorStringMsg("-events-pipe: \"%s\" could not be opened for reading", path.c_str());
    return m_File != nullptr;
}

bool EventsPipe::ReadBatch(uint64_t tick, FrameScreenshots& pictures)
{
    std::string events;
    char buffer[4096];
    while (fgets(buffer, sizeof(buffer), m_File) != nullptr)
    {
        const std::string line = buffer;
        std::istringstream words(line);
        std::string frameWord, name;
        words >> frameWord >> name;
        char* end = nullptr;
        const unsigned long long frame = std::strtoull(frameWord.c_str(), &end, 10);
        // The first word must be a number to its last character; a line such as "12x buttons" goes
        // to the event parser instead.
        const bool counted = !frameWord.empty() && *end == '\0';
        if (counted && frame < tick)
        {
            ErrorStringMsg("-events-pipe: the line \"%s\" is for frame %llu, and the player is at frame %llu", line.substr(0, line.find('\n')).c_str(),
                           frame, (unsigned long long)tick);
            continue;
        }
        if (counted && name == "picture")
            pictures.AddFrame(frame);
        else if (counted && name == "buttons")
        {
            m_ListingFrames.push_back(frame);
            break;
        }
        else
            events += line;
    }
    std::vector<ShellScriptedEvent> parsed = ParseShellEventScript(events, kSourceName);
    m_Events.insert(m_Events.end(), parsed.begin(), parsed.end());
    // Stable, so events of the same tick are delivered in the order they were read.
    std::stable_sort(m_Events.begin(), m_Events.end(), [](const ShellScriptedEvent& a, const ShellScriptedEvent& b) { return a.tick < b.tick; });
    std::sort(m_ListingFrames.begin(), m_ListingFrames.end());
    return !feof(m_File);
}

void EventsPipe::OnTick(uint64_t tick, ShellHeadlessHost& host, FrameScreenshots& pictures, void (*onEnd)())
{
    if (m_File == nullptr || m_Ended)
        return;
    // With "130 buttons" read at tick 100, ticks 101 to 130 read nothing and tick 131 waits for
    // the next batch.
    if (m_ListingFrames.empty() && !ReadBatch(tick, pictures))
    {
        m_Ended = true;
        PrintConsole("-> events pipe ended at frame %llu\n", (unsigned long long)tick);
        onEnd();
        return;
    }
    // The events are sorted, so the scan stops at the first later one. They are delivered before
    // the listing below is printed.
    size_t due = 0;
    while (due < m_Events.size() && m_Events[due].tick <= tick)
        host.DeliverEvent(m_Events[due++]);
    m_Events.erase(m_Events.begin(), m_Events.begin() + due);
    while (!m_ListingFrames.empty() && m_ListingFrames.front() <= tick)
    {
        PrintOnScreenButtons(tick);
        m_ListingFrames.erase(m_ListingFrames.begin());
    }
}
