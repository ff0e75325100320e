/*
 * Turns what is typed or scanned into the field into a good from the catalog, or into an unknown
 * barcode or name, and shows a short list of name matches laid over the overlay widget. Each edit
 * goes through textEditedHandler: digit-only text waits for the FPause timer, and any other text
 * is looked up at once by search. search fills FFound and FFoundFor and then shows or hides
 * FMatches. Enter runs Commit, which prefers a row chosen with the arrows, then a barcode lookup,
 * then the current or first name match. The field is cleared before any signal is sent, and the
 * keys of an empty field are passed on through positionKey.
 */
#include "tickets/scan_field.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "core/money.h"
#include "store/amount_text.h"
#include "ui/field_helpers.h"
#include "ui/log.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {

namespace {

// A code a scanner reads from a label that is not a shop barcode ("AB-1234"): one word of
// Latin letters, digits and signs with at least one digit. Names have blanks or Cyrillic.
bool LooksLikeCode(const QString& text) {
    // A character at or below a space (blanks, controls) or at or above 0x7F (Cyrillic, the tenge
    // sign) rejects the text, and a digit must appear somewhere. So "AB-1234" passes, while
    // "AB-CD" and "AB 12" do not. An empty text fails because no digit was seen.
    bool digit = false;
    for (const QChar c : text) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F) return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

// The item data role that holds a match's price text; TMatchDelegate reads it back to draw the
// right-hand column.
constexpr int kPriceRole = Qt::UserRole;

// The price in units becomes its amount text, a space and the tenge sign, which is held as UTF-8
// bytes and decoded here.
QString PriceText(const store::Good& good) {
    return QString::fromStdString(store::AmountText(good.priceUnits)) + QLatin1Char(' ') +
           QString::fromUtf8(money::kTengeSign.data(), static_cast<int>(money::kTengeSign.size()));
}

// A match as a row: the name on the left, cut short where it must, the price on the right.
class TMatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Lets the style draw the row with its text emptied, so the background and selection come out
    // as usual without the name painted twice. It then draws the price right-aligned and the name
    // into what is left. In a 400 px text rect with an 80 px price, the name gets 308 px after a
    // 12 px gap and is cut with an ellipsis.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        const QString name = row.text;
        row.text.clear();
        const QWidget* view = option.widget;
        // Without a view in the option, the application style draws the row.
        QStyle* style = view != nullptr ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, view);
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &row, view);
        const QString price = index.data(kPriceRole).toString();
        const QFontMetrics metrics(row.font);
        const int priceWidth = metrics.horizontalAdvance(price);
        painter->save();
        painter->setFont(row.font);
        painter->setPen(row.palette.color(QPalette::Text));
        painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, price);
        painter->drawText(text.adjusted(0, 0, -priceWidth - 12, 0),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(name, Qt::ElideRight, text.width() - priceWidth - 12));
        painter->restore();
    }
};

}  // namespace

// The match list is a child of the overlay rather than of the field, so it can hang over the page
// below the field. The overlay is dereferenced for placement and filtering, so it must not be
// null.
TScanField::TScanField(QWidget* parent, QWidget* overlay) : QLineEdit(parent), FOverlay(overlay) {
    setObjectName(QStringLiteral("edTicketScan"));
    SetPlaceholderText(this, TText::translate("TScanField", "Штрихкод или название товара"));
    SetToolTip(this, TText::translate("TScanField",
                                      "Отсканируйте штрихкод или введите название и нажмите "
                                      "Enter.\n↑ ↓ — выбрать позицию чека, + и − — изменить ее "
                                      "количество, Delete — удалить ее."));
    SetAccessibleName(this, TText::translate("TScanField", "Штрихкод или название товара"));
    AddClearButton(this, QStringLiteral("edTicketScanClear"));

    FMatches = new QListWidget(overlay);
    FMatches->setObjectName(QStringLiteral("lbxTicketScanMatches"));
    // The keys stay in the field; a click on a match picks it without taking them away.
    FMatches->setFocusPolicy(Qt::NoFocus);
    FMatches->setSelectionMode(QAbstractItemView::SingleSelection);
    FMatches->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMatches->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMatches->setUniformItemSizes(true);
    FMatches->setItemDelegate(new TMatchDelegate(FMatches));
    SetStyleName(FMatches, QStringLiteral("ListStyle"));
    FMatches->hide();

    // Single-shot: each digit typed restarts it, so search runs once, kDigitsPauseMs after the
    // last digit.
    FPause = new QTimer(this);
    FPause->setSingleShot(true);
    FPause->setInterval(kDigitsPauseMs);

    connect(FPause, &QTimer::timeout, this, &TScanField::search);
    connect(this, &QLineEdit::textEdited, this, &TScanField::textEditedHandler);
    // textChanged also fires for clear() and setText. Whenever the field becomes blank, or holds
    // only blanks, any pending lookup is stopped and the list is hidden.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.trimmed().isEmpty()) return;
        FPause->stop();
        hideMatches();
    });
    connect(FMatches, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pick(FMatches->row(item)); });
    // The list hangs below the field: it follows the page when it scrolls or resizes.
    for (QWidget* w = parentWidget(); w != nullptr && w != overlay; w = w->parentWidget())
        w->installEventFilter(this);
    overlay->installEventFilter(this);
}

