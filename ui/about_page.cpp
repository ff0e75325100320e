// The About page (both versions and the maker) and the language page, which offers two
// languages and changes nothing: the interface stays Russian.

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <optional>

#include "ui/command_call.h"
#include "ui/main_window.h"
#include "ui/style_book.h"

namespace tellary {
namespace {

constexpr const char* kMakerName = "ТОО «Жаңа Кесте»";
constexpr const char* kMakerBin = "190940012345";

void PageFrame(QWidget* page, const QString& titleText, QVBoxLayout*& layout) {
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 24);
    layout->setSpacing(16);
    auto* title = new QLabel(titleText, page);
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

void TfmMain::buildAboutPage(QWidget* page) {
    QVBoxLayout* layout = nullptr;
    PageFrame(page, QStringLiteral("О приложении"), layout);
    QFrame* card = Card(page);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(14);

    int row = 0;
    const auto addRow = [&](const QString& caption, const QString& value, const QString& name) {
        auto* label = new QLabel(caption, card);
        SetStyleName(label, QStringLiteral("CaptionStyle"));
        auto* valueLabel = new QLabel(value, card);
        valueLabel->setObjectName(name);
        valueLabel->setTextFormat(Qt::PlainText);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        SetStyleName(valueLabel, QStringLiteral("ValueStyle"));
        grid->addWidget(label, row, 0);
        grid->addWidget(valueLabel, row, 1);
        ++row;
        return valueLabel;
    };
    FlbTellaryConfigVer =
        addRow(QStringLiteral("Версия конфигуратора"), QStringLiteral("Нет данных"),
               QStringLiteral("lbTellaryConfigVer"));
    FlbTellaryVer =
        addRow(QStringLiteral("Версия кассового ядра"), QStringLiteral("Отсутствует подключение"),
               QStringLiteral("lbTellaryVer"));
    addRow(QStringLiteral("Производитель"), QString::fromUtf8(kMakerName),
           QStringLiteral("lbMakerName"));
    addRow(QStringLiteral("БИН"), QString::fromUtf8(kMakerBin), QStringLiteral("lbMakerBin"));
    grid->setColumnStretch(1, 1);
    layout->addWidget(card);
    layout->addStretch(1);
}

void TfmMain::buildLangPage(QWidget* page) {
    QVBoxLayout* layout = nullptr;
    PageFrame(page, QStringLiteral("Язык интерфейса"), layout);
    QFrame* card = Card(page);
    auto* choices = new QVBoxLayout(card);
    choices->setContentsMargins(24, 16, 24, 16);
    auto* group = new QButtonGroup(card);
    auto* kazakh = new QRadioButton(QStringLiteral("Қазақша"), card);
    kazakh->setObjectName(QStringLiteral("rbLangKazakh"));
    auto* russian = new QRadioButton(QStringLiteral("Русский"), card);
    russian->setObjectName(QStringLiteral("rbLangRussian"));
    russian->setChecked(true);
    group->addButton(kazakh);
    group->addButton(russian);
    choices->addWidget(kazakh);
    choices->addWidget(russian);
    layout->addWidget(card);
    layout->addStretch(1);
}

void TfmMain::OpenAboutPage() {
    BuildPage(tiAbout);
    FlbTellaryConfigVer->setText(QString::fromUtf8(kConfiguratorVersion));
    GetTellaryVersionInfo();
    FtcMain->setCurrentIndex(tiAbout);
}

void TfmMain::GetTellaryVersionInfo() {
    if (FSignedInOperator.id == 0) return;  // the core is asked only once someone signed in
    TCallOptions options;
    options.onSuccess = [this](const TCommandReply& reply) {
        std::optional<std::string> versionName;
        const json::Reader data = json::Reader::Of(reply.data, "response_data");
        data.object("current", [&](const json::Reader& current) {
            std::string name;
            if (const json::Json* member = current.find("versionName");
                member != nullptr && !member->is_null()) {
                current.get("versionName", name);
                versionName = name;
            }
        });
        if (versionName) FlbTellaryVer->setText(QString::fromStdString(*versionName));
    };
    FCaller->Start(FCaller->Request("GetVersionInfo"), std::move(options));
}

}  // namespace tellary
