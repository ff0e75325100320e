#pragma once
// The cash-box picker of the ticket, report and money placement pages: a drop-down of the core's
// cash boxes. Each entry shows the cash box's caption and, while the list is open, its detail
// line under it; it carries the cash box's `ofd_id` (the address those pages send as
// `kkm_ofd_id`) and its advertising text. Entries keep no record.
//
// A core may list thousands of cash boxes: the entries are made on the call's worker and handed
// to the picker's model in one reset, so the window's thread never adds them one by one.

#include <QAbstractListModel>
#include <QComboBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "records/shift_health.h"

namespace tellary {

class TCommandCaller;
class TKKMObject;

// What an entry keeps of its cash box. The detail line is written when it is shown, so it
// follows the interface language.
struct TCashBoxPickerEntry {
    QString caption;
    std::uint32_t tag = 0;  // ofd_id
    std::optional<QString> regNumber;
    QString advertising;
    std::int64_t id = 0;
    // The shift and the connection as the list said them, for the ticket page's warning.
    TShiftFacts shift;
};
TCashBoxPickerEntry MakePickerEntry(const TKKMObject& box);

class TCashBoxPickerModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void Reset(std::vector<TCashBoxPickerEntry> entries);
    // The detail lines are written again in the interface's language.
    void Retranslated();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The entry at `row`; nullptr outside the list.
    const TCashBoxPickerEntry* Entry(int row) const;

private:
    std::vector<TCashBoxPickerEntry> FEntries;
};

class TCashBoxPicker : public QComboBox {
    Q_OBJECT

public:
    enum Role {
        TagRole = Qt::UserRole,  // ofd_id (uint)
        DetailRole,              // "ID:… РНМ:…", empty without registration data
        TagStringRole,           // advertising text
        RegNumberRole,           // the detail's registration number; invalid without one
        IdRole,                  // the cash box's `id` (int), what an operator's bindings name
    };

    explicit TCashBoxPicker(QWidget* parent = nullptr);

    // Replaces every entry at once and chooses `chosen` (-1: nothing), without signals.
    void SetEntries(std::vector<TCashBoxPickerEntry> entries, int chosen);

    bool HasSelection() const { return currentIndex() >= 0; }
    // The chosen cash box's ofd_id, 0 when nothing is chosen.
    std::uint32_t SelectedTag() const;
    // The chosen cash box's `id`, 0 when nothing is chosen.
    std::int64_t SelectedId() const;
    // Chooses the cash box with this ofd_id; false (and nothing chosen) when none has it.
    bool SelectTag(std::uint32_t ofdId);
    // The chosen cash box's advertising text, empty when nothing is chosen.
    QString SelectedTagString() const;
    // The chosen cash box's shift and connection as last read; nullopt when nothing is chosen.
    std::optional<TShiftFacts> SelectedShiftFacts() const;

    // Opens the list tall enough for its entries (up to six): the default sizing leaves out
    // the list's own padding and cuts the last two-line entry short.
    void showPopup() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    TCashBoxPickerModel* FModel;
};

// Refills `list` from the core (GetKKMList behind the caller's overlay). Afterwards nothing is
// chosen when `kkmID` is 0, the cash box with that ofd_id when there is one (the last, should
// two carry it), else the first entry. A failed call leaves the list as it was. `onFilled` runs
// after a successful fill.
void RefreshKKMList(TCommandCaller& caller, TCashBoxPicker* list, std::uint32_t kkmID,
                    std::function<void()> onFilled = {});

}  // namespace tellary
