#include "core/folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tellary {
namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// An XDG base directory: the variable when it holds an absolute path (relative values are
// invalid by the XDG rules), otherwise the usual place under the home folder.
std::string XdgBase(const char* variable, const char* homeRelative) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return WithSlash(value);
    const char* home = std::getenv("HOME");
    std::string base = (home != nullptr && home[0] != '\0') ? home : "/tmp";
    return WithSlash(WithSlash(base) + homeRelative);
}

// A program beside its installed data (bin/../share/tellary, where the package puts the fonts)
// is a system program: it keeps out of its folder even when the user may write there, as root
// may write to /usr/bin.
bool IsInstalledLayout(const std::string& programFolder) {
    std::error_code ec;
    return fs::is_directory(fs::path(programFolder) / ".." / "share" / "tellary", ec);
}

bool IsWritableFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

void CreateFolders(const std::string& folder, fs::perms perms) {
    std::error_code ec;
    if (fs::create_directories(folder, ec) && !ec)
        fs::permissions(folder, perms, fs::perm_options::replace, ec);
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

AppPaths ResolveAppPaths(const std::string& executablePath) {
    std::error_code ec;
    fs::path exe = fs::absolute(fs::path(executablePath), ec);
    if (ec) exe = fs::path(executablePath);
    const std::string parent = exe.parent_path().string();

    AppPaths paths;
    paths.programFolder = WithSlash(parent.empty() ? std::string(".") : parent);
    if (!IsInstalledLayout(paths.programFolder) && IsWritableFolder(paths.programFolder)) {
        paths.portable = true;
        paths.tempFolder = paths.programFolder + "tmp/";
        paths.settingsFile = paths.programFolder + "settings.config";
        return paths;
    }
    // An installed program, or one in a folder the user cannot write to.
    paths.portable = false;
    const std::string config = XdgBase("XDG_CONFIG_HOME", ".config") + "tellary/";
    paths.settingsFile = config + "settings.config";
    paths.tempFolder = XdgBase("XDG_CACHE_HOME", ".cache") + "tellary/tmp/";
    // The settings are written by rename inside their folder, so the folder must exist.
    CreateFolders(config, fs::perms::owner_all);
    return paths;
}

std::string LocalDatabaseFile() {
    return XdgBase("XDG_DATA_HOME", ".local/share") + "tellary/tellary.db";
}

void PrepareTempFolder(const std::string& folder) {
    CreateFolders(folder, fs::perms::owner_all);
    ClearFolder(folder);
}

void CreateFolderIfMissing(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return;
    fs::create_directory(folder, ec);
}

void ClearFolder(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return;
        // unlink refuses folders, so subfolders stay as they are.
        DeleteFileQuietly(it->path().string());
    }
}

void DeleteFileQuietly(const std::string& path) { ::unlink(path.c_str()); }

bool WriteFileAtomically(const std::string& path, const std::string& data, unsigned mode) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok =
        ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace tellary
