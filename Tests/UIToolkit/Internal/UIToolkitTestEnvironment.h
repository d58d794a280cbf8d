// The toolkit's helper tests run on the started managed runtime over a script manager of the
// engine and toolkit assemblies. The screen reports no DPI, as a device that does not know it,
// and the application plays only while a test says so.
#pragma once

// Restore false at the end of a test that sets it.
void SetUIToolkitTestPlaying(bool playing);
