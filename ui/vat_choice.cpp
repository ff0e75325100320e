/*
 * Fills a combo box with VAT entries whose item data is the rate and whose texts are kept
 * translated through SetItemTexts. The texts are always rebuilt from each entry's data, so adding
 * an entry means applying the whole list again.
 */
#include "ui/vat_choice.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "core/vat_rates.h"

namespace tellary {

namespace {

TTexts Texts(const QComboBox* box) {
    TTexts texts;
    for (int i = 0; i < box->count(); ++i) texts << VatChoiceText(box->itemData(i).toInt());
    return texts;
}

}  // namespace

TText VatChoiceText(int rate) {
    if (rate == vat::kNone) return TText::translate("TVatChoice", "Без НДС");
    return TText::translate("TVatChoice", "НДС %1%").arg(rate);
}

void SetVatChoices(QComboBox* box, const std::vector<int>& rates, int chosen) {
    const QSignalBlocker quiet(box);
    box->clear();
    // Entries start with empty texts; Texts then reads their rates back to build the translated
    // list.
    for (int rate : rates) box->addItem(QString(), rate);
    SetItemTexts(box, Texts(box));
    ChooseVatRate(box, chosen);
}

void ChooseVatRate(QComboBox* box, int rate) {
    int index = box->findData(rate);
    if (index < 0) {
        box->addItem(QString(), rate);
        // The new keeper replaces the old one and also covers the entry just added.
        SetItemTexts(box, Texts(box));
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

int ChosenVatRate(const QComboBox* box) {
    const QVariant data = box->currentData();
    // With no current entry the data is invalid, which gives vat::kNone.
    return data.isValid() ? data.toInt() : vat::kNone;
}

std::vector<int> OfferedVatRates(const QComboBox* box) {
    std::vector<int> rates;
    for (int i = 0; i < box->count(); ++i) rates.push_back(box->itemData(i).toInt());
    return rates;
}

}  // namespace tellary
