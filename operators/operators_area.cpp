/*
 * Fills the operators shell: a searchable list, an info card with a delete button, and the
 * settings sub-page object. Operator records travel as JSON text: the model keeps each entry's
 * text, a click stores it in FSelectedTag, and delete and settings both read that field and return
 * early when it is empty. RefreshOperatorList reloads the model and clears the selection; it runs
 * after a confirmed delete, after a settings save and after an accepted add window. Every sub-page
 * switch goes through followSubPage, which gives size only to the page on show.
 */
#include "operators/operators_area.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "operators/add_user_window.h"
#include "operators/operator_list_model.h"
#include "operators/operator_roles.h"
#include "operators/operator_settings_page.h"
#include "ui/command_call.h"
#include "ui/core_texts.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/style_book.h"
#include "ui/sub_page_shell.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

// The `response_data` of GetOperatorList: an array of operator records (null: none). Anything
// else throws json::ReadError, so a reply that does not fit leaves the list as it was.
std::vector<TKKMOperator> OperatorsFromReply(const json::Json& data) {
    std::vector<TKKMOperator> operators;
    // A null reply means no operators: an empty list, and so the empty sub-page.
    if (data.is_null()) return operators;
    if (!data.is_array()) throw json::ReadError("response_data", "expected an array of operators");
    operators.reserve(data.size());
    // Each element is read with a path built from its position, so a failing record's error names
    // where it sits in the array.
    std::size_t index = 0;
    for (const json::Json& element : data)
        operators.push_back(
            TKKMOperator::FromJSON(element, json::JoinIndex("response_data", index++)));
    return operators;
}

QLabel* Value(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // the core's data, never markup
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetStyleName(label, QStringLiteral("ValueStyle"));
    return label;
}

}  // namespace

// Only one add action is listed, which the constructor reaches as addActions.at(0).
const TSubPageShellNames TOperatorsArea::kShell = {
    "tsOperators",
    "layOperatorTabHeader",
    "lbOperatorTabHeader",
    QT_TRANSLATE_NOOP("TfmMain", "Операторы ККМ"),
    "btnOperatorSettings",
    "BreadcrumbOperator",
    "btnOperatorList",
    "btnOperatorInfo",
    "OperatorSettingsLayout",
    {"tiOperatorsEmpty", "tiOperatorList", "tiOperatorInfo", "tiOperatorSettings"},
    "cbOperatorAddPageHeader",
    "btnOperatorAddEmpty",
    {{"actAddNewOperator", QT_TRANSLATE_NOOP("TfmMain", "Добавить")}},
    {QT_TRANSLATE_NOOP("TfmMain", "Здесь вы увидите список операторов ККМ."),
     QT_TRANSLATE_NOOP("TfmMain", "Чтобы добавить оператора ККМ, нажмите"),
     QT_TRANSLATE_NOOP("TfmMain", "на кнопку «Добавить»")},
};

TOperatorsArea::TOperatorsArea(QWidget* page, const TPageServices& services)
    : QObject(page), FServices(services), FShell(*services.shell) {
    QStackedWidget* pages = FShell.container;
    buildListPage(pages->widget(TSubPageShell::SubList));
    buildInfoPage(pages->widget(TSubPageShell::SubInfo));
    // The settings page gets the list reload as its callback, so a save ends on the refreshed
    // list.
    FSettingsPage = new TOperatorSettingsPage(FServices, pages->widget(TSubPageShell::SubSettings),
                                              [this] { RefreshOperatorList(); });

    const TSubPageShell& shell = FShell;
    connect(shell.addActions.at(0), &QAction::triggered, this,
            &TOperatorsArea::actAddNewOperatorExecute);
    connect(shell.settingsButton, &QPushButton::clicked, this,
            &TOperatorsArea::btnOperatorSettingsClick);

    connect(pages, &QStackedWidget::currentChanged, this, &TOperatorsArea::followSubPage);
    // currentChanged fires only on later switches, so the first page's size policy is set here by
    // hand.
    followSubPage(pages->currentIndex());
}

