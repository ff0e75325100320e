#pragma once
// The navigation bar on the left of the main window: the entries of the page registry
// (ui/page_registry.h) that the signed-in operator's role sees, split between the upper list
// (lbxNavBar) and the footer list (lbxNavBarFooter). Exactly one entry of the whole bar is
// selected.

#include <QFrame>
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tellary {

struct TKKMOperator;
struct TPageEntry;

// The entries of the bar; the number is the entry's tag and names its item "lbiNavBar<ID>".
enum class TNavEntryId : int {
    None = 0,
    Connection = 1,
    CashBoxes = 2,
    Operators = 3,
    Reports = 4,
    MoneyPlacement = 5,
    Ticket = 6,
    OperatorStatus = 7,  // who is signed in; opens nothing
    About = 8,
    Manual = 9,
    Language = 10,
    Journal = 11,
    Goods = 12,
    Printers = 13,
    Overview = 14,
};

enum class TNavPlace { Upper, Footer };

// One list of the bar; its items are widgets named "lbiNavBar<ID>".
class TNavList : public QWidget {
    Q_OBJECT

public:
    explicit TNavList(const QString& name, QWidget* parent = nullptr);
    void clear();
    void add(QWidget* item);
    QList<QWidget*> items() const { return FItems; }
    QWidget* item(TNavEntryId id) const;

private:
    QVBoxLayout* FLayout;
    QList<QWidget*> FItems;
};

class TNavBar : public QFrame {
    Q_OBJECT

public:
    explicit TNavBar(QWidget* parent = nullptr);

    // Empties both lists and builds them again with the `entries` that `signedIn` sees; selects
    // the first upper entry.
    void Build(const std::vector<TPageEntry>& entries, const TKKMOperator& signedIn);

    // Marks entry `id` as the one selected and clears the other list's selection.
    void Select(TNavEntryId id);
    TNavEntryId SelectedId() const;

    QWidget* header() const { return FHeader; }
    QPushButton* backButton() const { return FBack; }
    TNavList* upper() const { return FUpper; }
    TNavList* footer() const { return FFooterList; }

signals:
    void entryClicked(TNavEntryId id);

private:
    QWidget* makeItem(const TPageEntry& entry, const TKKMOperator& signedIn, QWidget* parent);

    QWidget* FHeader;
    QPushButton* FBack;
    TNavList* FUpper;
    QFrame* FFooter;
    TNavList* FFooterList;
};

}  // namespace tellary
