// Demo recording as the fatal-error road sees it.
#pragma once

// True while a demo is being recorded.
extern bool demorecording;

// Ends the recording so that what was recorded so far is kept.
void G_CheckDemoStatus();
