// The liquid-flat ripple table; none until liquid flats ripple.
#pragma once

void R_InitRippleEffects();
