// The stored form of an engine object, read as the engine reads a loaded object's bytes: an
// object of the class made through the class registry, the binary read of its fields
// (ReadObjectFromMemory, which reports data that runs past the end) and its consistency check,
// then destroyed through the engine's path. Beyond the harness's checks, nothing read may be
// lost: the fields written back read into a second object without a report and write the same
// bytes again. The digest is those bytes. Awakening the object is left out unless asked for
// (for most classes it is device uploads and physics cooking, not a read of the file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Registers the core classes and the given module's, and starts them as engine start-up does.
void BringUpStoredObjectClasses(void (*invokeRegistrations)());
bool ReadFuzzedStoredObject(int32_t classID, const uint8_t* data, size_t size, std::string& digest, bool awaken = false);
