// The shell's programming-error report: the text with its file and line goes to the engine log;
// a debug build then stops.
#pragma once

#include <cstdint>

void ShellAssertionFailed(const char* file, int32_t line, const char* text);
// Installs the uncaught-exception report (type, message, call stack), which then hands the
// exception on to the handler that was installed before.
void InstallUncaughtExceptionHandler();

// The file and line name the shell's own source place of the check.
#define VORNA_SHELL_ASSERT_AT(file, line, text) ShellAssertionFailed((file), (line), (text))
