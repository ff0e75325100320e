#pragma once
// The window in which one good of the catalog is entered, changed or deleted. It writes to the
// catalog itself, on a worker, and closes once the catalog has the change: Accepted after a
// save, Deleted after a deletion, Rejected when closed without either. A barcode another good
// has is told in the window and keeps it open. Opened with open(), never with a nested exec().

#include <QDialog>
#include <memory>

#include "core/vat_rates.h"
#include "store/goods.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tellary {

class TfmGoodsEditor : public QDialog {
    Q_OBJECT

public:
    // The result of a window whose good was deleted.
    static constexpr int Deleted = 2;

    static constexpr int kWidth = 480;
    static constexpr int kHeight = 568;

    // Opens for a new good: section 1, "Штука", "Без НДС". The VAT choice offers the rates in
    // force on `day`.
    TfmGoodsEditor(std::shared_ptr<store::LocalDatabase> database, vat::Day day, QWidget* parent);

    // Turns the window into the one that changes (or deletes) `good` and fills the fields. A
    // rate no longer in force (12 % of a good kept from before) is shown as the good's rate.
    void LoadGood(const store::Good& good);

    // The good as the fields stand (with the id of the good changed, 0 for a new one); the
    // price of a price text that is no amount is -1.
    store::Good Entered() const;
    // After Accepted: the good as stored, with its id.
    const store::Good& Saved() const { return FSaved; }
    bool IsWriting() const { return FWriting; }

    // Closing is put off while a write runs: the page would never hear what became of it.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFields(QWidget* content);
    void confirmRule();
    void btnGoodsSaveClick();
    void btnGoodsDeleteClick();
    void showProblem(store::GoodProblem problem, const QString& error);

    std::shared_ptr<store::LocalDatabase> FDatabase;
    vat::Day FDay;
    std::int64_t FId = 0;
    store::Good FSaved;
    bool FWriting = false;

    QLabel* FlbTitle = nullptr;
    QLineEdit* FedName = nullptr;
    QLineEdit* FedBarcode = nullptr;
    QLineEdit* FedPrice = nullptr;
    QComboBox* FcbSection = nullptr;
    QComboBox* FcbUnit = nullptr;
    QComboBox* FcbTax = nullptr;
    QLineEdit* FedProductId = nullptr;
    QCheckBox* FchkMarking = nullptr;
    QPushButton* FbtnSave = nullptr;
    QPushButton* FbtnDelete = nullptr;
};

}  // namespace tellary
