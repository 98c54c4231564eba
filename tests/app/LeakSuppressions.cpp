// Memory that a system library keeps until the process ends and never frees: the message-bus library SDL opens. The
// leak checker of sanitizer builds reads this pattern (a library name), so it reports only this project's leaks.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
