#pragma once
// The position editor: one position of a ticket (goods or a service), entered or changed in a
// small window over the ticket page. It checks the required fields, shows the position's amounts
// as they are typed and reports OK through `finished`; it never talks to the core. It is opened
// with open(), never with a nested exec().

#include <QDialog>

#include "fiscal/ticket_amounts.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tellary {

class TSettings;

class TfmAddTicketPosition : public QDialog {
    Q_OBJECT

public:
    // Opens for a new position: no unit chosen, quantity 0, "Без НДС", "Скидка в тенге", the
    // settings' default section chosen when it is one of the 32. `vatRates` are the VAT choices
    // of the document (vat::Choices for its day and operation).
    TfmAddTicketPosition(const TSettings& settings, const std::vector<int>& vatRates,
                         QWidget* parent = nullptr);

    // Turns the window into the one that changes `item` and fills its fields from it. A rate the
    // document no longer offers (12 % of a returned sale) is shown as the position's rate.
    void LoadPosition(const TSimpleItem& item);
    // Fills the fields of a new position from `item` (a good of the catalog), as LoadPosition
    // does, and leaves the window one that adds.
    void Prefill(const TSimpleItem& item);
    // A text the scan field did not find, a barcode or the name of a good to be: one piece of
    // it, the rest to be typed.
    void StartScanned(const QString& barcode, const QString& name);
    // Shows "Сохранить в товары", checked: the position also goes into the goods catalog.
    void OfferSaveToGoods();
    bool SaveToGoods() const;
    // Puts the cursor into the marking code field (a marked good needs its code scanned).
    void FocusMarking();
    // Puts the cursor into the first required text that is still empty (name, then price).
    void FocusFirstEmpty();

    // The entered values (read after OK).
    tickets::TPositionInput Result() const;
    // The position amount: price × quantity, or the changed position's own amount until the
    // price or the quantity changes.
    tickets::Units PositionAmount() const { return FAmount; }

    static constexpr int kWidth = 480;
    static constexpr int kHeight = 568;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFields(QWidget* content);
    void buildAmounts(QWidget* content);
    void fillFrom(const TSimpleItem& item);

    // The rules of the editor, each run by the changes named in the .cpp.
    void positionAmountRule();
    void modifierRule();
    void taxRule();
    void confirmRule();
    void showAmountLine();

    tickets::TAmountText FPrice;
    tickets::TAmountText FModifier;
    tickets::Units FAmount = 0;
    bool FAmountInRange = true;

    QLabel* FlbTitle = nullptr;
    QLineEdit* FedName = nullptr;
    QComboBox* FcbSection = nullptr;
    QLineEdit* FedBarcode = nullptr;
    QLineEdit* FedMarking = nullptr;
    QLineEdit* FedExciseStamp = nullptr;
    QLineEdit* FedProductId = nullptr;
    QLineEdit* FedPrice = nullptr;
    QDoubleSpinBox* FsbQuantity = nullptr;
    QComboBox* FcbUnit = nullptr;
    QComboBox* FcbModifier = nullptr;
    QLineEdit* FedModifier = nullptr;
    QComboBox* FcbTax = nullptr;
    QLabel* FlbDiscount = nullptr;
    QLabel* FlbMarkup = nullptr;
    QLabel* FlbQuantityPrice = nullptr;
    QLabel* FlbAmount = nullptr;
    QLabel* FlbVATTitle = nullptr;
    QLabel* FlbVAT = nullptr;
    QCheckBox* FchkSaveToGoods = nullptr;
    QPushButton* FbtnConfirm = nullptr;
};

}  // namespace tellary
