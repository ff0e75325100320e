/*
 * Decides and switches the interface language by installing or removing one Kazakh translator.
 * LanguageOfLocale maps a locale to "kk" or "ru", ApplyLanguage loads the translator from the
 * program's resources and installs it, or removes and deletes it, and ActiveLanguage reads back
 * which language is in effect from whether that translator still exists.
 */
#include "ui/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace tellary {
namespace {

// A QPointer clears itself when its translator is deleted, so ActiveLanguage falls back to Russian
// without a separate flag.
QPointer<QTranslator>& Kazakh() {
    static QPointer<QTranslator> translator;
    return translator;
}

}  // namespace

std::string LanguageOfLocale(const QLocale& locale) {
    if (locale.language() == QLocale::Kazakh) return kLanguageKazakh;
    // The languages the user reads come first; LANGUAGE=kk with a Russian LANG still means kk.
    const QStringList preferred = locale.uiLanguages();
    if (!preferred.isEmpty() && (preferred.first() == QLatin1String("kk") ||
                                 preferred.first().startsWith(QLatin1String("kk-"))))
        return kLanguageKazakh;
    return kLanguageRussian;
}

std::string SystemLanguage() { return LanguageOfLocale(QLocale::system()); }

bool ApplyLanguage(const std::string& language) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return false;
    QPointer<QTranslator>& kazakh = Kazakh();
    if (language != kLanguageKazakh) {
        if (kazakh) {
            QCoreApplication::removeTranslator(kazakh);
            delete kazakh;
        }
        return true;
    }
    if (kazakh) return true;
    auto* translator = new QTranslator(app);
    // A failed load leaves no translator installed, so the interface stays Russian.
    if (!translator->load(QStringLiteral(":/i18n/tellary_kk.qm"))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    kazakh = translator;
    return true;
}

std::string ActiveLanguage() { return Kazakh() ? kLanguageKazakh : kLanguageRussian; }

}  // namespace tellary
