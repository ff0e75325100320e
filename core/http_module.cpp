/*
 * Loads the HTTP module at most once per run and hands out its entry. HttpModule reads the cached
 * entry without locking; on a miss it loads under the mutex from the path SetHttpModulePath set,
 * or from the default path. A failed load caches nothing, so the next call tries again, and
 * SetHttpModulePath clears the cache so the next call loads afresh.
 */
#include "core/http_module.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace tellary {
namespace {

struct TModuleState {
    std::mutex mutex;
    std::string path;  // empty: the default
    std::atomic<THttpTransferEntry> entry{nullptr};
};

TModuleState& State() {
    static TModuleState state;
    return state;
}

}  // namespace

std::string DefaultHttpModulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    // Without a resolvable /proc/self/exe the path is relative to the working directory.
    if (ec) return std::string("lib/tellary/") + kHttpModuleFile;
    return (self.parent_path().parent_path() / "lib" / "tellary" / kHttpModuleFile).string();
}

THttpTransferEntry HttpModule(std::string& error) {
    TModuleState& state = State();
    // Fast path without the mutex: the atomic makes an entry stored by another thread visible
    // here.
    if (THttpTransferEntry entry = state.entry.load()) return entry;
    const std::lock_guard lock(state.mutex);
    // Checked again under the lock, since another thread may have loaded the module while this one
    // waited.
    if (THttpTransferEntry entry = state.entry.load()) return entry;
    const std::string path = state.path.empty() ? DefaultHttpModulePath() : state.path;
    // Kept loaded for the rest of the run: transfers on other threads may be inside it.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + path;
        return nullptr;
    }
    auto entry = reinterpret_cast<THttpTransferEntry>(dlsym(handle, kHttpModuleEntry));
    if (entry == nullptr) {
        error = path + " has no " + kHttpModuleEntry;
        return nullptr;
    }
    state.entry.store(entry);
    return entry;
}

void SetHttpModulePath(std::string path) {
    TModuleState& state = State();
    const std::lock_guard lock(state.mutex);
    state.path = std::move(path);
    // Clearing the entry makes the next HttpModule call load from the new path; the earlier handle
    // stays open.
    state.entry.store(nullptr);
}

}  // namespace tellary
