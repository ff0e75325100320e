/*
 * Builds the frame of a page with sub-pages: a breadcrumb row, a header with a wrapping title, a
 * settings button and an add control, and a scroll area holding a stacked widget of four
 * sub-pages. The TSubPageShell constructor creates every part from the given names. It then sends
 * each index change of the stack through apply(), which shows, hides and retitles the parts for
 * that sub-page before subPageChanged is emitted. Breadcrumb clicks and Back() only move the
 * stack's index, so every visible change takes that one path. The title's height is refitted both
 * in apply() and on each resize of the label.
 */
#include "ui/sub_page_shell.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/book_icon.h"
#include "ui/dialog_layout.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

QString Name(const char* name) { return QString::fromUtf8(name); }

// Translated on every call, so a call made after a language change returns the new text rather
// than a cached one.
TText Title(const TSubPageShellNames& names) {
    return TText::translate("TfmMain", names.titleText);
}

QLabel* Chevron(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(BookIcon(QStringLiteral("chevron")).pixmap(14, 14));
    return label;
}

// The title is as tall as its text wrapped to the width the header gives it: a long name takes
// more lines instead of widening the page. The width changes with the window, so the height
// follows every resize, not only the sub-page switches.
void FitTitleHeight(QLabel* title) {
    title->ensurePolished();  // the style book's title font, not the default one
    // The width is clamped to at least 1, so a label not yet laid out, whose width is still 0, is
    // measured against a positive width.
    const int lines = MeasureLabelTextHeight(title, std::max(1, title->width()));
    // The height is the larger of the measured height and one line of the title font, so the title
    // is never shorter than a single line.
    title->setFixedHeight(std::max(lines, title->fontMetrics().height()));
}

// This filter is installed only on the title label, which is why the watched object is cast to
// QLabel. It refits the height on each resize and returns false, so the label still handles the
// event itself.
class TTitleHeightKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) FitTitleHeight(static_cast<QLabel*>(watched));
        return false;
    }
};

// The info crumb carries a name of any length: it gives way to the window and shows what fits,
// ending in "…", rather than pushing the page wider or cutting the name at both ends.
class TElidingCrumb : public QPushButton {
public:
    TElidingCrumb(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        // A push button never shrinks below its text on its own.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }

    // The minimum keeps the frame and padding of the full hint but counts three ellipsis widths in
    // place of the text. Example: a 120 px hint with 90 px of text and an 8 px "…" gives 30 + 24 =
    // 54 px. The max(0, …) keeps the frame part from going negative.
    QSize minimumSizeHint() const override {
        const QSize full = QPushButton::minimumSizeHint();
        const int textWidth = fontMetrics().horizontalAdvance(text());
        return {std::max(0, full.width() - textWidth) + fontMetrics().horizontalAdvance(u'…') * 3,
                full.height()};
    }

protected:
    // The button is drawn as the style would draw it, except that the painted text is cut to the
    // contents rectangle for the current size, with "…" at the right. text() keeps the whole name.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const int room =
            style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
        option.text = fontMetrics().elidedText(text(), Qt::ElideRight, room);
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

// Button must be constructible from a text and a parent. The default gives the plain list crumb,
// and TElidingCrumb gives the info crumb; either gets the breadcrumb style and a pointing-hand
// cursor.
template <typename Button = QPushButton>
QPushButton* Crumb(const QString& name, const TText& text, QWidget* parent) {
    auto* button = new Button(QString(), parent);
    button->setObjectName(name);
    SetText(button, text);
    button->setCursor(Qt::PointingHandCursor);
    SetStyleName(button, QStringLiteral("BreadcrumbButtonStyle"));
    return button;
}

// Fills the empty sub-page with its hint and, for cash boxes, its own add menu.
QVBoxLayout* FillEmptyPage(QWidget* empty, const TTexts& lines, QWidget* addButton) {
    auto* layout = new QVBoxLayout(empty);
    layout->setContentsMargins(0, 48, 0, 24);
    layout->setSpacing(6);
    // One part of stretch above and two below place the hint column about a third of the way down
    // the free height.
    layout->addStretch(1);
    for (const TText& line : lines) {
        auto* label = new QLabel(empty);
        SetText(label, line);
        label->setAlignment(Qt::AlignHCenter);
        SetStyleName(label, QStringLiteral("CaptionStyle"));
        layout->addWidget(label);
    }
    if (addButton != nullptr) {
        layout->addSpacing(12);
        layout->addWidget(addButton, 0, Qt::AlignHCenter);
    }
    layout->addStretch(2);
    return layout;
}

// An instant-popup tool button opens its menu on any click and has no separate default action. One
// menu can back several such buttons.
QToolButton* AddMenuButton(const QString& name, QMenu* menu, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    SetText(button, TText::translate("TfmMain", "Добавить"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    return button;
}

}  // namespace

// The parts are added to the page's vertical layout as breadcrumb, header, then scroll area, which
// is also their order on screen. FNames keeps a reference to `names`, so that struct must outlive
// the shell.
TSubPageShell::TSubPageShell(QWidget* page, const TSubPageShellNames& names)
    : QObject(page), FNames(names) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 20, 32, 0);
    layout->setSpacing(8);

    FBreadcrumb = new QWidget(page);
    FBreadcrumb->setObjectName(Name(names.breadcrumb));
    auto* crumbs = new QHBoxLayout(FBreadcrumb);
    crumbs->setContentsMargins(0, 0, 0, 0);
    crumbs->setSpacing(4);
    FListCrumb = Crumb(Name(names.listButton), Title(names), FBreadcrumb);
    crumbs->addWidget(FListCrumb);
    crumbs->addWidget(Chevron(FBreadcrumb));
    infoCrumb = Crumb<TElidingCrumb>(Name(names.infoButton), QString(), FBreadcrumb);
    crumbs->addWidget(infoCrumb);
    FSettingsCrumb = new QWidget(FBreadcrumb);
    FSettingsCrumb->setObjectName(Name(names.settingsLayout));
    auto* settingsRow = new QHBoxLayout(FSettingsCrumb);
    settingsRow->setContentsMargins(0, 0, 0, 0);
    settingsRow->setSpacing(4);
    settingsRow->addWidget(Chevron(FSettingsCrumb));
    auto* settingsCaption = new QLabel(FSettingsCrumb);
    SetText(settingsCaption, TText::translate("TfmMain", "Настройки"));
    settingsCaption->setEnabled(false);
    settingsRow->addWidget(settingsCaption);
    crumbs->addWidget(FSettingsCrumb);
    crumbs->addStretch(1);
    layout->addWidget(FBreadcrumb);

    auto* header = new QWidget(page);
    header->setObjectName(Name(names.header));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 8);
    headerRow->setSpacing(10);
    FTitle = new QLabel(Title(names).toString(), header);
    FTitle->setObjectName(Name(names.title));
    // It shows the name of the cash box or operator opened: the core's data, never markup.
    FTitle->setTextFormat(Qt::PlainText);
    SetStyleName(FTitle, QStringLiteral("PageTitleStyle"));
    FTitle->setWordWrap(true);
    // An ignored width lets the header give the title whatever is left beside its buttons,
    // whatever the text's own width. The fixed height is then set by FitTitleHeight.
    FTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    FTitle->setMinimumWidth(1);
    FTitle->installEventFilter(new TTitleHeightKeeper(FTitle));
    headerRow->addWidget(FTitle, 1);
    settingsButton = new QPushButton(header);
    settingsButton->setObjectName(Name(names.settingsButton));
    SetText(settingsButton, TText::translate("TfmMain", "Настройки"));
    headerRow->addWidget(settingsButton);
    layout->addWidget(header);

    scroll = new QScrollArea(page);
    scroll->setObjectName(Name(names.container) + QStringLiteral("Scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    container = new QStackedWidget(scroll->viewport());
    container->setObjectName(Name(names.container));
    // Sub-pages are added in the order of names.subPages, so their indexes match SubEmpty,
    // SubList, SubInfo and SubSettings.
    for (const char* sub : names.subPages) {
        auto* subPage = new QWidget(container);
        subPage->setObjectName(Name(sub));
        container->addWidget(subPage);
    }
    scroll->setWidget(container);
    layout->addWidget(scroll, 1);

    // "Добавить": one action is a button, several a menu; the same on the empty sub-page.
    QWidget* empty = container->widget(SubEmpty);
    for (const TSubPageShellNames::TAction& entry : names.addActions) {
        auto* action = new QAction(page);
        action->setObjectName(Name(entry.name));
        SetText(action, TText::translate("TfmMain", entry.text));
        addActions.push_back(action);
    }
    QWidget* emptyAdd = nullptr;
    // With exactly one action, two plain buttons forward their clicks to it. Any other count,
    // including none, builds a single menu of all the actions and shares it between the header and
    // empty-page tool buttons.
    if (addActions.size() == 1) {
        const auto addButton = [action = addActions.front()](const char* name, QWidget* parent) {
            auto* button = new QPushButton(parent);
            button->setObjectName(Name(name));
            SetText(button, TText::translate("TfmMain", "Добавить"));
            connect(button, &QPushButton::clicked, action, &QAction::trigger);
            return button;
        };
        FAddButton = addButton(names.addButton, page);
        emptyAdd = addButton(names.emptyAddButton, empty);
    } else {
        auto* menu = new QMenu(page);
        for (QAction* action : addActions) menu->addAction(action);
        FAddButton = AddMenuButton(Name(names.addButton), menu, page);
        emptyAdd = AddMenuButton(Name(names.emptyAddButton), menu, empty);
    }
    // Added after the settings button, so the header reads title, settings, add from left to
    // right.
    headerRow->addWidget(FAddButton);
    TTexts hint;
    for (const char* line : names.emptyHint) hint.append(TText::translate("TfmMain", line));
    emptyLayout = FillEmptyPage(empty, hint, emptyAdd);

    // Whatever moves the index (a crumb, Back() or an area), apply() runs before subPageChanged is
    // emitted, so listeners see the shell already updated.
    connect(container, &QStackedWidget::currentChanged, this, [this] {
        apply();
        emit subPageChanged();
    });
    connect(FListCrumb, &QPushButton::clicked, this,
            [this] { container->setCurrentIndex(SubList); });
    connect(infoCrumb, &QPushButton::clicked, this,
            [this] { container->setCurrentIndex(SubInfo); });
    // Adding the first widget already made index 0 current, so this call emits no currentChanged.
    // The explicit apply() below is what sets the initial header state.
    container->setCurrentIndex(SubEmpty);
    apply();
    // The title depends on the sub-page shown, so it is set again from it in a new language.
    OnLanguageChange(this, [this] { apply(); });
}

// Header, breadcrumb and title follow the sub-page.
void TSubPageShell::apply() {
    // Per index: empty shows only the page name. List also shows the add control. Info shows the
    // settings button and the breadcrumb with its info crumb disabled. Settings shows the
    // breadcrumb with the info crumb enabled, the settings crumb, and the translated "Настройки"
    // as the title.
    const int index = container->currentIndex();
    FAddButton->setVisible(index == SubList);
    settingsButton->setVisible(index == SubInfo);
    FBreadcrumb->setVisible(index >= SubInfo);
    infoCrumb->setEnabled(index == SubSettings);
    FSettingsCrumb->setVisible(index == SubSettings);
    if (index == SubSettings)
        FTitle->setText(TText::translate("TfmMain", "Настройки").toString());
    else if (index == SubInfo && !FInfoTitle.isEmpty())
        FTitle->setText(FInfoTitle);
    else
        FTitle->setText(Title(FNames).toString());
    // Refitted after every text change, since a new title may wrap to a different number of lines
    // at the same width.
    FitTitleHeight(FTitle);
}

void TSubPageShell::SetInfoTitle(const QString& title) {
    FInfoTitle = title;
    apply();
}

bool TSubPageShell::IsDeep() const { return container->currentIndex() >= SubInfo; }

void TSubPageShell::Back() {
    // On the empty or list sub-page this does nothing. Each step goes through setCurrentIndex, so
    // apply() and subPageChanged follow as for any other switch.
    if (container->currentIndex() == SubInfo)
        container->setCurrentIndex(SubList);
    else if (container->currentIndex() == SubSettings)
        container->setCurrentIndex(SubInfo);
}

}  // namespace tellary
