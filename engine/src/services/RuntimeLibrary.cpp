#include "services/RuntimeLibrary.h"

#include <dlfcn.h>

namespace bb {

RuntimeLibrary::RuntimeLibrary(std::initializer_list<const char*> files) {
    for (const char* file : files) {
        // Local: its names stay out of the lookups of libraries loaded after it.
        handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (handle_) return;
        const char* error = dlerror();
        why_ = error ? error : std::string("cannot open ") + file;
    }
}

void* RuntimeLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    void* found = dlsym(handle_, name);
    if (!found) why_ = std::string("no function ") + name;
    return found;
}

}  // namespace bb
