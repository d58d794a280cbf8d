/*
 * Runs a child with its standard output and error joined on one pipe. WaitForOutput and Wait both
 * drain that pipe through ReadSome against a deadline fixed on entry, and Wait then polls for the
 * exit. A process id or pipe of -1 means there is nothing left to reap or read, which lets Kill,
 * and the destructor through it, run at any point.
 */
#include "Tests/Classes/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped because poll takes a negative timeout as no limit; less than a whole millisecond
    // left also counts as expired.
    return left > 0 ? int(left) : 0;
}
}

ChildProcess::~ChildProcess()
{
    Kill();
}

bool ChildProcess::Start(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    // The close-on-exec flag does not carry over to the dup2 copies, so the program keeps the pipe
    // only as its output and error.
    if (arguments.empty() || pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    m_Pid = fork();
    if (m_Pid == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        execv(argv[0], argv.data());
        // A failed exec shows up as exit status 127 from Wait, as Start has already returned true
        // by then.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the output.
    close(pipeEnds[1]);
    if (m_Pid < 0)
    {
        close(pipeEnds[0]);
        return false;
    }
    m_OutputPipe = pipeEnds[0];
    return true;
}

bool ChildProcess::ReadSome(int timeoutMilliseconds)
{
    if (m_OutputPipe < 0)
        return false;
    pollfd waiting = {m_OutputPipe, POLLIN, 0};
    // A timeout is not the end of the output, so this returns true and the callers check their own
    // deadline.
    if (poll(&waiting, 1, timeoutMilliseconds) <= 0)
        return true;
    char buffer[4096];
    const ssize_t count = read(m_OutputPipe, buffer, sizeof(buffer));
    if (count <= 0)
    {
        close(m_OutputPipe);
        m_OutputPipe = -1;
        return false;
    }
    m_Output.append(buffer, size_t(count));
    return true;
}

bool ChildProcess::WaitForOutput(const std::string& text, int timeoutMilliseconds)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (m_Output.find(text) == std::string::npos)
    {
        const int left = MillisecondsLeft(deadline);
        if (left == 0 || !ReadSome(left))
            return m_Output.find(text) != std::string::npos;
    }
    return true;
}

int ChildProcess::Wait(int timeoutMilliseconds)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    // Draining comes before reaping: a child blocked on a full pipe would never exit.
    while (m_OutputPipe >= 0)
    {
        const int left = MillisecondsLeft(deadline);
        if (left == 0)
            break;
        ReadSome(left);
    }
    if (m_Pid <= 0)
        return -1;
    int status = 0;
    while (waitpid(m_Pid, &status, WNOHANG) == 0)
    {
        if (MillisecondsLeft(deadline) == 0)
        {
            Kill();
            m_Output += "\n[the program was still running after " + std::to_string(timeoutMilliseconds) + " ms and was killed]\n";
            return -1;
        }
        usleep(1000);
    }
    // Once reaped, the id may be given to another process, so Signal and Kill must not use it
    // again.
    m_Pid = -1;
    if (WIFSIGNALED(status))
        m_Output += std::string("\n[the program ended through signal ") + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")]\n";
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::Signal(int signalNumber) const
{
    return m_Pid > 0 && kill(m_Pid, signalNumber) == 0;
}

void ChildProcess::Kill()
{
    if (m_Pid > 0)
    {
        kill(m_Pid, SIGKILL);
        int status;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
    }
    if (m_OutputPipe >= 0)
    {
        close(m_OutputPipe);
        m_OutputPipe = -1;
    }
}

int RunProgram(const std::vector<std::string>& arguments, int timeoutMilliseconds, std::string* output)
{
    ChildProcess process;
    if (!process.Start(arguments))
        return -1;
    const int status = process.Wait(timeoutMilliseconds);
    if (output != nullptr)
        *output = process.Output();
    return status;
}
