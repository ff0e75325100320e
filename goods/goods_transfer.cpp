// The catalog to and from a spreadsheet file (CSV): the file dialogs, the work on a worker under
// the window's wait overlay, and the message that says what came of it. A file that cannot be
// read leaves the catalog as it was; the import writes in batches, so a catalog that stops
// taking rows part of the way says how many it took.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <exception>
#include <filesystem>
#include <optional>
#include <utility>

#include "goods/goods_area.h"
#include "goods/goods_list_model.h"
#include "store/goods_csv.h"
#include "ui/dialog_layout.h"
#include "ui/off_thread.h"
#include "ui/tr_text.h"
#include "ui/wait_layout.h"

namespace tellary {

namespace {

// Line numbers a message lists before it stops: the count says how many there are in all.
constexpr int kListedLines = 20;

// Carries an import's result from the worker back to the window. Three shapes reach the reply: a
// file problem (imported stays empty), an import that ran (imported set, problem None), or an
// exception (problem None, imported empty, error set). FileProblemText tells the first and the
// last apart by `problem` alone.
struct TImportOutcome {
    store::CsvFileProblem problem = store::CsvFileProblem::None;
    std::string problemDetail;
    // Engaged only when the file passed reading and ImportGoods returned. It can still hold an
    // interruption after some batches were written.
    std::optional<store::GoodsImport> imported;
    QString error;  // the catalog refused the write: nothing was imported
};

// `count` is only read when `error` is empty; the reply tests the error, not the count.
struct TExportOutcome {
    qint64 count = 0;
    QString error;
};

// Falls back to the home folder when the platform's Documents folder does not exist, so the dialog
// never opens on a missing path.
QString StartFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

// Built on the window thread so the worker lambdas capture a finished path by value and never
// touch the QString.
std::filesystem::path PathOf(const QString& file) {
    return std::filesystem::path(file.toStdString());
}

// The desktop's own dialog where there is one; Qt's dialog elsewhere, in the window's language
// as far as its labels go.
QFileDialog* FileDialog(QWidget* window, const char* name, QFileDialog::AcceptMode mode) {
    // Parented to the window so it stays over it. The callers delete it through deleteLater on
    // `finished`, whichever button closed it.
    auto* dialog = new QFileDialog(window);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAcceptMode(mode);
    dialog->setDirectory(StartFolder());
    // The Accept button's word follows the mode, so one helper serves both the open and the save
    // dialog.
    const std::pair<QFileDialog::DialogLabel, TText> labels[] = {
        {QFileDialog::LookIn, TText::translate("TGoodsArea", "Папка:")},
        {QFileDialog::FileName, TText::translate("TGoodsArea", "Имя файла:")},
        {QFileDialog::FileType, TText::translate("TGoodsArea", "Тип файлов:")},
        {QFileDialog::Accept, mode == QFileDialog::AcceptOpen
                                  ? TText::translate("TGoodsArea", "Открыть")
                                  : TText::translate("TGoodsArea", "Сохранить")},
        {QFileDialog::Reject, TText::translate("TGoodsArea", "Отмена")},
    };
    // Each label is set from its translated text at the moment the dialog is built.
    for (const auto& [label, text] : labels) dialog->setLabelText(label, text.toString());
    return dialog;
}

// Counts added and updated rows together as loaded. An interruption returns at once and leaves out
// the skipped lines and the VAT note, since the rest of the file was never read.
TText ImportSummary(const store::GoodsImport& r, int standardRate) {
    const int loaded = r.added + r.updated;
    if (!r.interruption.empty())
        return TText::translate("TGoodsArea",
                                "Загружено %1, затем каталог товаров перестал принимать строки: "
                                "%2. Остальные строки файла не загружены.")
            .arg(loaded)
            .arg(QString::fromStdString(r.interruption));
    const int skipped = static_cast<int>(r.skipped.size());
    TText text;
    if (skipped == 0) {
        text = TText::translate("TGoodsArea", "Загружено %1, пропущено 0.").arg(loaded);
    } else {
        QStringList lines;
        // Lists at most kListedLines line numbers. For example, 25 skipped rows list the first 20
        // line numbers, then the ellipsis, while %2 still says 25.
        for (int i = 0; i < skipped && i < kListedLines; ++i)
            lines << QString::number(r.skipped[static_cast<std::size_t>(i)].line);
        if (skipped > kListedLines) lines << QStringLiteral("…");
        text = TText::translate("TGoodsArea", "Загружено %1, пропущено %2: строки %3.")
                   .arg(loaded)
                   .arg(skipped)
                   .arg(lines.join(QStringLiteral(", ")));
    }
    // Appended after either the zero-skipped or the listed-skips text, never after an
    // interruption. `standardRate` comes from the same day the rates were taken for.
    if (r.vatToStandard > 0)
        text = text + TText(QStringLiteral(" ")) +
               TText::translate("TGoodsArea",
                                "Строк, где прежняя основная ставка НДС заменена на "
                                "действующую, %1%: %2.")
                   .arg(standardRate)
                   .arg(r.vatToStandard);
    return text;
}

// Turns a file problem into its message. `detail` fills %2 only for CannotRead, MissingColumn and
// RepeatedColumn; the others ignore it.
TText FileProblemText(const TImportOutcome& o, const QString& name) {
    const QString detail = QString::fromStdString(o.problemDetail);
    switch (o.problem) {
        case store::CsvFileProblem::CannotRead:
            return TText::translate("TGoodsArea", "Не удалось прочитать файл «%1»: %2")
                .arg(name)
                .arg(detail);
        case store::CsvFileProblem::NotRegularFile:
            return TText::translate("TGoodsArea", "«%1» — не обычный файл, он не загружается.")
                .arg(name);
        case store::CsvFileProblem::TooLarge:
            return TText::translate("TGoodsArea",
                                    "Файл «%1» больше %2 МБ. Разделите таблицу на части.")
                .arg(name)
                .arg(static_cast<qlonglong>(store::kMaxCsvBytes >> 20));
        case store::CsvFileProblem::Binary:
            return TText::translate("TGoodsArea",
                                    "Файл «%1» — не текстовая таблица CSV. Сохраните таблицу как "
                                    "«CSV UTF-8» и загрузите снова.")
                .arg(name);
        case store::CsvFileProblem::NotUtf8:
            return TText::translate("TGoodsArea",
                                    "Файл «%1» записан не в кодировке UTF-8. Сохраните таблицу "
                                    "как «CSV UTF-8» и загрузите снова.")
                .arg(name);
        case store::CsvFileProblem::NoHeader:
            return TText::translate("TGoodsArea", "В файле «%1» нет строки с названиями столбцов.")
                .arg(name);
        case store::CsvFileProblem::MissingColumn:
            return TText::translate("TGoodsArea", "В файле «%1» нет столбца «%2».")
                .arg(name)
                .arg(detail);
        case store::CsvFileProblem::RepeatedColumn:
            return TText::translate("TGoodsArea", "В файле «%1» столбец «%2» назван дважды.")
                .arg(name)
                .arg(detail);
        // None is only reached here when reading or importing threw, so the fall-through message
        // below shows the exception's text from `error`.
        case store::CsvFileProblem::None:
            break;
    }
    return TText::translate("TGoodsArea",
                            "Каталог товаров не записал товары из файла «%1»: %2. Ничего не "
                            "загружено.")
        .arg(name)
        .arg(o.error);
}

}  // namespace

// The guard repeats the one in `transfer`: no dialog opens while a transfer runs or without a
// database. The dialog is shown with open(), so this method returns at once and the work starts
// from fileSelected.
void TGoodsArea::btnGoodsImportClick() {
    if (FTransferRunning || !FDatabase) return;
    QFileDialog* dialog = FileDialog(&FServices.window, "dlgGoodsImport", QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    SetWindowTitle(dialog, TText::translate("TGoodsArea", "Загрузить товары из таблицы CSV"));
    dialog->setNameFilters({TText::translate("TGoodsArea", "Таблица CSV (*.csv)").toString(),
                            TText::translate("TGoodsArea", "Все файлы (*)").toString()});
    // `this` is the connection's context, so a choice made after the area is gone calls nothing.
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& file) { ImportFile(file); });
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->open();
}

