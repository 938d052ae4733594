// Mesa's GL driver leaks a little per context (a multisampled window in particular); those leaks
// are not ours. The leak checker of sanitizer builds reads this list; it can match the driver by
// name because render_fixture.h keeps the driver loaded until exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libgallium\n";
}
