#include "ui/style_book.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QStyle>
#include <QWidget>
#include <mutex>

#include "documents/fonts.h"

// The resource lives in a static library; without an explicit registration the linker would
// drop it from the programs that use the library.
static void RegisterUiResources() { Q_INIT_RESOURCE(ui); }

namespace tellary {

void EnsureUiResources() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterUiResources(); });
}

QString StyleBookText() {
    EnsureUiResources();
    QFile file(QStringLiteral(":/ui/style.qss"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

void ApplyStyleBook(QApplication& app) {
    LoadInterfaceFonts();
    QFont font(QStringLiteral("IBM Plex Sans"));
    font.setPixelSize(14);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
    app.setStyleSheet(StyleBookText());
}

void SetStyleName(QWidget* widget, const QString& name) {
    if (widget == nullptr) return;
    widget->setProperty("styleName", name);
    // A widget not yet polished picks the style up when it is first shown; polishing it here
    // too would style every new widget twice.
    if (!widget->testAttribute(Qt::WA_WState_Polished)) return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

QString StyleNameOf(const QWidget* widget) {
    return widget == nullptr ? QString() : widget->property("styleName").toString();
}

}  // namespace tellary
