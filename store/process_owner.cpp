/*
 * Names a process by boot id, pid and start time, all read from /proc, and tells whether such a
 * name still belongs to a running process. Owner builds the name from BootId and StartTime.
 * ThisProcessOwner keeps this process's own name. IsOwnerAlive reads the pid back out of a name,
 * builds the name again for that pid and compares the two.
 */
#include "store/process_owner.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace tellary::store {

namespace {

std::string BootId() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

// Field 22 of /proc/<pid>/stat; the command name (field 2) may hold blanks and parentheses, so
// the fields are counted from the last ")".
std::string StartTime(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // The text after ")" begins with field 3, so counting starts there. A stat with fewer than 22
    // fields gives an empty string.
    for (int n = 3; n <= 22 && fields >> field; ++n)
        if (n == 22) return field;
    return {};
}

std::string Owner(long pid) {
    const std::string start = StartTime(pid);
    // A missing stat, as for a pid no longer in use, gives an empty owner, which IsOwnerAlive
    // counts as gone.
    if (start.empty()) return {};
    return BootId() + ":" + std::to_string(pid) + ":" + start;
}

}  // namespace

std::string ThisProcessOwner() {
    // Built once, on the first call; C++ makes the initialization of a static local thread-safe.
    static const std::string owner = Owner(static_cast<long>(::getpid()));
    return owner;
}

bool IsOwnerAlive(const std::string& owner) {
    if (owner.empty()) return false;
    if (owner == ThisProcessOwner()) return true;
    const std::size_t first = owner.find(':');
    const std::size_t second = owner.find(':', first == std::string::npos ? 0 : first + 1);
    if (first == std::string::npos || second == std::string::npos) return false;
    long pid = 0;
    try {
        pid = std::stol(owner.substr(first + 1, second - first - 1));
    } catch (const std::exception&) {
        return false;
    }
    // A reused pid has another start time, and a new boot has another boot id. For example,
    // "x:42:900" fails against a process 42 that started at tick 1200.
    return pid > 0 && Owner(pid) == owner;
}

}  // namespace tellary::store