// A null database drops the catalog. After that, find returns nothing and Commit sends every text
// as unknown.
void TScanField::SetDatabase(std::shared_ptr<store::LocalDatabase> database) {
    FDatabase = std::move(database);
    if (FDatabase)
        FCatalog.emplace(FDatabase);
    else
        FCatalog.reset();
}

// Only the ASCII digits 0 to 9 count: "0123" is a barcode, while "12a" and an empty text are not.
bool TScanField::IsBarcode(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

void TScanField::textEditedHandler(const QString& text) {
    // An arrow choice belonged to the list for the earlier text, so any edit forgets it.
    FPicked = false;
    const QString typed = text.trimmed();
    if (typed.isEmpty() || !FCatalog) {
        FPause->stop();
        hideMatches();
        return;
    }
    // Digits hide any list and wait for a pause. A scanner's burst followed by Enter is committed
    // before the timer fires, and Commit stops the timer.
    if (IsBarcode(typed)) {
        hideMatches();
        FPause->start();
        return;
    }
    FPause->stop();
    search();
}

// A catalog error is logged and read as no matches, so a failing catalog shows no list and typing
// goes on.
std::vector<store::Good> TScanField::find(const QString& text) {
    if (!FCatalog) return {};
    try {
        return FCatalog->Search(text.toStdString(), kMatches);
    } catch (const std::exception& e) {
        qCWarning(lcWindow) << "the goods catalog cannot be searched:" << e.what();
        return {};
    }
}

void TScanField::search() {
    // The text looked up is kept with its result, so Commit can tell whether the shown rows still
    // belong to the field's text.
    FFoundFor = text().trimmed();
    FFound = find(FFoundFor);
    FPicked = false;
    if (FFound.empty())
        hideMatches();
    else
        showMatches();
}

void TScanField::showMatches() {
    FMatches->clear();
    for (const store::Good& good : FFound) {
        auto* item = new QListWidgetItem(QString::fromStdString(good.name), FMatches);
        item->setData(kPriceRole, PriceText(good));
        if (!good.barcode.empty()) item->setToolTip(QString::fromStdString(good.barcode));
    }
    // A name's first match is what Enter takes, so it is shown chosen; digits choose none: Enter
    // then stands for the barcode as typed.
    FMatches->setCurrentRow(IsBarcode(FFoundFor) ? -1 : 0);
    FMatches->show();
    placeMatches();
    FMatches->raise();
}

void TScanField::hideMatches() {
    if (FMatches->isVisible()) FMatches->hide();
}

// The list is sized to show all its rows without scrolling. For 8 rows of 30 px and a 2 px frame,
// it is 242 px high.
void TScanField::placeMatches() {
    if (!FMatches->isVisible() || FMatches->count() == 0) return;
    // What the list adds around its rows is what its viewport lacks of its height.
    const int around = FMatches->height() - FMatches->viewport()->height();
    const int h = FMatches->count() * FMatches->sizeHintForRow(0) + std::max(around, 0);
    const QPoint below = mapTo(FOverlay, QPoint(0, height() + 4));
    const QPoint above = mapTo(FOverlay, QPoint(0, -4 - h));
    // The list opens below the field when it fits inside the overlay, or when opening above would
    // run past the overlay's top. Only otherwise does it open above the field, 4 px away from it.
    const bool room = below.y() + h <= FOverlay->height() || above.y() < 0;
    FMatches->setGeometry(below.x(), room ? below.y() : above.y(), width(), h);
}

void TScanField::pick(int row) {
    if (row < 0 || row >= static_cast<int>(FFound.size())) return;
    // The good is copied before the field is cleared and the signal is sent, so slots get a value
    // that does not depend on FFound.
    const store::Good good = FFound[static_cast<std::size_t>(row)];
    clear();
    emit goodChosen(good);
}

// The steps run in this order. First, a row picked with the arrows, but only while the list is
// shown and was found for exactly this text. Second, a barcode lookup, tried for any text. Third,
// for text that is not digits only, the name matches, searched again if the text changed. A
// catalog that throws on the barcode lookup skips the name search.
void TScanField::Commit() {
    const QString typed = text().trimmed();
    FPause->stop();
    if (typed.isEmpty()) {
        hideMatches();
        return;
    }
    std::optional<store::Good> chosen;
    const int row = FMatches->isVisible() ? FMatches->currentRow() : -1;
    if (FPicked && row >= 0 && FFoundFor == typed) chosen = FFound[static_cast<std::size_t>(row)];
    bool usable = FCatalog.has_value();
    if (!chosen && usable) {
        try {
            chosen = FCatalog->FindByBarcode(typed.toStdString());
        } catch (const std::exception& e) {
            usable = false;
            qCWarning(lcWindow) << "the goods catalog cannot be read:" << e.what();
        }
    }
    const bool barcode = IsBarcode(typed);
    if (!chosen && usable && !barcode) {
        if (FFoundFor != typed) {
            FFoundFor = typed;
            FFound = find(typed);
        }
        // With no row current (currentRow -1, or the list hidden), the first match is taken.
        if (!FFound.empty()) chosen = FFound[static_cast<std::size_t>(std::max(row, 0))];
    }
    // The field is cleared before emitting, so slots see it empty. Unknown text is then split:
    // digits or a code such as "AB-1234" go out as unknownBarcode, and anything else, such as a
    // name with no matches, as unknownName.
    clear();
    if (chosen)
        emit goodChosen(*chosen);
    else if (barcode || LooksLikeCode(typed))
        emit unknownBarcode(typed);
    else
        emit unknownName(typed);
}

void TScanField::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool listed = FMatches->isVisible() && FMatches->count() > 0;
    if (listed && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const int last = FMatches->count() - 1;
        const int now = FMatches->currentRow();
        // With no current row, Down starts at the first row and Up at the last. Otherwise the step
        // is clamped, so Down on the last of 8 rows stays on row 7. Any move sets FPicked, so
        // Commit takes that row.
        const int next = now < 0 ? (key == Qt::Key_Down ? 0 : last)
                                 : std::clamp(now + (key == Qt::Key_Down ? 1 : -1), 0, last);
        FMatches->setCurrentRow(next);
        FPicked = true;
        event->accept();
        return;
    }
    // The first Escape only hides the list; with the list hidden, Escape empties a non-empty
    // field.
    if (listed && key == Qt::Key_Escape) {
        hideMatches();
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Commit();
        event->accept();
        return;
    }
    // While the field is empty, Up, Down and Delete are handed on unchanged. Plus and minus are
    // matched by key code or by the typed character, so both the keypad and the main keyboard
    // reach the positions.
    if (text().isEmpty()) {
        int handed = 0;
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Delete) handed = key;
        if (key == Qt::Key_Plus || event->text() == QLatin1String("+")) handed = Qt::Key_Plus;
        if (key == Qt::Key_Minus || event->text() == QLatin1String("-")) handed = Qt::Key_Minus;
        if (handed != 0) {
            emit positionKey(handed);
            event->accept();
            return;
        }
    } else if (key == Qt::Key_Escape) {
        clear();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TScanField::focusOutEvent(QFocusEvent* event) {
    // Leaving the field hides the list. A click on a match does not trigger this, because the list
    // takes no focus.
    hideMatches();
    QLineEdit::focusOutEvent(event);
}

// Events are only watched here, never consumed. Hiding an ancestor hides the list, which as the
// overlay's child would otherwise stay up. Hiding the overlay itself needs nothing, since its
// children hide with it.
bool TScanField::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            placeMatches();
            break;
        case QEvent::Hide:
            if (watched != FOverlay) hideMatches();
            break;
        default:
            break;
    }
    return QLineEdit::eventFilter(watched, event);
}

}  // namespace tellary
