// The resource manager's entries: what scripts load by path through the resources.
#pragma once

class Object;

// Lists the object under the path, which the resources look up in lower case; false (logged)
// without a resource manager. The object must be placed in a file of the build.
bool ListInResources(const char* path, Object& object);
