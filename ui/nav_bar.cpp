#include "ui/nav_bar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "records/kkm_operator.h"
#include "ui/core_texts.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

QIcon NavIcon(const QString& name) {
    EnsureUiResources();
    QIcon icon;
    icon.addFile(QStringLiteral(":/ui/icons/%1.svg").arg(name), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":/ui/icons/%1-fill.svg").arg(name), QSize(), QIcon::Normal,
                 QIcon::On);
    return icon;
}

}  // namespace

const std::vector<TNavEntry>& NavEntries() {
    static const std::vector<TNavEntry> kEntries = {
        {1, QT_TRANSLATE_NOOP("TNavBar", "Подключение"), 0, true, "nav-connection"},
        {2, QT_TRANSLATE_NOOP("TNavBar", "Кассы"), 0, true, "nav-cashbox"},
        {3, QT_TRANSLATE_NOOP("TNavBar", "Операторы ККМ"), 0, true, "nav-operators"},
        {4, QT_TRANSLATE_NOOP("TNavBar", "Отчеты по кассе"), 0, true, "nav-reports"},
        {5, QT_TRANSLATE_NOOP("TNavBar", "Внесение / Изъятие"), 0, true, "nav-money"},
        {6, QT_TRANSLATE_NOOP("TNavBar", "Пробить чек"), 0, true, "nav-ticket"},
        {7, QT_TRANSLATE_NOOP("TNavBar", "Не авторизован"), 1, false, "nav-operator"},
        {8, QT_TRANSLATE_NOOP("TNavBar", "О приложении"), 1, true, "nav-about"},
        {9, QT_TRANSLATE_NOOP("TNavBar", "Инструкция"), 1, true, "nav-manual"},
        {10, QT_TRANSLATE_NOOP("TNavBar", "Язык интерфейса"), 1, true, "nav-language"},
    };
    return kEntries;
}

bool NavEntryShown(int id, int operatorId, int role) {
    if (operatorId == 0 && id != 1 && !(id >= 7 && id <= 10)) return false;
    if ((id == 2 || id == 3) && (role == 2 || role == 3)) return false;
    if (id == 4 && role == 3) return false;
    return true;
}

TNavList::TNavList(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(8, 0, 8, 0);
    FLayout->setSpacing(2);
}

void TNavList::clear() {
    for (QWidget* item : FItems) {
        FLayout->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    FItems.clear();
}

void TNavList::add(QWidget* item) {
    item->setParent(this);
    FLayout->addWidget(item);
    // A list not on screen yet shows its items with itself; showing each one now would style
    // and lay it out twice at start-up.
    if (isVisible()) item->show();
    FItems.append(item);
}

QWidget* TNavList::item(int id) const {
    for (QWidget* item : FItems)
        if (item->property("tag").toInt() == id) return item;
    return nullptr;
}

void TNavList::clearSelection() {
    for (QWidget* item : FItems)
        if (auto* button = qobject_cast<QPushButton*>(item)) button->setChecked(false);
}

TNavBar::TNavBar(QWidget* parent) : QFrame(parent) {
    EnsureUiResources();
    setObjectName(QStringLiteral("NavBarPanel"));
    setFixedWidth(248);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 12);
    layout->setSpacing(6);

    auto* brand = new QWidget(this);
    auto* brandRow = new QHBoxLayout(brand);
    brandRow->setContentsMargins(18, 0, 12, 10);
    brandRow->setSpacing(10);
    auto* logo = new QLabel(brand);
    logo->setPixmap(QIcon(QStringLiteral(":/ui/icons/logo.svg")).pixmap(28, 28));
    brandRow->addWidget(logo);
    auto* brandText = new QVBoxLayout;
    brandText->setSpacing(0);
    auto* name = new QLabel(QStringLiteral("Tellary"), brand);
    name->setObjectName(QStringLiteral("NavBarBrand"));
    auto* caption = new QLabel(brand);
    caption->setObjectName(QStringLiteral("NavBarBrandCaption"));
    SetText(caption, TText::translate("TNavBar", "Конфигуратор"));
    brandText->addWidget(name);
    brandText->addWidget(caption);
    brandRow->addLayout(brandText, 1);
    layout->addWidget(brand);

    FHeader = new QWidget(this);
    FHeader->setObjectName(QStringLiteral("NavBarHeader"));
    auto* headerRow = new QHBoxLayout(FHeader);
    headerRow->setContentsMargins(8, 0, 8, 4);
    FBack = new QPushButton(QIcon(QStringLiteral(":/ui/icons/back.svg")), QString(), FHeader);
    FBack->setObjectName(QStringLiteral("btnNavBarBack"));
    SetText(FBack, TText::translate("TNavBar", "Назад"));
    FBack->setIconSize(QSize(18, 18));
    SetStyleName(FBack, QStringLiteral("BackButtonStyle"));
    headerRow->addWidget(FBack);
    layout->addWidget(FHeader);
    FHeader->hide();

    FUpper = new TNavList(QStringLiteral("lbxNavBar"), this);
    layout->addWidget(FUpper);
    layout->addStretch(1);

    FFooter = new QFrame(this);
    FFooter->setObjectName(QStringLiteral("NavBarFooter"));
    auto* footerLayout = new QVBoxLayout(FFooter);
    footerLayout->setContentsMargins(0, 10, 0, 0);
    FFooterList = new TNavList(QStringLiteral("lbxNavBarFooter"), FFooter);
    footerLayout->addWidget(FFooterList);
    layout->addWidget(FFooter);
}

