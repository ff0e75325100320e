// The configurator's own start-up (as app/main.cpp does it): folders, settings, application,
// style book and fonts, main window.

#include <QFileInfo>

#include "core/folders.h"
#include "core/settings.h"
#include "first_shown.h"
#include "ui/main_window.h"
#include "ui/style_book.h"

int main(int argc, char* argv[]) {
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const tellary::AppPaths paths =
        tellary::ResolveAppPaths(self.canonicalFilePath().toStdString());
    tellary::PrepareTempFolder(paths.tempFolder);
    tellary::TSettings settings(paths.settingsFile);

    QApplication app(argc, argv);
    tellary::ApplyStyleBook(app);
    tellary::TfmMain window(settings);
    new startup_probe::FirstShown(&window);
    window.show();
    return QApplication::exec();
}
