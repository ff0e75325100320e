#pragma once
// A system library opened when it is first needed instead of when the program starts. libcurl
// with its TLS stack and CUPS bring some thirty libraries with them; loading and binding those
// cost the configurator about a third of its start-up, and the window needs none of them before
// its first command or print.

#include <initializer_list>
#include <string>
#include <type_traits>

namespace tellary {

class TSharedLibrary {
public:
    // Opens the first of `names` (sonames, searched as the dynamic linker searches) that loads;
    // throws std::runtime_error with the loader's message when none does.
    explicit TSharedLibrary(std::initializer_list<const char*> names);
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;
    // The library stays loaded until the process ends: pointers into it may live in callbacks.
    ~TSharedLibrary() = default;

    // The function `name` as a pointer of the type of `Like` (the function's own declaration,
    // so a changed signature fails to compile); throws std::runtime_error when it is missing.
    template <auto& Like>
    auto Function(const char* name) const {
        using Pointer = std::add_pointer_t<std::remove_reference_t<decltype(Like)>>;
        return reinterpret_cast<Pointer>(Find(name));
    }

private:
    void* Find(const char* name) const;

    void* FHandle = nullptr;
    std::string FName;
};

}  // namespace tellary

// A member that holds `function` from `library`, named and typed as the function itself:
//   struct TFooApi {
//       tellary::TSharedLibrary foo{"libfoo.so.1"};
//       TELLARY_LIBRARY_FUNCTION(foo, foo_open);  // called as api.foo_open(...)
//   };
#define TELLARY_LIBRARY_FUNCTION(library, function) \
    decltype(&::function) function = (library).Function<::function>(#function)
