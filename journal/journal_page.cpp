/*
 * Drives the journal page: a search box, a list backed by TJournalListModel, and the Copy and
 * Return buttons. Opening waits for the local database and re-shows the list only when the
 * database or the recorder's revision changed. Each text change rebuilds the filter, which also
 * limits a non-administrator to their bound cash boxes. Both buttons go through Fetch, which reads
 * the selected entry by id on a worker under the wait overlay, one read at a time, and hands the
 * result to a reply on the page. Undecided entries are settled through a dialog and the recorder.
 * A damaged search index starts a rebuild on a worker, after which the list is read again.
 */
#include "journal/journal_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "core/datetime.h"
#include "documents/document_render.h"
#include "fiscal/ticket_amounts.h"
#include "journal/journal_list_model.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/journal_recorder.h"
#include "ui/local_data.h"
#include "ui/log.h"
#include "ui/off_thread.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "ui/two_line_list_delegate.h"
#include "ui/wait_layout.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

// Maps the journal's kind to the renderer's kind. Only a value outside the cases gives nullopt,
// and the copy is then drawn as nothing.
std::optional<documents::TDocumentKind> DrawnKind(store::DocumentKind kind) {
    switch (kind) {
        case store::DocumentKind::Receipt:
            return documents::TDocumentKind::Receipt;
        case store::DocumentKind::XReport:
            return documents::TDocumentKind::XReport;
        case store::DocumentKind::ZReport:
            return documents::TDocumentKind::ZReport;
        case store::DocumentKind::SectionsReport:
            return documents::TDocumentKind::SectionsReport;
        case store::DocumentKind::OperatorsReport:
            return documents::TDocumentKind::OperatorsReport;
        case store::DocumentKind::Deposit:
            return documents::TDocumentKind::Deposit;
        case store::DocumentKind::Withdrawal:
            return documents::TDocumentKind::Withdrawal;
    }
    return std::nullopt;
}

// Only registered receipts of a sale or a purchase can be returned; returns themselves and
// unsettled entries cannot.
bool Returnable(const store::JournalSummary& e) {
    return e.kind == store::DocumentKind::Receipt && e.state == store::EntryState::Document &&
           (e.operation == store::TicketOperation::Sale ||
            e.operation == store::TicketOperation::Purchase);
}

// What "Возврат" finds: the return of what is left, or that nothing is.
struct TReturnFound {
    std::optional<tickets::TTicketPrefill> prefill;
    bool readable = true;  // the receipt and its returns could be read
    bool fullyReturned = false;
};

// Parses the original request and the request of every return already stored for it.
// RemainingReturnOf then works out what is left to return.
TReturnFound RemainingReturn(store::Journal& journal, const store::JournalEntry& sale) {
    TReturnFound found;
    try {
        const TSimpleTicketRequest sent = TSimpleTicketRequest::FromJSON(sale.request);
        std::vector<TSimpleTicketRequest> returns;
        for (const store::JournalEntry& r : journal.ReturnsOf(sale.id))
            returns.push_back(TSimpleTicketRequest::FromJSON(r.request));
        found.prefill = tickets::RemainingReturnOf(sent, returns);
        // Fully returned means nothing is left and at least one return exists. With no returns and
        // nothing left, neither flag is set, and the reply shows the unreadable message.
        found.fullyReturned = !found.prefill && !returns.empty();
        // Links the prefilled ticket to the sale it returns.
        if (found.prefill) found.prefill->returnOf = sale.id;
    } catch (const std::exception& error) {
        qCWarning(lcWindow) << "the receipt to return cannot be read:" << error.what();
        found.readable = false;
    }
    return found;
}

// The copy drawn on the worker.
struct TDrawnCopy {
    // Left empty when the kind has no drawing or rendering threw. The summary is copied either
    // way, so the caption can still name the document.
    std::optional<documents::TRenderedDocument> rendered;
    store::JournalSummary summary;
};

}  // namespace

// Parented to the page widget, so it is destroyed with the page.
TJournalPage::TJournalPage(QWidget* page, const TPageServices& services)
    : QObject(page), FServices(services) {
    build(page);
}

