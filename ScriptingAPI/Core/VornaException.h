// VornaEngine.VornaException: the exception the engine raises for misuse of its API (an
// unattached component's transform, an undefined tag, a child index out of range …).
#pragma once

#include "Platform/ManagedRuntime/SystemExceptions.h"

namespace VornaEngine
{
class VornaException : public System::Exception
{
    VORNA_CLASS(VornaException, System::Exception)
public:
    // The result code of an exception raised by the engine.
    static constexpr int32_t kResultCode = static_cast<int32_t>(0x80004003u);

    void Construct();
    void ConstructWithMessage(System::String* message);
    void ConstructWithInner(System::String* message, System::Exception* inner);
    const char* GetDefaultMessage() const override { return "A Vorna Runtime error occurred!"; }
    // Every instance carries the same code, also those the engine raises without running a
    // constructor.
    int32_t GetHResult() const noexcept { return kResultCode; }
};
}
