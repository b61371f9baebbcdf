// The masked scene: sprites, lights and masked ranges back to front; nothing
// until sprites are drawn.
#pragma once

void R_DrawMaskedScene();
