#include "Runtime/Utilities/FatalSignalReport.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace
{
const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The report runs on a stack of its own, so the main thread's stack overflow is reported too.
char s_ReportStack[64 * 1024];

void WriteText(const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0)
    {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

// Only async-signal-safe calls: write, backtrace (loaded before any signal) and
// backtrace_symbols_fd, which writes without allocating.
void OnFatalSignal(int signalNumber)
{
    char number[16];
    int at = int(sizeof(number)) - 1;
    number[at] = '\0';
    for (int value = signalNumber; value > 0 || at == int(sizeof(number)) - 1; value /= 10)
        number[--at] = char('0' + value % 10);
    WriteText("\nFatal signal ");
    WriteText(number + at);
    WriteText(" (");
    WriteText(sigabbrev_np(signalNumber) != nullptr ? sigabbrev_np(signalNumber) : "?");
    WriteText("); the call stack:\n");
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    // The handler was reset as it started: the signal now takes its default action.
    raise(signalNumber);
}
}

void InstallFatalSignalReport()
{
    // backtrace loads the unwinder on its first call, which may allocate: never first in a handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
    stack_t stack = {};
    stack.ss_sp = s_ReportStack;
    stack.ss_size = sizeof(s_ReportStack);
    sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_handler = &OnFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kFatalSignals)
        sigaction(signalNumber, &action, nullptr);
}
