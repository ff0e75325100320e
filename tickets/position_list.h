#pragma once
// The positions of the ticket page (lbxTicketsList) and their entries. Each entry keeps its
// position as the JSON text of a TSimpleItem; what it shows and what the totals add up is read
// back from that text when the text is stored, never from the shown values.

#include <QFrame>
#include <QPointer>
#include <string>
#include <vector>

#include "fiscal/ticket_amounts.h"

class QPushButton;
class QVBoxLayout;

namespace tellary {

// An entry paints its texts itself and holds no widgets but its two buttons: a ticket of 200
// positions then stays a few hundred widgets, which is what keeps adding, removing and every
// modal window over the page within a frame.
class TTicketPositionEntry : public QFrame {
    Q_OBJECT

public:
    static constexpr int kHeight = 200;

    // The texts the entry shows, in its rows.
    struct TShown {
        QString name;
        QString unit;           // the measure unit's short name (its name in Kazakh)
        QString quantityPrice;  // "2.00 x 150.00 ₸"
        QString amount;
        QString discount;
        QString markup;
        QString vatTitle;
        QString vat;
    };

    TTicketPositionEntry(bool separator, QWidget* parent = nullptr);

    const TShown& Shown() const { return FShown; }
    bool HasSeparator() const { return FSeparator; }

    // Stores the record as its JSON text, replacing any earlier one, and shows it.
    void SetPosition(const TSimpleItem& item);
    const std::string& PositionText() const { return FText; }
    // The record read back from the stored text.
    TSimpleItem Position() const;
    // The amounts of the stored text (read when it was stored).
    const tickets::TPositionAmounts& Amounts() const { return FAmounts; }

    // The position that Delete, "+" and "−" act on is shown selected.
    void SetSelected(bool selected);

signals:
    void editRequested(TTicketPositionEntry* entry);
    void deleteRequested(TTicketPositionEntry* entry);
    void selectRequested(TTicketPositionEntry* entry);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Fills FShown from the stored text in the interface language now active.
    void showStored();

    std::string FText;
    tickets::TPositionAmounts FAmounts;
    TShown FShown;
    bool FSeparator;
    bool FSelected = false;
};

// As high as all its entries together: the page scrolls, the list never does.
class TTicketPositionList : public QWidget {
    Q_OBJECT

public:
    explicit TTicketPositionList(QWidget* parent = nullptr);

    // A new entry at the end; its separator is hidden when it is the only entry.
    TTicketPositionEntry* Append(const TSimpleItem& item);
    void Remove(TTicketPositionEntry* entry);
    void Clear();

    int Count() const { return static_cast<int>(FEntries.size()); }
    const std::vector<TTicketPositionEntry*>& Entries() const { return FEntries; }

    // The selected entry (nullptr when none is). Removing it selects the one that takes its
    // place, or the one before it at the end of the list.
    TTicketPositionEntry* Selected() const { return FSelected; }
    void Select(TTicketPositionEntry* entry);
    // Selects the entry `step` places after (before, for a negative step) the selected one,
    // stopping at either end; the last one when none is selected.
    void SelectNext(int step);

signals:
    void editRequested(TTicketPositionEntry* entry);
    void deleteRequested(TTicketPositionEntry* entry);

private:
    void resizeToEntries();

    QVBoxLayout* FLayout;
    std::vector<TTicketPositionEntry*> FEntries;
    QPointer<TTicketPositionEntry> FSelected;
};

}  // namespace tellary
