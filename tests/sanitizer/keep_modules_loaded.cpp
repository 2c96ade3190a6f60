// Linked into the test programs of the sanitizer build only.
//
// LeakSanitizer looks for leaks when the process ends, and takes as roots
// the data of every module still loaded then. System libraries unload
// modules of their own long before that: SDL_Quit unloads the GL library,
// and Mesa unloads its driver (whatever its name and folder) when the
// display closes. A driver keeps allocations in its static data for its
// whole life; once its module is gone they look like leaks of ours, from
// "<unknown module>", which no suppression by library name can match.
//
// So every module that is closed stays mapped until the process ends: this
// dlclose, which the test program exports and every library binds to,
// marks the module RTLD_NODELETE before the real dlclose runs. Reference
// counts stay honest and nothing else changes; a block that nothing points
// at, in our code or theirs, is still reported.
#include <dlfcn.h>
#include <link.h>

extern "C" int dlclose(void* handle) {
    using close_function = int (*)(void*);
    static const auto next = reinterpret_cast<close_function>(dlsym(RTLD_NEXT, "dlclose"));
    link_map* module = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &module) == 0 && module && module->l_name && *module->l_name) {
        // RTLD_NOLOAD: only finds the module already there, adding one
        // reference, which is given back at once.
        if (void* pinned = dlopen(module->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) next(pinned);
    }
    return next(handle);
}
