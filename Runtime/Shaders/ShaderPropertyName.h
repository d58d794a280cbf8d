// Shader property names as 32-bit ids. The top two bits tell ordinary names (00) from built-in
// vectors (01), matrices (10) and textures (11); the low 30 bits index the interned-name list or
// the device's built-in table; -1 is "not initialised".
#pragma once

#include <cstdint>

struct ShaderPropertyName
{
    int32_t id = -1;

    ShaderPropertyName() = default;
    // Interns now, or once the table exists when declared before start-up.
    explicit ShaderPropertyName(const char* name) { Init(&id, name); }

    // Interns the text into the slot; before the table exists the request is queued and the
    // slot stays as it is (callers preset it to -1).
    static void Init(int32_t* slot, const char* name);
    // The id of the text, interning it when new; -1 for a null text.
    static int32_t Find(const char* name);
    // The id of a name already interned or of a built-in one, never adding a name; -1 for an
    // unknown or null text and before the table exists.
    static int32_t FindExisting(const char* name);
    // The text of an id, or "<noninit>".
    static const char* GetName(int32_t id);
    // CRC-32 of the text's bytes, low 28 bits: the key animation bindings store.
    static uint32_t Hash(const char* name);
    // The id of the interned name with that hash (the one sorting last on a tie), else -1.
    static void InitBuiltin(int32_t* slot, uint32_t hash);
    static bool IsInitialized();

    // The order-0 start-up and shut-down pair (exposed for tests that restart the table).
    static void StaticInitialize(void* userData);
    static void StaticCleanup(void* userData);
};
