// Type names that script fields compose at build time ("PPtr<$" + class name + ">"), kept
// for the life of the process so commands can point at them.
#pragma once

// The interned name; any class-name length.
const char* InternReferenceTypeName(const char* className);
