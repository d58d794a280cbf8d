// What the touch-screen keyboard's internal calls need of the shell's single on-screen keyboard
// controller, which lives above the engine. The shell installs them at launch; without them
// (tests, a shell without a keyboard) the queries answer "" and false and requests change nothing.
#pragma once

#include <cstdint>
#include <string>

struct ScriptKeyboardServices
{
    // The request's values as the engine has them; the shell maps them to its platform values,
    // then marks the controller not visible and asks for the show at the next repaint.
    void (*open)(uint32_t type, int32_t autocorrection, int32_t multiline, int32_t secure, int32_t alert, const char* text,
                 const char* placeholder);
    void (*show)();
    void (*hide)();
    void (*setText)(const char* text);
    std::string (*getText)();
    bool (*isActive)();
    bool (*isDone)();
    bool (*wasCanceled)();
    void (*setInputHidden)(bool hidden);
};

// The services must outlive their use; null removes them all.
void SetScriptKeyboardServices(const ScriptKeyboardServices* services);
const ScriptKeyboardServices& GetScriptKeyboardServices();
