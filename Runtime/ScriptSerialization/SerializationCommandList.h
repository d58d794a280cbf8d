// The flat list of commands that transfers the serialized fields of one managed class for one
// transfer kind: built once by walking the class's metadata, then run over any instance.
#pragma once

#include "Runtime/ScriptSerialization/SerializationCommand.h"
#include "Runtime/Utilities/dynamic_array.h"

struct ScriptFieldClasses;
struct SerializationBuildField;

class SerializationCommandList
{
public:
    SerializationCommandList();

    // Appends the commands of klass for the kind. depthLimitReported carries over from lists
    // built before this one, so the depth message is logged once per set build.
    static void Build(SerializationCommandList& list, ScriptingClassPtr klass, const SerializationKindHandlers& kind,
                      const ScriptFieldClasses& classes);

    // Runs every command in order over the target.
    void Run(void* transfer, const SerializationTarget& target) const;

    const dynamic_array<SerializationCommand>& Commands() const { return m_Commands; }
    dynamic_array<SerializationCommand>& Commands() { return m_Commands; }
    bool IsEmpty() const { return m_Commands.empty(); }
    size_t Size() const { return m_Commands.size(); }

    bool depthLimitReported = false;

private:
    dynamic_array<SerializationCommand> m_Commands;
    // Where the top-level fields holding references (arrays, lists, classes, strings) lie: a run
    // fetches their objects first, so that their cache misses overlap instead of coming one
    // after the other as the commands reach them.
    dynamic_array<int32_t> m_ReferenceOffsets;
};

// Runs the cursor's commands from its current one to its end over the target.
void RunSubCommands(SerializationCommandCursor& cursor, void* transfer, const SerializationTarget& target);
// Takes the count commands that follow the running command off the cursor, as a cursor of
// their own.
SerializationCommandCursor TakeSubCommands(SerializationCommandCursor& cursor, int64_t count);
