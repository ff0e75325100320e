/*
 * Builds two settings pages in their constructors, each with a title from PageFrame and a
 * width-limited card below it. The About page fills a grid of caption and value rows; Opening
 * writes the configurator version and asks the core for its own version, whose reply updates the
 * label later. The language page offers Kazakh and Russian as radio buttons: a click stores the
 * choice, applies it and re-checks the buttons, which are also re-checked on any language change.
 */
#include "ui/about_page.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <optional>

#include "core/settings.h"
#include "records/kkm_operator.h"
#include "ui/command_call.h"
#include "ui/language.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

constexpr const char* kMakerBin = "190940012345";

// Installs a new vertical layout on the page, so the page must not have one yet, and hands it back
// through the reference so the caller can add widgets below the title.
void PageFrame(QWidget* page, const TText& titleText, QVBoxLayout*& layout) {
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 24);
    layout->setSpacing(16);
    auto* title = new QLabel(page);
    SetText(title, titleText);
    title->setWordWrap(true);
    SetStyleName(title, QStringLiteral("PageTitleStyle"));
    layout->addWidget(title);
}

QFrame* Card(QWidget* parent) {
    auto* card = new QFrame(parent);
    SetStyleName(card, QStringLiteral("CardStyle"));
    card->setMaximumWidth(620);
    return card;
}

}  // namespace

TAboutPage::TAboutPage(QWidget* page, const TPageServices& services)
    : QObject(page), FServices(services) {
    QVBoxLayout* layout = nullptr;
    PageFrame(page, TText::translate("TfmMain", "О приложении"), layout);
    QFrame* card = Card(page);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(14);

    // Each addRow call puts its pair on the next grid row and returns the value label so its text
    // can be replaced later.
    int row = 0;
    const auto addRow = [&](const TText& caption, const TText& value, const QString& name) {
        auto* label = new QLabel(card);
        SetText(label, caption);
        SetStyleName(label, QStringLiteral("CaptionStyle"));
        auto* valueLabel = new QLabel(card);
        SetText(valueLabel, value);
        valueLabel->setObjectName(name);
        valueLabel->setTextFormat(Qt::PlainText);
        // Values are selectable, so a version can be copied.
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        SetStyleName(valueLabel, QStringLiteral("ValueStyle"));
        grid->addWidget(label, row, 0);
        grid->addWidget(valueLabel, row, 1);
        ++row;
        return valueLabel;
    };
    FlbTellaryConfigVer =
        addRow(TText::translate("TfmMain", "Версия конфигуратора"),
               TText::translate("TfmMain", "Нет данных"), QStringLiteral("lbTellaryConfigVer"));
    // This placeholder stays when nobody is signed in or the core's reply holds no version name.
    FlbTellaryVer = addRow(TText::translate("TfmMain", "Версия кассового ядра"),
                           TText::translate("TfmMain", "Отсутствует подключение"),
                           QStringLiteral("lbTellaryVer"));
    //: The maker's name with its legal form, which each language writes in its own way.
    const TText maker = TText::translate("TfmMain", "ТОО «Жаңа Кесте»");
    addRow(TText::translate("TfmMain", "Производитель"), maker, QStringLiteral("lbMakerName"));
    addRow(TText::translate("TfmMain", "БИН"), QString::fromUtf8(kMakerBin),
           QStringLiteral("lbMakerBin"));
    grid->setColumnStretch(1, 1);
    layout->addWidget(card);
    layout->addStretch(1);
}

TLanguagePage::TLanguagePage(QWidget* page, const TPageServices& services)
    : QObject(page), FServices(services) {
    QVBoxLayout* layout = nullptr;
    PageFrame(page, TText::translate("TfmMain", "Язык интерфейса"), layout);
    QFrame* card = Card(page);
    auto* choices = new QVBoxLayout(card);
    choices->setContentsMargins(24, 16, 24, 16);
    // A button group is exclusive by default, so at most one language is checked.
    auto* group = new QButtonGroup(card);
    // Each language is named in itself, so that a user who does not read the active one still
    // finds their own.
    FrbLangKazakh = new QRadioButton(card);
    FrbLangKazakh->setObjectName(QStringLiteral("rbLangKazakh"));
    //: The language's own name: the same in every language.
    SetText(FrbLangKazakh, TText::translate("TfmMain", "Қазақша"));
    FrbLangRussian = new QRadioButton(card);
    FrbLangRussian->setObjectName(QStringLiteral("rbLangRussian"));
    //: The language's own name: the same in every language.
    SetText(FrbLangRussian, TText::translate("TfmMain", "Русский"));
    group->addButton(FrbLangKazakh);
    group->addButton(FrbLangRussian);
    choices->addWidget(FrbLangKazakh);
    choices->addWidget(FrbLangRussian);
    layout->addWidget(card);
    layout->addStretch(1);
    showActiveLanguage();
    // The buttons show the language active, also after a switch made elsewhere.
    OnLanguageChange(this, [this] { showActiveLanguage(); });
    // Connected to clicked, which setChecked does not emit, so showActiveLanguage never feeds back
    // into chooseLanguage.
    connect(FrbLangKazakh, &QRadioButton::clicked, this,
            [this] { chooseLanguage(kLanguageKazakh); });
    connect(FrbLangRussian, &QRadioButton::clicked, this,
            [this] { chooseLanguage(kLanguageRussian); });
}

void TLanguagePage::showActiveLanguage() {
    // Any active language other than Kazakh checks the Russian button.
    const bool kazakh = ActiveLanguage() == kLanguageKazakh;
    FrbLangKazakh->setChecked(kazakh);
    FrbLangRussian->setChecked(!kazakh);
}

// The choice is written at once, like every setting. Qt posts the change to every window, so the
// interface follows as soon as the click has returned to the event loop.
void TLanguagePage::chooseLanguage(const char* language) {
    // Saves only when the stored choice differs, so clicking the button already checked writes
    // nothing.
    if (FServices.settings.Language != language) {
        FServices.settings.Language = language;
        FServices.settings.SaveSettings();
    }
    if (ActiveLanguage() != language) ApplyLanguage(language);
    // Re-syncs the buttons even when nothing changed.
    showActiveLanguage();
}

void TAboutPage::Opening() {
    // Set on every opening; the core's version follows only if the request below is sent.
    SetText(FlbTellaryConfigVer, QStringLiteral(TELLARY_VERSION));
    GetTellaryVersionInfo();
}

void TAboutPage::GetTellaryVersionInfo() {
    if (FServices.host.SignedInOperator().id == 0)
        return;  // the core is asked only once someone signed in
    TCallOptions options;
    // The first callback turns the reply into an optional name, looked up under response_data and
    // then current; the second receives that value and sets the label only when a name was found,
    // so otherwise the label keeps its earlier text.
    options.Read(
        [](const TCommandReply& reply) {
            std::optional<std::string> versionName;
            const json::Reader data = json::Reader::Of(reply.data, "response_data");
            data.object("current", [&](const json::Reader& current) {
                std::string name;
                // A missing or null versionName leaves the optional empty.
                if (const json::Json* member = current.find("versionName");
                    member != nullptr && !member->is_null()) {
                    current.get("versionName", name);
                    versionName = name;
                }
            });
            return versionName;
        },
        [this](std::optional<std::string>& versionName) {
            if (versionName) SetText(FlbTellaryVer, QString::fromStdString(*versionName));
        });
    // Starts the GetVersionInfo request with this page and the two callbacks above.
    FServices.caller.Start(this, FServices.caller.Request("GetVersionInfo"), std::move(options));
}

}  // namespace tellary
