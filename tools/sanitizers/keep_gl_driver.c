/* Preloaded in the sanitizer runs only: Mesa's DRI driver is never unmapped before the process
 * ends. Mesa leaks a few bytes when its driver is unloaded; once unloaded, the leak report can
 * name no frame of it, and a suppression could only match it by matching unknown frames, which
 * would hide anyone's. Kept mapped, its frames carry the driver's name, and lsan.supp suppresses
 * exactly those. Every other library is closed as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <string.h>

static int isDriDriver(void* handle) {
  struct link_map* map = NULL;
  if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return 0;
  const char* slash = strrchr(map->l_name, '/');
  const char* name = slash ? slash + 1 : map->l_name;
  const size_t n = strlen(name);
  return n > 7 && strcmp(name + n - 7, "_dri.so") == 0;
}

int dlclose(void* handle) {
  static int (*real)(void*) = NULL;
  if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "dlclose");
  if (isDriDriver(handle)) return 0;
  return real(handle);
}
