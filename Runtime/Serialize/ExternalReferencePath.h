// Paths of external references come from inside serialized files and are opened as given,
// so only names that stay below the data folder or inside a virtual file system are taken.
#pragma once

// Relative names, "archive:/..." and "mem:/..." (and the built-in "library/..." names) pass;
// an absolute local path, any other "scheme:" prefix or a ".." component does not.
bool IsSafeExternalReferencePath(const char* path);
