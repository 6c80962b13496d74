// The browser build starts no processes (the page names its server), but the game's own-server
// code still compiles there: the one call its C library lacks does nothing.
#pragma once

#include <unistd.h>

#ifdef __cplusplus
inline int close_range(unsigned int, unsigned int, int) { return 0; }
#endif