void TOperatorsArea::buildListPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(10);

    auto* search = new QLineEdit(page);
    search->setObjectName(QStringLiteral("sbOperatorList"));
    SetPlaceholderText(search,
                       TText::translate("TOperatorsArea", "Поиск по имени или коду оператора"));
    AddClearButton(search, QStringLiteral("sbOperatorListClear"));
    layout->addWidget(search);

    FModel = new TOperatorListModel(this);
    // The proxy matches the search text anywhere in SearchRole, ignoring case (the text is set at
    // each edit below): typing "5" keeps code 5 and every name or code containing a 5.
    FFilter = new QSortFilterProxyModel(this);
    FFilter->setSourceModel(FModel);
    FFilter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    FFilter->setFilterRole(TOperatorListModel::SearchRole);

    FList = new QListView(page);
    FList->setObjectName(QStringLiteral("lbxOperatorList"));
    SetStyleName(FList, QStringLiteral("OperatorListStyle"));
    FList->setModel(FFilter);
    FList->setItemDelegate(new TOperatorListDelegate(FList));
    // Every entry has the same height from the delegate, so the view can measure one row for all.
    FList->setUniformItemSizes(true);
    FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FList->setMouseTracking(true);
    layout->addWidget(FList, 1);

    // Inside the list, where the entries would be.
    auto* notFound = new QLabel(FList->viewport());
    notFound->setObjectName(QStringLiteral("NotFoundLayout"));
    SetText(notFound, TText::translate("TOperatorsArea", "Ничего не найдено"));
    notFound->setAlignment(Qt::AlignCenter);
    SetStyleName(notFound, QStringLiteral("CaptionStyle"));
    notFound->hide();
    // A layout on the viewport positions the label; it sits above the painted entries, not among
    // them.
    auto* inside = new QVBoxLayout(FList->viewport());
    inside->setContentsMargins(16, 32, 16, 32);
    inside->addWidget(notFound, 0, Qt::AlignHCenter | Qt::AlignTop);
    FNotFound = notFound;

    connect(search, &QLineEdit::textChanged, FFilter, &QSortFilterProxyModel::setFilterFixedString);
    // These signals cover a reload as well as the row changes a new search string causes, so the
    // label follows both.
    connect(FFilter, &QAbstractItemModel::modelReset, this, &TOperatorsArea::updateNotFound);
    connect(FFilter, &QAbstractItemModel::layoutChanged, this, &TOperatorsArea::updateNotFound);
    connect(FFilter, &QAbstractItemModel::rowsInserted, this, &TOperatorsArea::updateNotFound);
    connect(FFilter, &QAbstractItemModel::rowsRemoved, this, &TOperatorsArea::updateNotFound);

    connect(FList, &QListView::clicked, this, &TOperatorsArea::lbxOperatorListItemClick);
    // Enter opens an entry too, unless the style already turns every click into an activation.
    connect(FList, &QListView::activated, this, [this](const QModelIndex& index) {
        if (!FList->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr,
                                       FList))
            lbxOperatorListItemClick(index);
    });
}

void TOperatorsArea::buildInfoPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 16);

    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("OperatorInfoCard"));
    SetStyleName(card, QStringLiteral("CardStyle"));
    card->setMaximumWidth(620);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(12);
    // Grid rows: 0 role, 1 code, 2 the separator across both columns, 3 the delete button.
    grid->addWidget(MakeCaption(TText::translate("TOperatorsArea", "Роль оператора"), card), 0, 0);
    FRole = Value(QStringLiteral("lbOperatorRole"), card);
    grid->addWidget(FRole, 0, 1);
    grid->addWidget(MakeCaption(TText::translate("TOperatorsArea", "Код оператора"), card), 1, 0);
    FCode = Value(QStringLiteral("lbOperatorCode"), card);
    grid->addWidget(FCode, 1, 1);
    grid->setColumnStretch(1, 1);

    auto* separator = new QFrame(card);
    separator->setObjectName(QStringLiteral("OperatorInfoSeparator"));
    separator->setFixedHeight(1);
    SetStyleName(separator, QStringLiteral("SeparatorStyle"));
    grid->addWidget(separator, 2, 0, 1, 2);

    auto* remove = new QPushButton(card);
    remove->setObjectName(QStringLiteral("btnDeleteOperator"));
    SetText(remove, TText::translate("TOperatorsArea", "Удалить оператора ККМ"));
    SetStyleName(remove, QStringLiteral("ButtonstyleDestructive"));
    grid->addWidget(remove, 3, 0, 1, 2, Qt::AlignLeft);
    connect(remove, &QPushButton::clicked, this, &TOperatorsArea::btnDeleteOperatorClick);

    layout->addWidget(card);
    layout->addStretch(1);
}