void TJournalPage::build(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 24);
    layout->setSpacing(12);
    auto* title = new QLabel(page);
    title->setObjectName(QStringLiteral("lbJournalTitle"));
    SetText(title, TText::translate("TJournalPage", "Журнал документов"));
    SetStyleName(title, QStringLiteral("PageTitleStyle"));
    layout->addWidget(title);

    FsbJournal = new QLineEdit(page);
    FsbJournal->setObjectName(QStringLiteral("sbJournal"));
    SetPlaceholderText(
        FsbJournal, TText::translate("TJournalPage", "Поиск по номеру, сумме или названию товара"));
    AddClearButton(FsbJournal, QStringLiteral("sbJournalClear"));
    layout->addWidget(FsbJournal);

    FModel = new TJournalListModel(this);
    FlbxJournal = new QListView(page);
    FlbxJournal->setObjectName(QStringLiteral("lbxJournal"));
    SetStyleName(FlbxJournal, QStringLiteral("CashBoxListStyle"));
    FlbxJournal->setModel(FModel);
    FlbxJournal->setItemDelegate(
        new TTwoLineListDelegate(QStringLiteral("JournalListItemStyle"), FlbxJournal));
    FlbxJournal->setUniformItemSizes(true);
    FlbxJournal->setSelectionMode(QAbstractItemView::SingleSelection);
    FlbxJournal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlbxJournal->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    FlbxJournal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FlbxJournal->setMouseTracking(true);
    SetAccessibleName(FlbxJournal, TText::translate("TJournalPage", "Журнал документов"));
    layout->addWidget(FlbxJournal, 1);

    // A child of the list's viewport, so the empty-list text sits inside the list's frame rather
    // than beside it.
    FlbJournalEmpty = new QLabel(FlbxJournal->viewport());
    FlbJournalEmpty->setObjectName(QStringLiteral("lbJournalEmpty"));
    SetText(FlbJournalEmpty, TText::translate("TJournalPage", "Документы не найдены"));
    FlbJournalEmpty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FlbJournalEmpty->setWordWrap(true);
    SetStyleName(FlbJournalEmpty, QStringLiteral("CaptionStyle"));
    FlbJournalEmpty->hide();
    // Laid out inside the list, so that it follows the list's width when the page is first shown
    // or the window is resized.
    auto* inside = new QVBoxLayout(FlbxJournal->viewport());
    inside->setContentsMargins(16, 32, 16, 32);
    inside->addWidget(FlbJournalEmpty, 0, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    FbtnJournalReprint = new QPushButton(page);
    FbtnJournalReprint->setObjectName(QStringLiteral("btnJournalReprint"));
    SetText(FbtnJournalReprint, TText::translate("TJournalPage", "Копия"));
    SetStyleName(FbtnJournalReprint, QStringLiteral("ButtonstylePrimary"));
    FbtnJournalReprint->setMinimumWidth(160);
    FbtnJournalReturn = new QPushButton(page);
    FbtnJournalReturn->setObjectName(QStringLiteral("btnJournalReturn"));
    SetText(FbtnJournalReturn, TText::translate("TJournalPage", "Возврат"));
    FbtnJournalReturn->setMinimumWidth(160);
    buttons->addWidget(FbtnJournalReprint);
    buttons->addWidget(FbtnJournalReturn);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Called once here so both buttons start disabled. FOpened is still false, so the empty label
    // stays hidden until the first show.
    selectionChanged();

    // Typing before the first Opening is ignored: there is no database to filter yet. After a new
    // filter the first match is selected.
    connect(FsbJournal, &QLineEdit::textChanged, this, [this] {
        if (!FOpened) return;
        FModel->SetFilter(Filter());
        if (FModel->rowCount() > 0) FlbxJournal->setCurrentIndex(FModel->index(0));
    });
    connect(FModel, &TJournalListModel::searchIndexDamaged, this,
            &TJournalPage::rebuildSearchIndex);
    // A reset clears the current index, and inserted pages change the row count, so both recompute
    // the buttons and the empty label.
    connect(FModel, &QAbstractItemModel::modelReset, this, &TJournalPage::selectionChanged);
    connect(FModel, &QAbstractItemModel::rowsInserted, this, &TJournalPage::selectionChanged);
    connect(FlbxJournal->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TJournalPage::selectionChanged);
    // Activating a row (double-click or Enter) does the same as the Copy button.
    connect(FlbxJournal, &QListView::activated, this, &TJournalPage::btnJournalReprintClick);
    connect(FbtnJournalReprint, &QPushButton::clicked, this, &TJournalPage::btnJournalReprintClick);
    connect(FbtnJournalReturn, &QPushButton::clicked, this, &TJournalPage::btnJournalReturnClick);
}

// WhenOpen runs the callback once the local database is available. The list is kept, with its
// scroll position and selection, only when the same database is open and the recorder's revision
// has not moved since it was last shown.
void TJournalPage::Opening() {
    FServices.localData.WhenOpen(this, [this](const TLocalData::Database& database) {
        const std::int64_t last = FServices.localData.recorder()->Revision();
        if (FOpened && database == FDatabase && last == FShownLastId) return;
        FShownLastId = last;
        show(database);
    });
}

