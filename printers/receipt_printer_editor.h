#pragma once
// The window in which one receipt printer is set up: its name, where it is reached, the paper,
// cutting, the drawer and automatic printing, with a test strip printed from the fields as they
// stand. It writes nothing itself: the page keeps what "Сохранить" accepted (Entered()) in the
// settings, and deletes after Deleted. Opened with open(), never with a nested exec().

#include <QDialog>
#include <QStringList>

#include "core/settings.h"
#include "ui/tr_text.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tellary {

class TfmReceiptPrinterEditor : public QDialog {
    Q_OBJECT

public:
    // The result of a window whose printer is to be deleted.
    static constexpr int Deleted = 2;

    static constexpr int kWidth = 480;
    static constexpr int kHeight = 560;

    // Opens for a new printer; `taken` are the names of the other printers, which a name may
    // not repeat.
    TfmReceiptPrinterEditor(QStringList taken, QWidget* parent);

    // Turns the window into the one that changes (or deletes) `printer`.
    void LoadPrinter(const TReceiptPrinter& printer);

    // The printer as the fields stand.
    TReceiptPrinter Entered() const;
    // Why the fields cannot be saved; empty when they can.
    TText Problem() const;
    bool IsTesting() const { return FTesting; }

signals:
    // A test strip's job has ended (tests wait for it).
    void testFinished(bool printed);

private:
    void buildFields(QWidget* content);
    void confirmRule();
    void btnReceiptPrinterTestClick();
    void btnReceiptPrinterSaveClick();
    void btnReceiptPrinterDeleteClick();

    QStringList FTaken;
    bool FTesting = false;

    QLabel* FlbTitle = nullptr;
    QLineEdit* FedName = nullptr;
    QLineEdit* FedAddress = nullptr;
    QComboBox* FcbPaper = nullptr;
    QCheckBox* FchkCut = nullptr;
    QCheckBox* FchkDrawer = nullptr;
    QCheckBox* FchkAutoPrint = nullptr;
    QLabel* FlbProblem = nullptr;
    QPushButton* FbtnTest = nullptr;
    QPushButton* FbtnSave = nullptr;
    QPushButton* FbtnDelete = nullptr;
};

}  // namespace tellary
