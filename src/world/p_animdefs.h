// Picture animations.
#pragma once

// Advances the picture animations of the animation definitions, once per tic. Nothing yet.
void P_UpdateAnimDefs();
