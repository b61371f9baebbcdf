// The planes of 3D floors; none until they are drawn.
#pragma once

void R_Draw3DFloorPlanes();