void TGoodsArea::btnGoodsExportClick() {
    if (FTransferRunning || !FDatabase) return;
    QFileDialog* dialog = FileDialog(&FServices.window, "dlgGoodsExport", QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // A name typed without a suffix gets ".csv" appended by the dialog.
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->selectFile(TText::translate("TGoodsArea", "товары.csv").toString());
    SetWindowTitle(dialog, TText::translate("TGoodsArea", "Выгрузить товары в таблицу CSV"));
    dialog->setNameFilters({TText::translate("TGoodsArea", "Таблица CSV (*.csv)").toString()});
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& file) { ExportFile(file); });
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->open();
}

// One transfer at a time, under the wait overlay; `tell` shows what came of it.
template <typename Work, typename Tell>
bool TGoodsArea::transfer(Work work, Tell tell) {
    // Checked again because ImportFile and ExportFile may be called directly, or after a dialog
    // that stayed open while another transfer started. A false return means nothing was started.
    if (FTransferRunning || !FDatabase) return false;
    // The flag is set before updateState, so whatever that method disables from FTransferRunning
    // already sees the transfer as running.
    FTransferRunning = true;
    updateState();
    FServices.overlay.Show();
    // The reply clears the flag and hides the overlay before it tells, so the message dialog never
    // sits under the wait overlay.
    RunOffThread(this, std::move(work), [this, tell = std::move(tell)](auto& outcome) {
        FTransferRunning = false;
        FServices.overlay.Hide();
        // Reloaded after failures too: an interrupted import has already written its earlier
        // batches.
        FModel->Reload();
        recount();
        tell(outcome);
        emit transferFinished();
    });
    return true;
}

