// The 3D-texture lightmap: the frame's lights and thing shadows, splatted
// into a grid around the viewer, modulate everything drawn between
// activation and deactivation through texture unit 1 (a texel of 128 leaves
// a surface as it is, 255 doubles it, less darkens it).
//
// Texture coordinates come from eye-linear planes given under the scene's
// camera matrix, so they follow the world position of every vertex whatever
// model-view a drawer pushes on top: walls (world vertices), flats raised to
// their height, sprites, models and voxels placed and turned at their thing
// all get s = (x - ox) / 32, t = (y - oy) / 8, r = (z - oz) / 32 with no
// texture-matrix work of their own. Geometry that must stay unlit (the sky
// walls) goes between glx_SuspendLightmap and glx_ResumeLightmap.
#pragma once

// Renderer start-up (after the voxels): the texture name, the grid and the
// console command "vox_exportlightmap".
void glx_InitLightmap();
void glx_ShutDownLightmap();
// At most once per tic: origin, splat of gl_lightinstances, uploads.
void glx_BuildLightmap();
// Unit 1 set up (combine x 2, eye planes, the origin in its texture
// matrix), the lightmap built; unit 0 selected again. From glx_DrawScene.
void glx_ActivateLightmap();
void glx_DeactivateLightmap();
// Unit 1's 3D texturing off and on again around unlit geometry.
void glx_SuspendLightmap();
void glx_ResumeLightmap();
