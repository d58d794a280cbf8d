/*
 * Checks a URL, hands it to the program m_Program as a child process, and reports later how that
 * program ended. Open does not wait: a started child goes into m_Children, and a repeating timer
 * on the caller's run loop calls Poll, which reaps ended children and runs their completions.
 * Without a loop no completion is kept, and children are reaped by a later Open, Poll or
 * WaitForChildren.
 */
#include "Platform/Shell/URLOpener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Platform/Shell/ShellRunLoop.h"
#include "Runtime/Utilities/Logging.h"

extern char** environ;

namespace urlopener
{
// How often the loop looks for ended children.
constexpr double kReapInterval = 0.05;
}

bool ParseURLScheme(const std::string& text, std::string& scheme)
{
    const size_t colon = text.find(':');
    // A scheme needs at least one character and starts with a letter: ":x" and "1a:b" are both
    // refused.
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 0; i < colon; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    // The whole text is checked, not just the scheme: a raw space fails, while its escaped form
    // %20 passes, as do bytes from 0x80 up.
    for (const char ch : text)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' || c == '|' ||
            c == '}')
            return false;
    }
    std::string lower = text.substr(0, colon);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::string rest = text.substr(colon + 1);
    if (lower == "http" || lower == "https")
    {
        // "//" and a host before any path, query or fragment.
        if (rest.compare(0, 2, "//") != 0)
            return false;
        const size_t end = rest.find_first_of("/?#", 2);
        std::string authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        if (const size_t at = authority.rfind('@'); at != std::string::npos)
            authority = authority.substr(at + 1);
        if (authority.empty() || authority[0] == ':')
            return false;
    }
    else if (rest.empty())
        return false;
    // Written only on success; a refused text leaves the caller's scheme as it was.
    scheme = lower;
    return true;
}

bool IsOpenableURL(const std::string& text, std::string& why)
{
    std::string scheme;
    if (!ParseURLScheme(text, scheme))
    {
        why = "the text is not a URL";
        return false;
    }
    // A list of what is allowed, so a scheme nobody thought of, or one like file, is refused.
    if (scheme != "http" && scheme != "https" && scheme != "mailto")
    {
        why = "URLs of the scheme \"" + scheme + "\" are not opened";
        return false;
    }
    return true;
}

std::vector<std::string> URLOpener::ArgumentsFor(const std::string& url) const
{
    // The program's name comes first, as argv[0] by convention. The URL is one whole argument and
    // no command shell parses it.
    return {m_Program, url};
}

void URLOpener::Open(const std::string& url, ShellRunLoop* loop, Completion done)
{
    // Without a loop there is no timer, so children of earlier calls are reaped here.
    if (loop == nullptr)
        Poll();
    // The completion is copied into the posted call, which outlives Open. Failures thus reach the
    // caller on a later turn, not from inside Open.
    auto complete = [loop, &done](URLOpenResult result) {
        if (loop != nullptr && done)
            loop->PostNextTurn([done, result]() { done(result); });
    };
    URLOpenResult result;
    std::string why;
    if (!IsOpenableURL(url, why))
    {
        // The URL is outside input: it is named only by its length.
        LogMessage(FormatString("Not opening a URL of %zu characters: %s", url.size(), why.c_str()).c_str(), 0, __FILE__, __LINE__,
                   kLogModeWarning);
        result.error = why;
        complete(result);
        return;
    }
    if (m_Program.empty())
    {
        result.error = "no program opens URLs on this device";
        complete(result);
        return;
    }
    const std::vector<std::string> arguments = ArgumentsFor(url);
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, which has to stay unchanged until the spawn
    // is done.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error is the return value rather than errno, so it goes straight to strerror.
    const int error = posix_spawnp(&pid, m_Program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
    {
        LogMessage(FormatString("The URL opener '%s' could not be started: %s", m_Program.c_str(), std::strerror(error)).c_str(), 0,
                   __FILE__, __LINE__, kLogModeWarning);
        result.error = FormatString("the URL opener could not be started (%s)", std::strerror(error)).c_str();
        complete(result);
        return;
    }
    m_Children.push_back({int32_t(pid), loop != nullptr ? std::move(done) : Completion()});
    // One timer serves all children. It moves when a caller brings another loop, and an m_Timer of
    // 0 means none is running.
    if (loop != nullptr && (m_Loop != loop || m_Timer == 0))
    {
        if (m_Loop != nullptr && m_Timer != 0)
            m_Loop->RemoveTimer(m_Timer);
        m_Loop = loop;
        m_Timer = loop->AddTimer(urlopener::kReapInterval, [this]() { Poll(); });
    }
}

void URLOpener::Poll()
{
    // The index advances only past children still running, because erasing moves the next one into
    // the same place.
    for (size_t i = 0; i < m_Children.size();)
    {
        int status = 0;
        const pid_t reaped = waitpid(pid_t(m_Children[i].pid), &status, WNOHANG);
        if (reaped == 0)
        {
            ++i;
            continue;
        }
        URLOpenResult result;
        // An exit with status 3 gives 3; a child ended by a signal, or a failed waitpid, gives -1.
        // Only 0 counts as opened.
        result.status = reaped > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.opened = result.status == 0;
        if (!result.opened)
            result.error = result.status > 0 ? FormatString("the URL opener ended with status %d", result.status).c_str()
                                             : std::string("the URL opener did not finish");
        // The entry is taken out before its completion runs, since the completion may call Open
        // and change m_Children.
        Completion done = std::move(m_Children[i].done);
        m_Children.erase(m_Children.begin() + ptrdiff_t(i));
        if (done)
            done(result);
    }
    // Checked after the completions, so a child one of them started keeps the timer alive.
    if (m_Children.empty() && m_Loop != nullptr && m_Timer != 0)
    {
        m_Loop->RemoveTimer(m_Timer);
        m_Timer = 0;
    }
}

bool URLOpener::WaitForChildren(double seconds)
{
    const double deadline = ShellMonotonicSeconds() + seconds;
    // Completions run inside this wait, through Poll. With seconds at 0 nothing is polled, and
    // children still running at the deadline are left running.
    while (!m_Children.empty() && ShellMonotonicSeconds() < deadline)
    {
        Poll();
        if (!m_Children.empty())
            ShellSleepSeconds(0.005);
    }
    return m_Children.empty();
}

URLOpener& GetShellURLOpener()
{
    static URLOpener s_Opener;
    return s_Opener;
}
