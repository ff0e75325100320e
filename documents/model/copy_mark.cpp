/*
 * Builds the copy mark band once and finds where its second instance goes. CopyMarkBand returns
 * one static band of two rules framing the mark text; LayOutBands places it at the top of a copy
 * and, through SecondCopyMarkPlace, once more inside the document.
 */
#include "documents/model/copy_mark.h"

namespace tellary::documents {

const TBand& CopyMarkBand() {
    static const TBand band = [] {
        TBand b;
        b.kind = TBandKind::PageHeader;
        b.name = std::string(kCopyMarkBandName);
        b.height = 64;  // 100 px at 150 dpi
        TReportObject above;
        above.kind = TObjectKind::Line;
        above.y = 4;
        TReportObject text;
        text.kind = TObjectKind::Text;
        text.y = 8;
        text.height = 48;
        text.text = std::string(kCopyMarkText);
        text.font = {"IBM Plex Sans SemiBold", 18};
        text.hAlign = THAlign::Center;
        text.vAlign = TVAlign::Center;
        text.wordWrap = false;
        // The lower rule is the upper one moved to y 58, leaving the text between 8 and 56.
        TReportObject below = above;
        below.y = 58;
        b.objects = {above, text, below};
        return b;
    }();
    return band;
}

std::size_t SecondCopyMarkPlace(const TReportTemplate& report) {
    const auto find = [&](auto matches) {
        for (std::size_t i = 0; i < report.bands.size(); ++i)
            if (matches(report.bands[i])) return i;
        return report.bands.size();
    };
    // A named band wins; else the first page footer, then the first summary, else bands.size(),
    // meaning the mark goes last.
    if (!report.copyMarkBefore.empty()) {
        const std::size_t named =
            find([&](const TBand& b) { return b.name == report.copyMarkBefore; });
        if (named == report.bands.size())
            throw TemplateError("copyMark names no band " + report.copyMarkBefore);
        return named;
    }
    const std::size_t footer = find([](const TBand& b) { return b.kind == TBandKind::PageFooter; });
    if (footer != report.bands.size()) return footer;
    return find([](const TBand& b) { return b.kind == TBandKind::Summary; });
}

}  // namespace tellary::documents