QWidget* TNavBar::makeItem(const TNavEntry& entry, const TKKMOperator& signedIn, QWidget* parent) {
    const QString name = QStringLiteral("lbiNavBar%1").arg(entry.ID);
    const QString detail = QString::number(entry.Type);
    if (entry.ID == 7) {
        // The operator status: who is signed in and with which role; it cannot be selected.
        auto* frame = new QFrame(parent);
        frame->setObjectName(name);
        frame->setProperty("tag", entry.ID);
        frame->setProperty("detailText", detail);
        SetStyleName(frame, QStringLiteral("NavBarOperatorInfoItemstyle"));
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(10);
        auto* icon = new QLabel(frame);
        icon->setPixmap(NavIcon(QString::fromUtf8(entry.Icon)).pixmap(22, 22));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        const bool nobody = signedIn.id == 0;
        auto* who = new QLabel(frame);
        who->setObjectName(QStringLiteral("lbNavBarOperatorName"));
        SetText(who, nobody ? TText::translate("TNavBar", "Оператор не авторизован")
                            : TText(QString::fromStdString(signedIn.name)));
        who->setTextFormat(Qt::PlainText);
        who->setWordWrap(true);
        auto* role = new QLabel(frame);
        role->setObjectName(QStringLiteral("lbNavBarOperatorRole"));
        SetText(role, nobody ? TText::translate("TNavBar", "Отсутствует подключение")
                             : OperatorRoleText(static_cast<int>(signedIn.role)));
        role->setTextFormat(Qt::PlainText);
        texts->addWidget(who);
        texts->addWidget(role);
        row->addLayout(texts, 1);
        return frame;
    }
    auto* button = new QPushButton(NavIcon(QString::fromUtf8(entry.Icon)), QString(), parent);
    button->setObjectName(name);
    SetText(button, TText::translate("TNavBar", entry.Name));
    button->setProperty("tag", entry.ID);
    button->setProperty("detailText", detail);
    button->setCheckable(entry.Selectable);
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    SetStyleName(button, QStringLiteral("NavBarItemStyle"));
    connect(button, &QPushButton::clicked, this, [this, id = entry.ID] {
        try {
            Select(id);
            emit entryClicked(id);
        } catch (const std::exception&) {
            // A failing entry must not take the window down; the bar stays usable.
        }
    });
    return button;
}

void TNavBar::Build(const TKKMOperator& signedIn) {
    FUpper->clear();
    FFooterList->clear();
    try {
        for (const TNavEntry& entry : NavEntries()) {
            if (!NavEntryShown(entry.ID, signedIn.id, static_cast<int>(signedIn.role))) continue;
            TNavList* list = entry.Type != 0 ? FFooterList : FUpper;
            list->add(makeItem(entry, signedIn, list));
        }
    } catch (const std::exception&) {
        return;  // the lists keep what was added; nothing is selected for this build
    }
    if (!FUpper->items().isEmpty()) Select(FUpper->items().first()->property("tag").toInt());
}

void TNavBar::Select(int id) {
    for (TNavList* list : {FUpper, FFooterList})
        for (QWidget* item : list->items())
            if (auto* button = qobject_cast<QPushButton*>(item))
                button->setChecked(button->isCheckable() && item->property("tag").toInt() == id);
}

int TNavBar::SelectedId() const {
    for (TNavList* list : {FUpper, FFooterList})
        for (QWidget* item : list->items())
            if (auto* button = qobject_cast<QPushButton*>(item); button && button->isChecked())
                return item->property("tag").toInt();
    return 0;
}

}  // namespace tellary
