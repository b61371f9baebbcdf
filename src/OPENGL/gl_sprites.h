// The sprite records of the OpenGL frame: one per visible thing, drawn as a
// camera-facing quad or as the models or voxels of its state.
#pragma once
