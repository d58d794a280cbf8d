// The resource manager's table of the assets scripts load by path (Resources.Load): each entry
// keyed by its path with A-Z lower-cased, as the manager looks paths up.
#pragma once

class ContentBuild;
class Object;

// Lists the asset, already placed in a file of the build, under the path; false (logged) without
// a resource manager.
bool ListResource(const char* path, Object& asset);
// Places the asset in the global managers' assets and lists it under the path.
bool AddResource(ContentBuild& build, const char* path, Object& asset);
