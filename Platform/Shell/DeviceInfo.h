// What the device answers about itself. The model comes from -device-model (default
// "iPhone6,1"), the generation and screen density from the model by the device tables; CPU,
// memory, clock and system from the machine. Every answer is computed once, thread-safely, and
// cached; the strings stay valid for the life of the process.
#pragma once

#include <cstdint>
#include <string>

// --- Model and its tables ---
const std::string& GetDeviceModel();
// The generation code of the model (the device table; 0 for an unknown family).
int32_t DeviceGenerationForModel(const std::string& model);
// Dots per inch by generation code (0 when the table has none).
float ScreenDPIForGeneration(int32_t generation);
int32_t GetDeviceGeneration();
// Replaces the cached generation (tests of code that reads it); a value < 0 drops the override.
void SetDeviceGenerationForTests(int32_t generation);
float GetScreenDPI();
bool IsIPhone();
bool IsIPadPro();

// --- Machine ---
int32_t GetCPUCount();
// Physical memory in whole megabytes.
int32_t GetPhysicalMemoryMB();
std::string GetCPUArchitectureName();
int32_t GetProcessorFrequency();
const std::string& GetSystemName();
const std::string& GetSystemVersion();
std::string GetOperatingSystemDescription();
// Seconds since the first call on the monotonic clock (the first call answers 0).
double GetPlatformTimeSeconds();

// --- Language ---
// The first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that names a language,
// as a language tag: "pt_BR.UTF-8" is "pt-BR"; empty for none (or "C" and "POSIX").
std::string PreferredLanguageFromEnvironment();
const std::string& GetPreferredLanguage();
// The engine's language code of a tag (42 for none or an unknown language).
int32_t SystemLanguageCodeForLanguage(const std::string& language);
int32_t GetSystemLanguageCode();
// Replaces the system's language code (tests of code that reads it); a value < 0 drops the override.
void SetSystemLanguageCodeForTests(int32_t code);
