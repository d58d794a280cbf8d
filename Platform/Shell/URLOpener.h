// Hands URLs to the machine's opener program, the stand-in for the platform opening a URL in the
// application registered for its scheme. Only http, https and mailto URLs that parse are handed
// on; the program is spawned directly (no shell), the URL its one argument, and reaped on the
// shell's run loop, which then hears how it ended. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ShellRunLoop;

// Whether the text forms a URL (a scheme, ':', then no spaces or control characters; an http or
// https URL also needs "//" and a host); its lower-case scheme when it does.
bool ParseURLScheme(const std::string& text, std::string& scheme);
// True for an http, https or mailto URL; otherwise false with why.
bool IsOpenableURL(const std::string& text, std::string& why);

struct URLOpenResult
{
    bool opened = false;
    // The program's exit status (-1 when it did not run or was killed).
    int32_t status = -1;
    // Why it failed, for people: empty when it opened.
    std::string error;
};

class URLOpener
{
public:
    using Completion = std::function<void(const URLOpenResult&)>;

    // The program (a name searched in PATH, or a path); empty opens nothing.
    void SetProgram(const std::string& program) { m_Program = program; }
    const std::string& GetProgram() const { return m_Program; }
    // The program's argument vector for a URL.
    std::vector<std::string> ArgumentsFor(const std::string& url) const;
    // Refused URLs, a missing program and a failed spawn complete on the loop's next turn; a
    // spawned program completes when it has ended. With no loop, completions are dropped and
    // children reaped when the next open starts.
    void Open(const std::string& url, ShellRunLoop* loop, Completion done);
    // Children not yet reaped.
    size_t GetRunningCount() const { return m_Children.size(); }
    // Waits for every child (bounded by seconds), reaping them; false if some still run.
    bool WaitForChildren(double seconds);

private:
    struct Child
    {
        int32_t pid;
        Completion done;
    };
    void Poll();

    std::string m_Program;
    std::vector<Child> m_Children;
    ShellRunLoop* m_Loop = nullptr;
    uint32_t m_Timer = 0;
};

// The process's opener.
URLOpener& GetShellURLOpener();
