#include "ui_test_support.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "core/settings.h"
#include "ui/dialog_layout.h"

namespace tellary::test {

bool WaitUntil(const std::function<bool()>& done, int ms) { return QTest::qWaitFor(done, ms); }

ShownDialog DialogOf(const QWidget* window) {
    ShownDialog shown;
    const TDialogLayout* layer = TDialogLayout::Find(window);
    if (layer == nullptr || !layer->isVisible()) return shown;
    shown.visible = true;
    shown.title = layer->title();
    shown.text = layer->text();
    for (const QPushButton* button : layer->buttons()) shown.captions << button->text();
    return shown;
}

void PressDialogButton(const QWidget* window, int index) {
    const TDialogLayout* layer = TDialogLayout::Find(window);
    if (layer == nullptr || index >= layer->buttons().size()) return;
    Click(layer->buttons().at(index));
}

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

TempSettings::TempSettings() = default;

std::string TempSettings::path() const {
    return dir.filePath(QStringLiteral("settings.config")).toStdString();
}

void TempSettings::Write(int port, const std::string& host, const std::string& scheme) {
    TSettings settings(path());
    settings.Host = host;
    settings.Port = port;
    settings.HTTPScheme = scheme;
    settings.SaveSettings();
}

TSettings TempSettings::ReadBack() const {
    TSettings settings(path());
    settings.LoadSettings();
    return settings;
}

}  // namespace tellary::test