// The day is read once on the window thread. The worker takes the file's rates for it and the
// summary names that day's standard rate, so the two always agree.
bool TGoodsArea::ImportFile(const QString& file) {
    // The file's rates mean what they mean on the day of the import.
    const vat::Day day = vat::DayOf(FClock());
    return transfer(
        [database = FDatabase, path = PathOf(file), day]() {
            TImportOutcome o;
            try {
                store::GoodsCsv csv = store::ReadGoodsCsvFile(path);
                o.problem = csv.problem;
                o.problemDetail = csv.problemDetail;
                // Rates and the import are only applied to a file that read without a problem; a
                // rejected file leaves the catalog untouched.
                if (csv.problem == store::CsvFileProblem::None) {
                    store::TakeRatesOfDay(csv, day);
                    store::GoodsCatalog catalog(database);
                    o.imported = store::ImportGoods(catalog, csv);
                }
            } catch (const std::exception& e) {
                o.error = QString::fromStdString(e.what());
            }
            return o;
        },
        [this, name = QFileInfo(file).fileName(), day](const TImportOutcome& o) {
            if (o.imported)
                ShowMessageDialog(
                    &FServices.window, TText::translate("TGoodsArea", "Импорт товаров"),
                    ImportSummary(*o.imported, vat::StandardRate(day)), nullptr, TDialogKind::dkOk);
            else
                ShowMessageDialog(&FServices.window,
                                  TText::translate("TGoodsArea", "Файл не загружен"),
                                  FileProblemText(o, name), nullptr, TDialogKind::dkOk);
        });
}

bool TGoodsArea::ExportFile(const QString& file) {
    return transfer(
        [database = FDatabase, path = PathOf(file)]() {
            TExportOutcome o;
            try {
                store::GoodsCatalog catalog(database);
                // Reports the count returned by ExportGoodsCsvFile; it is widened to qint64 for
                // the message's argument.
                o.count = static_cast<qint64>(store::ExportGoodsCsvFile(catalog, path));
            } catch (const std::exception& e) {
                o.error = QString::fromStdString(e.what());
            }
            return o;
        },
        [this, file](const TExportOutcome& o) {
            // An empty error is the only success test; a zero count with no error still reports an
            // export.
            if (o.error.isEmpty())
                ShowMessageDialog(
                    &FServices.window, TText::translate("TGoodsArea", "Экспорт товаров"),
                    TText::translate("TGoodsArea", "Выгружено товаров: %1. Файл «%2».")
                        .arg(o.count)
                        .arg(QDir::toNativeSeparators(file)),
                    nullptr, TDialogKind::dkOk);
            else
                ShowMessageDialog(
                    &FServices.window, TText::translate("TGoodsArea", "Файл не записан"),
                    TText::translate("TGoodsArea", "Не удалось записать файл «%1»: %2")
                        .arg(QDir::toNativeSeparators(file))
                        .arg(o.error),
                    nullptr, TDialogKind::dkOk);
        });
}

}  // namespace tellary
