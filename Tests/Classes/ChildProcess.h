// A program run by a test: its standard output and error are collected through a pipe, and every
// wait is bounded; a child still running when the helper goes is killed.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::vector<std::string>& arguments);
    // Reads until the output holds the text; false when the program ends or the time runs out first.
    bool WaitForOutput(const std::string& text, int timeoutMilliseconds);
    // Reads to the end and reaps the program: its exit status, or -1 when it did not exit by
    // itself in time (it is then killed) or ended through a signal; either is then noted at the
    // output's end.
    int Wait(int timeoutMilliseconds);
    bool Signal(int signalNumber) const;
    const std::string& Output() const { return m_Output; }

private:
    // Reads what is there within the time left; false at the end of the output.
    bool ReadSome(int timeoutMilliseconds);
    void Kill();

    pid_t m_Pid = -1;
    int m_OutputPipe = -1;
    std::string m_Output;
};

// Runs a program to its end within the time; the exit status as Wait gives it.
int RunProgram(const std::vector<std::string>& arguments, int timeoutMilliseconds, std::string* output = nullptr);
