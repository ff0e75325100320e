/*
 * Converts papers to and from the names that settings and tellary-render use. Only "58", "80",
 * "A4" and "a4" are read, and the designed page is always written as "A4".
 */
#include "documents/model/paper.h"

namespace tellary::documents {

std::optional<TPaper> PaperFromName(std::string_view name) {
    if (name == "58") return TPaper::Roll58;
    if (name == "80") return TPaper::Roll80;
    if (name == "A4" || name == "a4") return TPaper::Designed;
    return std::nullopt;
}

std::string_view PaperName(TPaper paper) {
    switch (paper) {
        case TPaper::Roll58:
            return "58";
        case TPaper::Roll80:
            return "80";
        case TPaper::Designed:
            break;
    }
    return "A4";
}

}  // namespace tellary::documents
