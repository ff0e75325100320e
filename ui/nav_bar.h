#pragma once
// The navigation bar on the left of the main window: a fixed list of ten entries, filtered by
// the signed-in operator's role, split between the upper list (lbxNavBar) and the footer list
// (lbxNavBarFooter). Exactly one entry of the whole bar is selected.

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
enum class TKKMOperatorRole : std::int32_t;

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
};

enum class TNavPlace { Upper, Footer };

struct TNavEntry {
    TNavEntryId ID;
    const char* Name;
    TNavPlace Place;
    bool Selectable;
    const char* Icon;  // resource name; the filled variant ends in "-fill"
};

const std::vector<TNavEntry>& NavEntries();

// Whether the entry shows for an operator (`operatorId` 0 = nobody signed in). The reports,
// money placement and ticket entries follow the role rules like the others, so their pages are
// reachable.
bool NavEntryShown(TNavEntryId id, int operatorId, TKKMOperatorRole role);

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

    // Empties both lists and builds them again for `signedIn`; selects the first upper entry.
    void Build(const TKKMOperator& signedIn);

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
    QWidget* makeItem(const TNavEntry& entry, const TKKMOperator& signedIn, QWidget* parent);

    QWidget* FHeader;
    QPushButton* FBack;
    TNavList* FUpper;
    QFrame* FFooter;
    TNavList* FFooterList;
};

}  // namespace tellary
