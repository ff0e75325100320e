#pragma once
// Which process wrote a pending entry of the journal, so that an entry whose process died (a
// kill, a crash, a power cut) is told from one whose request is still on its way in another
// window of the same data folder.

#include <string>

namespace tellary::store {

// This process as "<boot id>:<pid>:<start time in clock ticks>": a pid reused later, or after a
// new boot, never names the same owner.
std::string ThisProcessOwner();
// Whether the process that wrote `owner` still runs (true for this process). An owner that
// cannot be read counts as gone.
bool IsOwnerAlive(const std::string& owner);

}  // namespace tellary::store
