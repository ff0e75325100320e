#pragma once
// Window texts that follow the interface language while the window is open.
//
// A TText is a text that can be produced again: a translation (context and Russian source, read
// by lupdate exactly like QCoreApplication::translate), a fixed text (names, numbers, what the
// core sent) or a composition of both. The Set* functions put a TText on a widget and keep it
// there: when the language changes, Qt sends QEvent::LanguageChange down every widget tree and
// the text is produced again in the new language. A text set later by other means (setText of a
// name, say) wins: the kept text notices that the widget no longer shows what it put there and
// lets go.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QObject;
class QWidget;

namespace tellary {

class TText {
public:
    TText() = default;
    // A fixed text: shown as it is in every language. Implicit, so that data passes through.
    TText(const QString& fixed);  // NOLINT(google-explicit-constructor)
    TText(QString&& fixed);       // NOLINT(google-explicit-constructor)
    // A bare literal is almost always a window text that forgot its translation.
    TText(const char*) = delete;

    // The translation of `source` in `context` in the language active when the text is shown.
    // `source` must outlive the text (a literal, or a static table's entry).
    static TText translate(const char* context, const char* source,
                           const char* disambiguation = nullptr, int n = -1);
    // The same for a source that is not a literal (a core's table entry): kept by value.
    static TText Source(const char* context, std::string source);
    // Any text computed afresh each time it is shown.
    static TText Of(std::function<QString()> make);

    // QString::arg with arguments that may follow the language too.
    TText arg(const TText& a) const;
    TText arg(const QString& a) const { return arg(TText(a)); }
    TText arg(qlonglong a) const { return arg(QString::number(a)); }
    TText arg(int a) const { return arg(QString::number(a)); }
    // Both at once: a first argument that holds "%2" (a name the user chose) stays as it is.
    TText arg(const TText& a, const TText& b) const;
    TText arg(const QString& a, const QString& b) const { return arg(TText(a), TText(b)); }

    friend TText operator+(const TText& a, const TText& b);

    // The text in the language now active.
    QString toString() const;
    bool isEmpty() const { return !FMake && FFixed.isEmpty(); }

private:
    QString FFixed;
    std::shared_ptr<const std::function<QString()>> FMake;
};

using TTexts = QList<TText>;

// Sets `property` of `target` ("text", "placeholderText", "toolTip", "windowTitle",
// "accessibleName", ...) to `text` and keeps it in the active language from now on. A second
// call for the same property replaces the first.
void SetTextProperty(QObject* target, const char* property, const TText& text);

inline void SetText(QObject* target, const TText& text) { SetTextProperty(target, "text", text); }
inline void SetPlaceholderText(QObject* target, const TText& text) {
    SetTextProperty(target, "placeholderText", text);
}
inline void SetToolTip(QObject* target, const TText& text) {
    SetTextProperty(target, "toolTip", text);
}
inline void SetWindowTitle(QObject* target, const TText& text) {
    SetTextProperty(target, "windowTitle", text);
}
inline void SetAccessibleName(QObject* target, const TText& text) {
    SetTextProperty(target, "accessibleName", text);
}

// Sets the texts of the first entries of `box` (adding entries it lacks; the others keep their
// data and the choice stays) and keeps them in the active language.
void SetItemTexts(QComboBox* box, const TTexts& texts);

// Runs `retranslate` now and again after every change of the interface language, for as long as
// `owner` lives. For what a text alone cannot redo: sizes measured from a text, list entries,
// models that keep formatted texts.
void OnLanguageChange(QObject* owner, std::function<void()> retranslate);

}  // namespace tellary
