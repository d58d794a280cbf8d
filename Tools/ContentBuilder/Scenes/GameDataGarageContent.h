// The garage's designer data: its sixteen items (GameNames::GameDataSetup::kGarageLooks, item n at
// index n - 1; the sixteenth is the special bike the menu keeps locked), the order the garage
// shows them in, and the look records the levels dress the rider in, record n for item n. An
// item's anchor is an object of the menu's scene, which that scene sets.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
}

// GarageItem[16]: name, icon, mesh and material keys, preview clip, turntable yaw and card colour.
Managed::Ref<System::Array> MakeGarageItems();
// int32[16]: item ids 1 to 16, as the garage shows them.
Managed::Ref<System::Array> MakeGarageOrder();
// AppearanceRecord[16]: rider variant, mesh key and material key of each item.
Managed::Ref<System::Array> MakeAppearanceRecords();
