/*
 * Formats journal summaries into the list's caption and detail lines, and serves them through a
 * flat list model that reads the journal a page at a time. Show, SetFilter and Reload all end in
 * Reload, which empties the rows and asks for the first page. The view's fetchMore calls then
 * append later pages after the last shown row's id until a page says there is no more. A failed
 * read stops paging and emits readFailed. A page read without its damaged search index emits
 * searchIndexDamaged and is still shown.
 */
#include "journal/journal_list_model.h"

#include <exception>

#include "core/datetime.h"
#include "fiscal/ticket_amounts.h"
#include "ui/log.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

using store::DocumentKind;
using store::TicketOperation;

// Returns the untranslated source text, marked for extraction, so JournalKindText can translate it
// in the TJournalPage context. Sale and None both fall through to the sale word.
const char* KindSource(const store::JournalSummary& e) {
    switch (e.kind) {
        case DocumentKind::Receipt:
            switch (e.operation) {
                case TicketOperation::Purchase:
                    return QT_TRANSLATE_NOOP("TJournalPage", "Покупка");
                case TicketOperation::SaleReturn:
                    return QT_TRANSLATE_NOOP("TJournalPage", "Возврат продажи");
                case TicketOperation::PurchaseReturn:
                    return QT_TRANSLATE_NOOP("TJournalPage", "Возврат покупки");
                case TicketOperation::Sale:
                case TicketOperation::None:
                    break;
            }
            return QT_TRANSLATE_NOOP("TJournalPage", "Продажа");
        case DocumentKind::XReport:
            return QT_TRANSLATE_NOOP("TJournalPage", "X-отчет");
        case DocumentKind::ZReport:
            return QT_TRANSLATE_NOOP("TJournalPage", "Z-отчет");
        case DocumentKind::SectionsReport:
            return QT_TRANSLATE_NOOP("TJournalPage", "Отчет по секциям");
        case DocumentKind::OperatorsReport:
            return QT_TRANSLATE_NOOP("TJournalPage", "Отчет по кассирам");
        case DocumentKind::Deposit:
            return QT_TRANSLATE_NOOP("TJournalPage", "Внесение");
        case DocumentKind::Withdrawal:
            return QT_TRANSLATE_NOOP("TJournalPage", "Изъятие");
    }
    // Reached only for a kind value outside the listed cases.
    return "";
}

}  // namespace

QString JournalKindText(const store::JournalSummary& entry) {
    return TText::translate("TJournalPage", KindSource(entry)).toString();
}

// Only settled documents carry a number. For example, an entry with state Document and number 17
// gets "<kind> № 17 · <sum>"; a Pending one gets "<kind> · <sum>".
QString JournalCaption(const store::JournalSummary& entry) {
    // An entry without a verdict has no number yet.
    if (entry.state != store::EntryState::Document)
        return TText::translate("TJournalPage", "%1 · %2")
            .arg(JournalKindText(entry))
            .arg(QString::fromStdString(tickets::FormatTengeUnits(entry.totalUnits)))
            .toString();
    return TText::translate("TJournalPage", "%1 № %2 · %3")
        .arg(JournalKindText(entry))
        .arg(static_cast<qlonglong>(entry.documentNumber))
        .arg(QString::fromStdString(tickets::FormatTengeUnits(entry.totalUnits)))
        .toString();
}