// Search keeps working meanwhile (the model reads every document instead); once the index is
// built again the list is read anew.
void TJournalPage::rebuildSearchIndex() {
    // The signal can come with every page read, so FRebuilding lets only one rebuild run at a
    // time.
    if (FRebuilding || !FDatabase) return;
    FRebuilding = true;
    RunOffThread(
        this,
        [database = FDatabase] {
            try {
                store::Journal(database).RebuildSearchIndex();
                return true;
            } catch (const std::exception& error) {
                qCWarning(lcWindow)
                    << "rebuilding the journal's search index failed:" << error.what();
                return false;
            }
        },
        [this](bool& rebuilt) {
            FRebuilding = false;
            // Only a successful rebuild reloads the list. After a failure the model goes on
            // searching without the index.
            if (rebuilt) FModel->Reload();
        });
}

// FOpened is set before the model resets, so the selectionChanged that the reset triggers can
// already show the empty label.
void TJournalPage::show(std::shared_ptr<store::LocalDatabase> database) {
    FOpened = true;
    FDatabase = std::move(database);
    FModel->Show(FDatabase, Filter());
    if (FModel->rowCount() > 0) FlbxJournal->setCurrentIndex(FModel->index(0));
}

store::JournalFilter TJournalPage::Filter() const {
    store::JournalFilter filter;
    filter.search = FsbJournal->text().toStdString();
    const TKKMOperator& signedIn = FServices.host.SignedInOperator();
    // Administrators get the default filter's cash boxes; everyone else sees only the cash boxes
    // they are bound to.
    if (signedIn.role != TKKMOperatorRole::lrAdministrator) filter.cashBoxes = signedIn.bindings;
    return filter;
}

const store::JournalSummary* TJournalPage::Selected() const {
    const QModelIndex current = FlbxJournal->currentIndex();
    // Returns a pointer into the model's rows, so callers use it at once. Fetch copies out the id
    // before any reload can move the rows.
    return current.isValid() ? FModel->Entry(current.row()) : nullptr;
}

void TJournalPage::selectionChanged() {
    const store::JournalSummary* entry = Selected();
    FbtnJournalReprint->setEnabled(entry != nullptr);
    // Enabled on a receipt returned in whole too: the click says why there is nothing to return.
    FbtnJournalReturn->setEnabled(entry != nullptr && Returnable(*entry));
    // Shown only after the page has opened and no rows matched.
    FlbJournalEmpty->setVisible(FOpened && FModel->rowCount() == 0);
}

template <typename Result, typename Read, typename Use>
void TJournalPage::Fetch(Read read, Use use) {
    const store::JournalSummary* entry = Selected();
    // FBusy allows one read at a time; a second click while the overlay is up does nothing.
    if (entry == nullptr || FBusy || !FDatabase) return;
    FBusy = true;
    FServices.overlay.Show();
    RunOffThread(
        this,
        [database = FDatabase, id = entry->id, read = std::move(read)]() mutable {
            std::optional<Result> result;
            try {
                // An entry that has gone from the journal leaves the result empty, as does an
                // exception, which is logged.
                if (std::optional<store::JournalEntry> e = store::Journal(database).Get(id))
                    result = read(*e);
            } catch (const std::exception& error) {
                qCWarning(lcWindow)
                    << "reading document" << id << "of the journal failed:" << error.what();
            }
            return result;
        },
        [this, use = std::move(use)](std::optional<Result>& result) mutable {
            FBusy = false;
            FServices.overlay.Hide();
            use(result);
        });
}

void TJournalPage::btnJournalReprintClick() {
    const store::JournalSummary* entry = Selected();
    if (entry == nullptr) return;
    // The checks run in order: awaiting a reply, then unchecked, then registered without an image.
    // Only an entry that passes all three is drawn.
    if (entry->state == store::EntryState::Pending) {
        ShowMessageDialog(&FServices.window, TText::translate("TJournalPage", "Копия"),
                          TText::translate("TJournalPage",
                                           "Ответ сервера на этот документ еще не получен. Он "
                                           "будет проверен, как только придет ответ или при "
                                           "следующем входе кассира этой кассы."),
                          nullptr, TDialogKind::dkOk);
        return;
    }
    if (entry->state == store::EntryState::Undecided) {
        settleUndecided(*entry);
        return;
    }
    if (entry->withoutReply) {
        ShowMessageDialog(&FServices.window, TText::translate("TJournalPage", "Копия"),
                          TText::translate("TJournalPage",
                                           "Ответ сервера на этот чек был потерян, поэтому его "
                                           "изображения нет и копию построить нельзя. Чек "
                                           "зарегистрирован: он виден в X-отчете."),
                          nullptr, TDialogKind::dkOk);
        return;
    }
    // The document folder is looked up on the window thread and handed to the worker by value.
    Fetch<TDrawnCopy>(
        [folder = DocumentFolder()](const store::JournalEntry& e) {
            TDrawnCopy copy;
            copy.summary = e;
            const std::optional<documents::TDocumentKind> kind = DrawnKind(e.kind);
            // An undrawable kind still returns the copy, with no rendering, so the reply can name
            // the document.
            if (!kind) return copy;
            try {
                copy.rendered = documents::RenderDocumentFile(
                    {*kind, e.reply, e.clientId, e.advertisingText}, folder, {.copy = true});
            } catch (const std::exception& error) {
                qCWarning(lcWindow) << "drawing a copy failed:" << error.what();
            }
            return copy;
        },
        [this](std::optional<TDrawnCopy>& copy) {
            // When nothing was drawn, an empty rendered document is shown. If the entry could not
            // be read at all, the caption has no kind word and the number 0.
            documents::TRenderedDocument none;
            const TText caption =
                TText::translate("TJournalPage", "Копия: %1 № %2")
                    .arg(copy ? JournalKindText(copy->summary) : QString())
                    .arg(static_cast<qlonglong>(copy ? copy->summary.documentNumber : 0));
            ShowDocument(&FServices.window, FServices.settings, caption,
                         copy && copy->rendered ? *copy->rendered : none);
        });
}

