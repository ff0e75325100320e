/*
 * Loads a dynamic library by trying candidate names in turn and looks up its symbols by name. Each
 * loader failure becomes a std::runtime_error that carries the loader's message.
 */
#include "core/shared_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace tellary {

TSharedLibrary::TSharedLibrary(std::initializer_list<const char*> names) {
    std::string errors;
    for (const char* name : names) {
        // RTLD_NOW binds every symbol at once, so a library with an unresolved dependency fails
        // here and the next name is tried, rather than failing at a later call.
        FHandle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (FHandle != nullptr) {
            FName = name;
            return;
        }
        const char* error = dlerror();
        // Messages are joined with "; ". When the loader reports nothing, the name itself is
        // recorded instead.
        errors += errors.empty() ? "" : "; ";
        errors += error != nullptr ? error : name;
    }
    throw std::runtime_error("cannot load " + errors);
}

void* TSharedLibrary::Find(const char* name) const {
    dlerror();
    void* symbol = dlsym(FHandle, name);
    if (symbol == nullptr) throw std::runtime_error(FName + " has no " + name);
    return symbol;
}

}  // namespace tellary
