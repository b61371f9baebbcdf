// libsndfile's Vorbis reader leaks its codec set-up on some damaged streams;
// that leak is the library's, not the engine's. Included once per program.
#pragma once

extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }
