// The cash-box and operator pages: a header with the title and its buttons, a breadcrumb, and a
// scrolling container of four sub-pages (empty, list, info, settings) that their own areas fill.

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
#include "ui/main_window.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

// Holds the object names and the list title for one page. The two constants below fill it for the
// cash-box and operator pages, and both BuildShell and ApplySubPage read from it.
struct TShellNames {
    const char* container;
    const char* header;
    const char* title;
    const char* titleText;
    const char* settingsButton;
    const char* breadcrumb;
    const char* listButton;
    const char* infoButton;
    const char* settingsLayout;
    // One name per sub-page, in the order SubEmpty, SubList, SubInfo, SubSettings, which is also
    // the order they are added to the stack.
    const char* subPages[4];
};

// The title is wrapped in QT_TRANSLATE_NOOP, so the source string stays as it is here and is
// translated only when Title() asks for it.
const TShellNames kCashBox = {
    "tcCashBox",
    "layCashBoxTabHeader",
    "lbCashBoxTabHeader",
    QT_TRANSLATE_NOOP("TfmMain", "Кассы"),
    "btnCashBoxSettings",
    "BreadcrumbCashBox",
    "btnCashBoxList",
    "btnCashBoxInfo",
    "CashBoxSettingsLayout",
    {"tiCashBoxEmpty", "tiCashBoxList", "tiCashBoxInfo", "tiCashBoxSettings"}};

const TShellNames kOperators = {
    "tsOperators",
    "layOperatorTabHeader",
    "lbOperatorTabHeader",
    QT_TRANSLATE_NOOP("TfmMain", "Операторы ККМ"),
    "btnOperatorSettings",
    "BreadcrumbOperator",
    "btnOperatorList",
    "btnOperatorInfo",
    "OperatorSettingsLayout",
    {"tiOperatorsEmpty", "tiOperatorList", "tiOperatorInfo", "tiOperatorSettings"}};

QString Name(const char* name) { return QString::fromUtf8(name); }

// Translates on each call, so returning to the list after a language change shows the title in the
// new language.
TText Title(const TShellNames& names) { return TText::translate("TfmMain", names.titleText); }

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
    // At least 1 px is passed, so a label whose width is still 0 is measured against a positive
    // width.
    const int lines = MeasureLabelTextHeight(title, std::max(1, title->width()));
    // Never shorter than one line of the title font.
    title->setFixedHeight(std::max(lines, title->fontMetrics().height()));
}

// Installed only on a title label, which is why the watched object is cast to QLabel. Returning
// false leaves the resize to the label as well.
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
    // Preferred, unlike QPushButton's default Minimum, lets the layout shrink the button down to
    // the minimumSizeHint below.
    TElidingCrumb(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        // A push button never shrinks below its text on its own.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }

    // Keeps the frame and padding of the full hint but counts three ellipsis widths instead of the
    // text. Example: a 150 px hint with 120 px of text and a 7 px "…" gives 30 + 21 = 51 px.
    QSize minimumSizeHint() const override {
        const QSize full = QPushButton::minimumSizeHint();
        const int textWidth = fontMetrics().horizontalAdvance(text());
        return {std::max(0, full.width() - textWidth) + fontMetrics().horizontalAdvance(u'…') * 3,
                full.height()};
    }

protected:
    // Only the painted text is shortened, to the width of the contents rectangle at the current
    // size. text() keeps the whole name.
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

// Button defaults to a plain QPushButton, and TElidingCrumb is passed for the info crumb. Either
// is returned as QPushButton* with the breadcrumb style and a pointing-hand cursor.
template <typename Button = QPushButton>
QPushButton* Crumb(const QString& name, const TText& text, QWidget* parent) {
    auto* button = new Button(QString(), parent);
    button->setObjectName(name);
    SetText(button, text);
    button->setCursor(Qt::PointingHandCursor);
    SetStyleName(button, QStringLiteral("BreadcrumbButtonStyle"));
    return button;
}

// Fills `page` with the shell without its add button; puts the header row into `headerRow`.
void BuildShell(QWidget* page, const TShellNames& names, QHBoxLayout*& headerRow,
                TSubPageShell& shell) {
    // The order of addition sets the order on screen: breadcrumb, header, scroll area. Only the
    // scroll area gets stretch 1, so it takes the remaining height.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 20, 32, 0);
    layout->setSpacing(8);

    auto* breadcrumb = new QWidget(page);
    breadcrumb->setObjectName(Name(names.breadcrumb));
    auto* crumbs = new QHBoxLayout(breadcrumb);
    crumbs->setContentsMargins(0, 0, 0, 0);
    crumbs->setSpacing(4);
    // Each part is stored in `shell` as soon as it is made, because ApplySubPage and the crumb
    // connections reach the parts only through it.
    shell.breadcrumb = breadcrumb;
    shell.listCrumb = Crumb(Name(names.listButton), Title(names), breadcrumb);
    crumbs->addWidget(shell.listCrumb);
    crumbs->addWidget(Chevron(breadcrumb));
    shell.infoCrumb = Crumb<TElidingCrumb>(Name(names.infoButton), QString(), breadcrumb);
    crumbs->addWidget(shell.infoCrumb);
    auto* settingsCrumb = new QWidget(breadcrumb);
    shell.settingsCrumb = settingsCrumb;
    settingsCrumb->setObjectName(Name(names.settingsLayout));
    auto* settingsRow = new QHBoxLayout(settingsCrumb);
    settingsRow->setContentsMargins(0, 0, 0, 0);
    settingsRow->setSpacing(4);
    settingsRow->addWidget(Chevron(settingsCrumb));
    auto* settingsCaption = new QLabel(settingsCrumb);
    SetText(settingsCaption, TText::translate("TfmMain", "Настройки"));
    // The last crumb names the sub-page being shown, so it is drawn disabled rather than as a
    // button.
    settingsCaption->setEnabled(false);
    settingsRow->addWidget(settingsCaption);
    crumbs->addWidget(settingsCrumb);
    crumbs->addStretch(1);
    layout->addWidget(breadcrumb);

    auto* header = new QWidget(page);
    header->setObjectName(Name(names.header));
    // Handed back through the reference, so the caller can append its own add control after the
    // settings button.
    headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 8);
    headerRow->setSpacing(10);
    auto* title = new QLabel(Title(names).toString(), header);
    title->setObjectName(Name(names.title));
    // It shows the name of the cash box or operator opened: the core's data, never markup.
    title->setTextFormat(Qt::PlainText);
    SetStyleName(title, QStringLiteral("PageTitleStyle"));
    title->setWordWrap(true);
    // An ignored width lets the header give the title whatever is left beside its buttons. The
    // fixed height comes from FitTitleHeight.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    title->setMinimumWidth(1);
    title->installEventFilter(new TTitleHeightKeeper(title));
    headerRow->addWidget(title, 1);
    shell.title = title;
    auto* settingsButton = new QPushButton(header);
    shell.settingsButton = settingsButton;
    settingsButton->setObjectName(Name(names.settingsButton));
    SetText(settingsButton, TText::translate("TfmMain", "Настройки"));
    headerRow->addWidget(settingsButton);
    layout->addWidget(header);

    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(Name(names.container) + QStringLiteral("Scroll"));
    // The stack is resized to the viewport, so scroll bars appear only when its minimum size no
    // longer fits.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* container = new QStackedWidget(scroll->viewport());
    container->setObjectName(Name(names.container));
    shell.container = container;
    shell.scroll = scroll;
    for (const char* sub : names.subPages) {
        auto* subPage = new QWidget(container);
        subPage->setObjectName(Name(sub));
        container->addWidget(subPage);
    }
    scroll->setWidget(container);
    layout->addWidget(scroll, 1);
}

// Fills the empty sub-page with its hint and, for cash boxes, its own add menu.
QVBoxLayout* FillEmptyPage(QWidget* empty, const TTexts& lines, QWidget* addButton) {
    auto* layout = new QVBoxLayout(empty);
    // One stretch part above and two below place the column about a third of the way down.
    layout->setContentsMargins(0, 48, 0, 24);
    layout->setSpacing(6);
    layout->addStretch(1);
    for (const TText& line : lines) {
        auto* label = new QLabel(empty);
        SetText(label, line);
        label->setAlignment(Qt::AlignHCenter);
        SetStyleName(label, QStringLiteral("CaptionStyle"));
        layout->addWidget(label);
    }
    // A null add control leaves the column ending at the last hint line, without the extra
    // spacing.
    if (addButton != nullptr) {
        layout->addSpacing(12);
        layout->addWidget(addButton, 0, Qt::AlignHCenter);
    }
    layout->addStretch(2);
    return layout;
}

QToolButton* AddMenuButton(const QString& name, QMenu* menu, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    SetText(button, TText::translate("TfmMain", "Добавить"));
    // InstantPopup opens the menu on any click. The cash-box page gives this same menu to two such
    // buttons.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    return button;
}

// Shared by both containers: header, breadcrumb and title follow the sub-page.
void ApplySubPage(const TSubPageShell& shell, const TShellNames& names) {
    // Example: on SubSettings (index 3) the add control and settings button hide, and the
    // breadcrumb shows with the info crumb enabled and the settings crumb visible. The title
    // becomes the translated "Настройки". On SubEmpty only the page name shows.
    const int index = shell.container->currentIndex();
    shell.addButton->setVisible(index == TfmMain::SubList);
    shell.settingsButton->setVisible(index == TfmMain::SubInfo);
    shell.breadcrumb->setVisible(index >= TfmMain::SubInfo);
    shell.infoCrumb->setEnabled(index == TfmMain::SubSettings);
    shell.settingsCrumb->setVisible(index == TfmMain::SubSettings);
    if (index == TfmMain::SubSettings)
        shell.title->setText(TText::translate("TfmMain", "Настройки").toString());
    else if (index == TfmMain::SubInfo && !shell.infoTitle.isEmpty())
        shell.title->setText(shell.infoTitle);
    else
        shell.title->setText(Title(names).toString());
    // Refitted after each text change, since the new title may need a different number of lines.
    FitTitleHeight(shell.title);
}

}  // namespace

// The header's add control is a tool button with a two-entry menu. The empty sub-page gets a
// second tool button on the same menu, so either button offers the same actions.
void TfmMain::buildCashBoxPage(QWidget* page) {
    TSubPageShell& shell = FCashBoxShell;
    QHBoxLayout* headerRow = nullptr;
    BuildShell(page, kCashBox, headerRow, shell);

    auto* menu = new QMenu(page);
    auto* addNew = menu->addAction(QString());
    addNew->setObjectName(QStringLiteral("actAddNewCashBox"));
    SetText(addNew, TText::translate("TfmMain", "Создать новую кассу"));
    auto* addExisting = menu->addAction(QString());
    addExisting->setObjectName(QStringLiteral("actAddExistingCashBox"));
    SetText(addExisting, TText::translate("TfmMain", "Добавить существующую кассу"));
    // Stored in menu order: addActions[0] is the new-cash-box entry and addActions[1] the
    // existing-cash-box entry.
    shell.addActions = {addNew, addExisting};
    shell.addButton = AddMenuButton(QStringLiteral("cbCashBoxAddPageHeader"), menu, page);
    headerRow->addWidget(shell.addButton);

    QWidget* empty = shell.container->widget(SubEmpty);
    shell.emptyLayout = FillEmptyPage(empty,
                                      {TText::translate("TfmMain", "Здесь вы увидите список касс."),
                                       TText::translate("TfmMain", "Чтобы добавить кассу, нажмите"),
                                       TText::translate("TfmMain", "на кнопку «Добавить»")},
                                      AddMenuButton(QStringLiteral("cbCashBoxAdd"), menu, empty));

    // Connected only after the four sub-pages exist, so building them sends nothing through the
    // handler.
    connect(shell.container, &QStackedWidget::currentChanged, this, &TfmMain::tcCashBoxChange);
    connect(shell.listCrumb, &QPushButton::clicked, this,
            [this] { FCashBoxShell.container->setCurrentIndex(SubList); });
    connect(shell.infoCrumb, &QPushButton::clicked, this,
            [this] { FCashBoxShell.container->setCurrentIndex(SubInfo); });
}

// With a single action there is no menu. Both plain buttons forward their clicks to addOperator,
// so wiring that one action covers both buttons.
void TfmMain::buildOperatorsPage(QWidget* page) {
    TSubPageShell& shell = FOperatorsShell;
    QHBoxLayout* headerRow = nullptr;
    BuildShell(page, kOperators, headerRow, shell);

    auto* addOperator = new QAction(page);
    addOperator->setObjectName(QStringLiteral("actAddNewOperator"));
    SetText(addOperator, TText::translate("TfmMain", "Добавить"));
    shell.addActions = {addOperator};
    auto* addButton = new QPushButton(page);
    addButton->setObjectName(QStringLiteral("cbOperatorAddPageHeader"));
    SetText(addButton, TText::translate("TfmMain", "Добавить"));
    connect(addButton, &QPushButton::clicked, addOperator, &QAction::trigger);
    shell.addButton = addButton;
    headerRow->addWidget(addButton);

    QWidget* empty = shell.container->widget(SubEmpty);
    auto* emptyAdd = new QPushButton(empty);
    emptyAdd->setObjectName(QStringLiteral("btnOperatorAddEmpty"));
    SetText(emptyAdd, TText::translate("TfmMain", "Добавить"));
    connect(emptyAdd, &QPushButton::clicked, addOperator, &QAction::trigger);
    shell.emptyLayout =
        FillEmptyPage(empty,
                      {TText::translate("TfmMain", "Здесь вы увидите список операторов ККМ."),
                       TText::translate("TfmMain", "Чтобы добавить оператора ККМ, нажмите"),
                       TText::translate("TfmMain", "на кнопку «Добавить»")},
                      emptyAdd);

    connect(shell.container, &QStackedWidget::currentChanged, this, &TfmMain::tsOperatorsChange);
    connect(shell.listCrumb, &QPushButton::clicked, this,
            [this] { FOperatorsShell.container->setCurrentIndex(SubList); });
    connect(shell.infoCrumb, &QPushButton::clicked, this,
            [this] { FOperatorsShell.container->setCurrentIndex(SubInfo); });
}

void TfmMain::tcCashBoxChange() {
    // Does nothing while the page's bit in FPageBuilt is clear. After that, each switch applies
    // the header state first and then refreshes the back button.
    if (!FPageBuilt.test(tiCashBox)) return;
    ApplySubPage(FCashBoxShell, kCashBox);
    updateBackButton();
}

void TfmMain::tsOperatorsChange() {
    if (!FPageBuilt.test(tiOperators)) return;
    ApplySubPage(FOperatorsShell, kOperators);
    updateBackButton();
}

// Stores the title for the given page and re-applies it; any other page value is ignored. The
// title is kept even before the page is built, and ApplySubPage shows it on the info sub-page.
void TfmMain::SetInfoTitle(int page, const QString& title) {
    if (page == tiCashBox) {
        FCashBoxShell.infoTitle = title;
        tcCashBoxChange();
    } else if (page == tiOperators) {
        FOperatorsShell.infoTitle = title;
        tsOperatorsChange();
    }
}

}  // namespace tellary
