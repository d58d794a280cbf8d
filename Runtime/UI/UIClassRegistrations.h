// Records the registration functions of the canvas classes (canvas, canvas group, canvas
// renderer); test programs call it with the other modules' lists.
#pragma once

void InvokeUIClassRegistrations();
