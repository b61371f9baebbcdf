// The disk-busy picture at the top right of the frame.
#pragma once

// Draws it while displaydiskbusyicon is on; a data file without the picture
// is warned about once.
void R_DrawDiskBusyIcon();
// Tests only: the picture is looked up again.
void R_ResetDiskBusyIcon();
