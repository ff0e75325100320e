/*
 * Builds the window's left navigation bar: a brand row, a back-button header that starts hidden,
 * an upper list and a footer list. Build empties both lists, keeps only the registry entries whose
 * shownTo admits the signed-in operator, and adds one item per entry through makeItem. Each item
 * stores its entry id in the "tag" property, which Select, SelectedId and TNavList::item compare
 * against. A button click first selects its entry and then emits entryClicked, so handlers already
 * see the new selection. The operator status entry becomes a frame that cannot be clicked.
 */
#include "ui/nav_bar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "records/kkm_operator.h"
#include "ui/book_icon.h"
#include "ui/core_texts.h"
#include "ui/log.h"
#include "ui/page_registry.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

// Pairs the icon `name` with its "-fill" counterpart, so "back" becomes BookIcon("back",
// "back-fill").
QIcon NavIcon(const QString& name) { return BookIcon(name, name + QStringLiteral("-fill")); }

}  // namespace

TNavList::TNavList(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(8, 0, 8, 0);
    FLayout->setSpacing(2);
}

// Items leave the layout and are hidden at once, but they are destroyed only through deleteLater.
// That way an item whose click handler is still running when the bar is rebuilt is not deleted
// under it.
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

// Linear search by tag that returns the first match. It returns nullptr for an entry the operator
// does not see.
QWidget* TNavList::item(TNavEntryId id) const {
    for (QWidget* item : FItems)
        if (item->property("tag").toInt() == static_cast<int>(id)) return item;
    return nullptr;
}

TNavBar::TNavBar(QWidget* parent) : QFrame(parent) {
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
    logo->setPixmap(BookIcon(QStringLiteral("logo")).pixmap(28, 28));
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
    FBack = new QPushButton(BookIcon(QStringLiteral("back")), QString(), FHeader);
    FBack->setObjectName(QStringLiteral("btnNavBarBack"));
    SetText(FBack, TText::translate("TNavBar", "Назад"));
    FBack->setIconSize(QSize(18, 18));
    SetStyleName(FBack, QStringLiteral("BackButtonStyle"));
    headerRow->addWidget(FBack);
    layout->addWidget(FHeader);
    // The header starts hidden, and nothing in this file shows it.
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

// The tag names the item: Manual (9) becomes "lbiNavBar9". detailText is "1" for a footer entry
// and "0" for an upper one.
QWidget* TNavBar::makeItem(const TPageEntry& entry, const TKKMOperator& signedIn, QWidget* parent) {
    const int tag = static_cast<int>(entry.id);
    const QString name = QStringLiteral("lbiNavBar%1").arg(tag);
    const QString detail = QString::number(entry.place == TNavPlace::Footer ? 1 : 0);
    if (entry.id == TNavEntryId::OperatorStatus) {
        // The operator status: who is signed in and with which role; it cannot be selected.
        auto* frame = new QFrame(parent);
        frame->setObjectName(name);
        frame->setProperty("tag", tag);
        frame->setProperty("detailText", detail);
        SetStyleName(frame, QStringLiteral("NavBarOperatorInfoItemstyle"));
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(10);
        auto* icon = new QLabel(frame);
        icon->setPixmap(NavIcon(QString::fromUtf8(entry.icon)).pixmap(22, 22));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        // An operator id of 0 means nobody is signed in. Both labels then show fixed placeholder
        // texts instead of a name and a role.
        const bool nobody = signedIn.id == 0;
        auto* who = new QLabel(frame);
        who->setObjectName(QStringLiteral("lbNavBarOperatorName"));
        SetText(who, nobody ? TText::translate("TNavBar", "Оператор не авторизован")
                            : TText(QString::fromStdString(signedIn.name)));
        // Plain text, so an operator name containing markup characters is shown literally.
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
    auto* button = new QPushButton(NavIcon(QString::fromUtf8(entry.icon)), QString(), parent);
    button->setObjectName(name);
    SetText(button, TText::translate("TNavBar", entry.title));
    button->setProperty("tag", tag);
    button->setProperty("detailText", detail);
    // A non-selectable entry is not checkable, so Select never checks it and SelectedId never
    // returns it. Its click still emits entryClicked.
    button->setCheckable(entry.selectable);
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    SetStyleName(button, QStringLiteral("NavBarItemStyle"));
    // The id is captured by value because the entry reference does not outlive Build.
    connect(button, &QPushButton::clicked, this, [this, id = entry.id] {
        // Select runs before the signal, so the bar already marks the entry when the window
        // reacts. An exception from either step is caught here rather than escaping the slot.
        try {
            Select(id);
            emit entryClicked(id);
        } catch (const std::exception& error) {
            // A failing entry must not take the window down; the bar stays usable.
            qCWarning(lcWindow) << "entry" << static_cast<int>(id) << "failed:" << error.what();
        }
    });
    return button;
}

// Both lists are emptied before filling, so calling Build again after a sign-in replaces the items
// instead of adding to them.
void TNavBar::Build(const std::vector<TPageEntry>& entries, const TKKMOperator& signedIn) {
    FUpper->clear();
    FFooterList->clear();
    try {
        for (const TPageEntry& entry : entries) {
            // An entry the role is not admitted to gets no item, and so has no widget named after
            // it.
            if (!entry.shownTo.Admit(signedIn.id, signedIn.role)) continue;
            TNavList* list = entry.place == TNavPlace::Footer ? FFooterList : FUpper;
            // makeItem creates the item with the list as parent, and add then sets that same
            // parent again.
            list->add(makeItem(entry, signedIn, list));
        }
    } catch (const std::exception& error) {
        // The lists keep what was added; nothing is selected for this build.
        qCWarning(lcWindow) << "building the navigation bar failed:" << error.what();
        // On failure the return skips the selection step below, so no item is checked.
        return;
    }
    // When the upper list is empty nothing gets selected. When its first item is not checkable,
    // Select checks nothing either, and SelectedId then returns None.
    if (!FUpper->items().isEmpty())
        Select(static_cast<TNavEntryId>(FUpper->items().first()->property("tag").toInt()));
}

// Each button ends up checked exactly when it is checkable and carries `id`, and every other
// button in both lists is unchecked, so at most one item is checked. Frame items fail the cast and
// are left alone.
void TNavBar::Select(TNavEntryId id) {
    for (TNavList* list : {FUpper, FFooterList})
        for (QWidget* item : list->items())
            if (auto* button = qobject_cast<QPushButton*>(item))
                button->setChecked(button->isCheckable() &&
                                   item->property("tag").toInt() == static_cast<int>(id));
}

// Scans the upper list before the footer list and returns the first checked button's tag. It
// returns None when no button is checked.
TNavEntryId TNavBar::SelectedId() const {
    for (TNavList* list : {FUpper, FFooterList})
        for (QWidget* item : list->items())
            if (auto* button = qobject_cast<QPushButton*>(item); button && button->isChecked())
                return static_cast<TNavEntryId>(item->property("tag").toInt());
    return TNavEntryId::None;
}

}  // namespace tellary