// The suffixes follow a fixed order after the base line: "without image", then the check state,
// then the return state. An entry can carry several of them.
QString JournalDetail(const store::JournalSummary& entry) {
    QString detail =
        TText::translate("TJournalPage", "%1 · %2 · смена %3")
            .arg(QString::fromStdString(FormatPattern(entry.dateTime, "dd.mm.yyyy hh:nn")))
            .arg(QString::fromStdString(entry.kkmName))
            .arg(static_cast<qlonglong>(entry.shiftNumber))
            .toString();
    if (entry.withoutReply)
        detail += TText::translate("TJournalPage", " · без изображения").toString();
    switch (entry.state) {
        case store::EntryState::Pending:
            detail += TText::translate("TJournalPage", " · отправлен, ответа нет").toString();
            break;
        case store::EntryState::Undecided:
            detail +=
                TText::translate("TJournalPage", " · не проверен: сверьте с X-отчетом").toString();
            break;
        case store::EntryState::Document:
            break;
    }
    switch (entry.returned) {
        case store::ReturnState::Fully:
            detail += TText::translate("TJournalPage", " · возвращён").toString();
            break;
        case store::ReturnState::Partly:
            detail += TText::translate("TJournalPage", " · возвращён частично").toString();
            break;
        case store::ReturnState::None:
            break;
    }
    return detail;
}

TJournalListModel::TJournalListModel(QObject* parent) : QAbstractListModel(parent) {}

// A null database drops the journal, so Reload leaves the list empty and fetches nothing.
void TJournalListModel::Show(std::shared_ptr<store::LocalDatabase> database,
                             store::JournalFilter filter) {
    if (database)
        FJournal.emplace(std::move(database));
    else
        FJournal.reset();
    SetFilter(std::move(filter));
}

void TJournalListModel::SetFilter(store::JournalFilter filter) {
    FFilter = std::move(filter);
    Reload();
}

// Rows are cleared inside the reset pair, and the first page is fetched only after endResetModel,
// so it arrives as a normal row insertion.
void TJournalListModel::Reload() {
    beginResetModel();
    FRows.clear();
    FHasMore = FJournal.has_value();
    endResetModel();
    if (FHasMore) fetchMore({});
}

// The pointer points into FRows and stays valid only until the next reset or insertion, which may
// reallocate the vector.
const store::JournalSummary* TJournalListModel::Entry(int row) const {
    if (row < 0 || row >= static_cast<int>(FRows.size())) return nullptr;
    return &FRows[static_cast<std::size_t>(row)];
}

int TJournalListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

QVariant TJournalListModel::data(const QModelIndex& index, int role) const {
    const store::JournalSummary* entry = Entry(index.row());
    if (entry == nullptr || index.parent().isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return JournalCaption(*entry);
        case DetailRole:
            return JournalDetail(*entry);
        case IdRole:
            return QVariant::fromValue<qlonglong>(entry->id);
        default:
            return {};
    }
}

// The list is flat: only the invisible root can fetch, and only while a journal is open and the
// last page said there is more.
bool TJournalListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && FHasMore && FJournal.has_value();
}

void TJournalListModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    store::JournalPage page;
    try {
        // Pages by the last shown row's id rather than by offset, passing 0 for the first page.
        // For example, with 100 rows shown and the 100th row's id at 512, the next call passes 512
        // and asks for up to kPageSize more.
        page = FJournal->Page(FFilter, FRows.empty() ? 0 : FRows.back().id, kPageSize);
    } catch (const std::exception& error) {
        qCWarning(lcWindow) << "reading the journal failed:" << error.what();
        // Rows already shown stay, but paging stops until the next Reload.
        FHasMore = false;
        emit readFailed();
        return;
    }
    FHasMore = page.hasMore;
    // Emitted before the rows go in; the page's items are used either way.
    if (page.indexDamaged) emit searchIndexDamaged();
    // Returns before beginInsertRows, since an empty page would make the range first..first-1.
    if (page.items.empty()) return;
    const int first = static_cast<int>(FRows.size());
    // For example, with 100 rows held and a page of 100 items, rows 100 to 199 are announced and
    // then appended.
    beginInsertRows({}, first, first + static_cast<int>(page.items.size()) - 1);
    FRows.insert(FRows.end(), std::make_move_iterator(page.items.begin()),
                 std::make_move_iterator(page.items.end()));
    endInsertRows();
}

}  // namespace tellary