void TJournalPage::btnJournalReturnClick() {
    const store::JournalSummary* entry = Selected();
    if (entry == nullptr || !Returnable(*entry)) return;
    Fetch<TReturnFound>(
        [database = FDatabase](const store::JournalEntry& e) {
            store::Journal journal(database);
            return RemainingReturn(journal, e);
        },
        [this](std::optional<TReturnFound>& found) {
            // A prefill opens the ticket page filled with what is left to return; nothing is
            // stored here.
            if (found && found->prefill) {
                FServices.host.Open(TNavEntryId::Ticket, *found->prefill);
                return;
            }
            // Any other outcome, a failed read or nothing left with no returns on record, gets the
            // unreadable message.
            const TText text =
                found && found->fullyReturned
                    ? TText::translate("TJournalPage",
                                       "Этот чек уже возвращён полностью: возвращать по нему "
                                       "нечего.")
                    : TText::translate("TJournalPage",
                                       "Чек для возврата не удалось прочитать из журнала.");
            ShowMessageDialog(&FServices.window, TText::translate("TJournalPage", "Возврат"), text,
                              nullptr, TDialogKind::dkOk);
        });
}

// An entry whose registration could not be checked: the cashier compares it with an X report
// and says what the report shows; the entry then becomes a document (without image) or goes.
void TJournalPage::settleUndecided(const store::JournalSummary& entry) {
    // The sum and time are formatted here, on the window thread, because the callback below keeps
    // only the id.
    const QString sum = QString::fromStdString(tickets::FormatTengeUnits(entry.totalUnits));
    const QString when = QString::fromStdString(FormatPattern(entry.dateTime, "dd.mm.yyyy hh:nn"));
    ShowDialog(
        &FServices.window, TText::translate("TJournalPage", "Документ не проверен"),
        TText::translate("TJournalPage",
                         "Не удалось проверить, зарегистрирован ли документ «%1» на %2 от %3. "
                         "Снимите X-отчет и отметьте, есть ли в нем этот документ.")
            .arg(JournalKindText(entry))
            .arg(sum)
            .arg(when),
        [this, id = entry.id](int button) {
            // Buttons are numbered in the order of the label list below: 0 cancels, 1 says the
            // document is not in the report, 2 says it is. The database is checked again because
            // the dialog may stay open while it changes.
            if (button == 0 || !FDatabase) return;
            const bool registered = button == 2;
            RunOffThread(
                this,
                [recorder = FServices.localData.recorder(), database = FDatabase, id, registered] {
                    try {
                        const std::optional<store::JournalEntry> e =
                            store::Journal(database).Get(id);
                        // Read again on the worker. An entry that is gone, or already settled
                        // elsewhere, is left alone and false is returned.
                        if (!e || e->state != store::EntryState::Undecided) return false;
                        // The recorder takes over the stored entry. It then either completes it as
                        // registered without a reply, on the entry's shift, or discards it.
                        const TJournalRecorder::Handle handle = recorder->Adopt(*e);
                        if (registered)
                            recorder->CompleteWithoutReply(
                                handle, static_cast<std::int32_t>(e->shiftNumber), 0);
                        else
                            recorder->Discard(handle);
                        return true;
                    } catch (const std::exception& error) {
                        qCWarning(lcWindow) << "settling a journal entry failed:" << error.what();
                        return false;
                    }
                },
                [this](bool&) { FModel->Reload(); });
        },
        {QStringLiteral("ButtonstyleSecondary"), QStringLiteral("ButtonstyleSecondary"),
         QStringLiteral("ButtonstylePrimary")},
        {TText::translate("TJournalPage", "Отмена"),
         TText::translate("TJournalPage", "Его нет в отчете"),
         TText::translate("TJournalPage", "Он есть в отчете")});
}

}  // namespace tellary