// Only the sub-page on show counts for the container's size: the settings form must not stretch
// the list, and the list must not leave room below the form.
void TOperatorsArea::followSubPage(int index) {
    QStackedWidget* pages = FShell.container;
    // Example: with four pages and index 2, pages 0, 1 and 3 get Ignored and only page 2 gets
    // Preferred.
    for (int i = 0; i < pages->count(); ++i)
        pages->widget(i)->setSizePolicy(i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                        i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
}

// An empty model also shows the label, but a reload with no operators switches to the empty
// sub-page, so only a search leaving no rows shows it.
void TOperatorsArea::updateNotFound() { FNotFound->setVisible(FFilter->rowCount() == 0); }

void TOperatorsArea::RefreshOperatorList() {
    TCallOptions options;
    options.Read([](const TCommandReply& reply) { return OperatorsFromReply(reply.data); },
                 [this](std::vector<TKKMOperator>& operators) {
                     // The selection is cleared before the model is reset, so delete and settings
                     // do nothing until another entry is clicked.
                     FSelectedTag.clear();
                     FModel->SetOperators(operators);
                     // A reply ends on the empty sub-page or the list, even if the info or
                     // settings sub-page was on show.
                     FShell.container->setCurrentIndex(operators.empty() ? TSubPageShell::SubEmpty
                                                                         : TSubPageShell::SubList);
                 });
    FServices.caller.Start(this, FServices.caller.Request("GetOperatorList"), std::move(options));
}

void TOperatorsArea::lbxOperatorListItemClick(const QModelIndex& index) {
    const QString tag = index.data(TOperatorListModel::TagStringRole).toString();
    // An index without an entry gives an empty tag and is ignored, leaving the selection as it
    // was.
    if (tag.isEmpty()) return;
    // The record is rebuilt from the entry's text; the info card, breadcrumb and title all come
    // from this one copy.
    const TKKMOperator op = TKKMOperator::FromJSON(tag.toStdString());
    FSelectedTag = tag;
    const QString name = QString::fromStdString(op.name);
    FCode->setText(QString::number(op.id));
    SetText(FRole, OperatorRoleText(static_cast<int>(op.role)));
    const TSubPageShell& shell = FShell;
    SetText(shell.infoCrumb, name);
    FShell.SetInfoTitle(name);
    shell.container->setCurrentIndex(TSubPageShell::SubInfo);
    // The hidden list hands the focus on to the next button, which would be "Удалить".
    shell.settingsButton->setFocus(Qt::OtherFocusReason);
}

void TOperatorsArea::btnDeleteOperatorClick() {
    if (FSelectedTag.isEmpty()) return;
    // The body is taken now, so the dialog deletes the operator selected when it opened even if
    // another entry is clicked meanwhile.
    const std::string body = FSelectedTag.toStdString();
    ShowMessageDialog(
        &FServices.window, TText::translate("TOperatorsArea", "Удалить оператора ККМ"),
        TText::translate("TOperatorsArea",
                         "Вы действительно хотите удалить данного оператора ККМ?"),
        [this, body](int button) {
            if (button != 1) return;  // "Удалить"
            TCommandRequest request = FServices.caller.Request("DeleteOperator");
            request.body = body;
            TCallOptions options;
            options.exclusive = QStringLiteral("DeleteOperator");
            // A successful delete reloads the list, which clears the selection and leaves the info
            // sub-page.
            options.onSuccess = [this] { RefreshOperatorList(); };
            FServices.caller.Start(this, std::move(request), std::move(options));
        },
        TDialogKind::dkCancelDelete);
}

void TOperatorsArea::btnOperatorSettingsClick() {
    if (FSelectedTag.isEmpty()) return;
    // The record comes from the stored tag, not from the list, so it is the one shown on the info
    // sub-page; Open switches only after its cash-box call.
    FSettingsPage->Open(TKKMOperator::FromJSON(FSelectedTag.toStdString()));
}

void TOperatorsArea::actAddNewOperatorExecute() {
    // The window is parented to the main window and deletes itself when closed; the list reloads
    // only if it was accepted.
    auto* window = new TfmAddUser(FServices.settings, &FServices.window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted) RefreshOperatorList();
    });
    // open() shows the window modally without waiting here, so the finished handler does the
    // follow-up.
    window->open();
}

}  // namespace tellary
