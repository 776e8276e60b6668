#include "alsa_quiet.hpp"

#include <dlfcn.h>

namespace tavir {
namespace {

extern "C" void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void keep_alsa_quiet() {
    // SDL opens the same library by name later and shares this copy, handler
    // included; ours stays open so the handler outlives SDL's use of it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) set_handler(drop_alsa_message);
}

}  // namespace tavir
