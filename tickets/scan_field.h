#pragma once
// The scan field of the ticket page (edTicketScan): where a USB barcode scanner types its
// digits and Enter, and where the cashier types a name to pick a good from a short list of
// matches (lbxTicketScanMatches) with the arrows and Enter. The field only finds; what the page
// does with the good, or with a text the catalog does not know, it says through its signals.
// While the field is empty, the keys that act on the ticket's positions are handed on.
//
// What Enter does with the text:
//   a match picked with the arrows           -> that good
//   the barcode of a good                    -> that good
//   digits only, no good has them            -> unknownBarcode (a barcode yet to be saved)
//   a name with matches                      -> the match shown first (or picked)
//   a code of letters and digits, no blanks  -> unknownBarcode
//   anything else                            -> unknownName
// Without a catalog (the database could not be opened) every text is unknown.

#include <QLineEdit>
#include <memory>
#include <optional>
#include <vector>

#include "store/goods.h"

class QListWidget;
class QTimer;

namespace tellary {

class TScanField : public QLineEdit {
    Q_OBJECT

public:
    // The most matches the list shows.
    static constexpr int kMatches = 8;
    // Digits typed by hand are looked up once the typing pauses this long: a scanner never
    // pauses within a code, so a scan never flashes a list.
    static constexpr int kDigitsPauseMs = 300;

    // The list of matches is laid over `overlay` (the page, above its scrolling content).
    TScanField(QWidget* parent, QWidget* overlay);

    // The catalog to look in; nullptr when there is none.
    void SetDatabase(std::shared_ptr<store::LocalDatabase> database);
    const std::shared_ptr<store::LocalDatabase>& Database() const { return FDatabase; }

    QListWidget* matches() const { return FMatches; }
    // What Enter does (see above); the field is emptied.
    void Commit();

    // A text is a barcode when it is digits only.
    static bool IsBarcode(const QString& text);

signals:
    void goodChosen(const store::Good& good);
    void unknownBarcode(const QString& barcode);
    void unknownName(const QString& name);
    // Up, Down, Delete, Plus or Minus (Qt::Key) pressed while the field is empty.
    void positionKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textEditedHandler(const QString& text);
    // Looks the text up now and shows what it finds.
    void search();
    std::vector<store::Good> find(const QString& text);
    void showMatches();
    void hideMatches();
    void placeMatches();
    void pick(int row);

    std::shared_ptr<store::LocalDatabase> FDatabase;
    std::optional<store::GoodsCatalog> FCatalog;
    QWidget* FOverlay;
    QListWidget* FMatches;
    QTimer* FPause;
    std::vector<store::Good> FFound;  // the rows of FMatches
    QString FFoundFor;                // the text FFound was looked up for
    bool FPicked = false;             // a row was chosen with the arrows
};

}  // namespace tellary
