#pragma once
// The positions of the ticket page (lbxTicketsList) and their entries. Each entry keeps its
// position as the JSON text of a TSimpleItem; what it shows and what the totals add up is read
// back from that text when the text is stored, never from the shown values.

#include <QFrame>
#include <QPointer>
#include <string>
#include <vector>

#include "tickets/ui/ticket_amounts.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tellary {

class TTicketPositionEntry : public QFrame {
    Q_OBJECT

public:
    static constexpr int kHeight = 200;

    TTicketPositionEntry(bool separator, QWidget* parent = nullptr);

    // Stores the record as its JSON text, replacing any earlier one, and shows it.
    void SetPosition(const TSimpleItem& item);
    const std::string& PositionText() const { return FText; }
    // The record read back from the stored text.
    TSimpleItem Position() const;
    // The amounts of the stored text (read when it was stored).
    const tickets::TPositionAmounts& Amounts() const { return FAmounts; }

signals:
    void editRequested(TTicketPositionEntry* entry);
    void deleteRequested(TTicketPositionEntry* entry);

private:
    std::string FText;
    tickets::TPositionAmounts FAmounts;
    QLabel* FlbName;
    QLabel* FlbUnit;
    QLabel* FlbQuantityPrice;
    QLabel* FlbAmount;
    QLabel* FlbDiscount;
    QLabel* FlbMarkup;
    QLabel* FlbVATTitle;
    QLabel* FlbVAT;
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

signals:
    void editRequested(TTicketPositionEntry* entry);
    void deleteRequested(TTicketPositionEntry* entry);

private:
    void resizeToEntries();

    QVBoxLayout* FLayout;
    std::vector<TTicketPositionEntry*> FEntries;
};

}  // namespace tellary
