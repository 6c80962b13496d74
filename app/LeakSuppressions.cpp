// The leak checker of the sanitizer build reads this list at exit. It names only system
// libraries that keep a few allocations to the end of the process on purpose: the D-Bus
// client that SDL opens for a window (its connection's buffers), and the GL driver, which
// the window keeps mapped so that its allocations are told apart from the game's.
// Nothing of the game's own is ever left out. A build without sanitizers never calls it.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:swrast_dri.so\n"
         "leak:libGLX_mesa.so\n";
}
