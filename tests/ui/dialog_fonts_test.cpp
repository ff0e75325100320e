// The dialogs are drawn and measured in IBM Plex Mono, which start-up leaves unregistered to
// start faster: the window must come up without the Mono faces and the first dialog must bring
// them. A program of its own, so that no earlier dialog has registered them already.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

#include "app/window_pages.h"
#include "core/settings.h"
#include "support/required_fonts.h"
#include "ui/dialog_layout.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

namespace tellary {
namespace {

const QString kMono = QStringLiteral("IBM Plex Mono");

TEST(DialogFonts, firstDialogRegistersTheMonoFacesAndDrawsInThem) {
    // A system may have the family installed itself; start-up must add nothing to that.
    const bool systemHasMono = QFontDatabase::families().contains(kMono);
    test::TempSettings files;
    files.Write(1);
    TSettings settings(files.path());
    TfmMain window(settings, WindowPages());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(QFontDatabase::families().contains(kMono), systemHasMono)
        << "start-up registered the Mono faces";

    ShowInfoDialog(&window, QStringLiteral("ПИН-код"), QStringLiteral("Введите ПИН-код ₸"));
    TELLARY_REQUIRE_BUNDLED_FONTS(QFontDatabase::families().contains(kMono));
    const struct {
        const char* label;
        int pixelSize;
        int weight;
    } cases[] = {
        {"DialogLayoutLabelTitle", 20, QFont::DemiBold},
        {"DialogLayoutLabelText", 14, QFont::Normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto* label = window.findChild<QLabel*>(QString::fromUtf8(c.label));
        ASSERT_NE(label, nullptr);
        const QFontInfo drawn(label->font());
        EXPECT_EQ(drawn.family(), kMono);
        EXPECT_EQ(drawn.pixelSize(), c.pixelSize);
        EXPECT_EQ(drawn.weight(), c.weight);
    }
}

}  // namespace
}  // namespace tellary
