#pragma once

#include <initializer_list>
#include <string>

namespace bb {

// A shared library opened when it is first needed rather than with the program: every library
// the program links is loaded and linked, with all it depends on, before main() runs, used or not.
// Once open it stays open (libraries with process-wide set-up must not be unloaded).
class RuntimeLibrary {
public:
    // Opens the first of `files` that loads; closed when none does (why() says what failed).
    explicit RuntimeLibrary(std::initializer_list<const char*> files);
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    const std::string& why() const { return why_; }

    // Points `slot` at the library's function `name`, typed as its header declares it; false
    // (and why() says which) when the library has no such function.
    template <class F>
    bool bind(F*& slot, const char* name) {
        slot = reinterpret_cast<F*>(symbol(name));
        return slot != nullptr;
    }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string why_;
};

}  // namespace bb
