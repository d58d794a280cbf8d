/*
 * Expands the message list twice, once to define each record and once to collect the records'
 * addresses in a table in the same order.
 */
#include "Runtime/Core/MessageIdentifiers.h"

// Follows BuiltinMessage's field order, not the list's; messageID starts at -1, meaning no index.
#define VORNA_DEFINE_BUILTIN_MESSAGE(identifier, name, parameterType, managedType, options) \
    BuiltinMessage identifier = {name, managedType, -1, parameterType, options};
VORNA_BUILTIN_MESSAGES(VORNA_DEFINE_BUILTIN_MESSAGE)
#undef VORNA_DEFINE_BUILTIN_MESSAGE

namespace
{
#define VORNA_LIST_BUILTIN_MESSAGE(identifier, name, parameterType, managedType, options) &identifier,
BuiltinMessage* const s_BuiltinMessages[] = {VORNA_BUILTIN_MESSAGES(VORNA_LIST_BUILTIN_MESSAGE)};
#undef VORNA_LIST_BUILTIN_MESSAGE
}

BuiltinMessage* const* GetBuiltinMessages()
{
    return s_BuiltinMessages;
}

int32_t GetBuiltinMessageCount()
{
    return static_cast<int32_t>(sizeof(s_BuiltinMessages) / sizeof(s_BuiltinMessages[0]));
}
