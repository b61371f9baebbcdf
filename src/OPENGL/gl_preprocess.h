// The last step of a level's set-up in the OpenGL build: the sky from a
// transfer line, the textures, the sectors' flat polygons and the wall
// records, with the shared flat arrays as OpenGL's client arrays.
#pragma once

void glx_PreprocessLevel();
// The level's wall coordinates, one record per seg (the wall code's).
void glx_BuildGLSegs();
// Installs the OpenGL build's steps into the shared level set-up: the old
// level's OpenGL objects go first, the preparation comes last.
void GL_InstallLevelSetup(bool on);
