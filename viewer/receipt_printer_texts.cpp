#include "viewer/receipt_printer_texts.h"

namespace tellary {
TText ReceiptPrinterProblem(const QString& name, const QString& address,
                            const escpos::TOutcome& outcome) {
    using escpos::TPrinterState;
    if (outcome.Printed()) return {};
    // The roll ran out, or the cover was opened, while the document printed: the printer has
    // part of it, so the cashier must know to print it again rather than trust the strip.
    if (outcome.sent) {
        switch (outcome.state) {
            case TPrinterState::PaperOut:
                return TText::translate(
                           "TReceiptPrinter",
                           "Во время печати в принтере «%1» закончилась бумага: документ мог "
                           "напечататься не полностью. Вставьте новый рулон и распечатайте "
                           "документ ещё раз.")
                    .arg(name);
            case TPrinterState::CoverOpen:
                return TText::translate(
                           "TReceiptPrinter",
                           "Во время печати у принтера «%1» открылась крышка: документ мог "
                           "напечататься не полностью. Закройте крышку и распечатайте документ "
                           "ещё раз.")
                    .arg(name);
            default:
                break;
        }
    }
    switch (outcome.state) {
        case TPrinterState::Ready:
            break;
        case TPrinterState::PaperOut:
            return TText::translate(
                       "TReceiptPrinter",
                       "В принтере «%1» закончилась бумага. Вставьте новый рулон и повторите "
                       "печать.")
                .arg(name);
        case TPrinterState::CoverOpen:
            return TText::translate(
                       "TReceiptPrinter",
                       "У принтера «%1» открыта крышка. Закройте её и повторите печать.")
                .arg(name);
        case TPrinterState::Failing:
            return TText::translate(
                       "TReceiptPrinter",
                       "Принтер «%1» сообщает о неисправности (нож, перегрев головки). "
                       "Проверьте принтер и повторите печать.")
                .arg(name);
        case TPrinterState::NoAnswer:
            return TText::translate(
                       "TReceiptPrinter",
                       "Принтер «%1» не отвечает. Проверьте, что он включён и подключён, и "
                       "повторите печать.")
                .arg(name);
        case TPrinterState::BadAnswer:
            return TText::translate(
                       "TReceiptPrinter",
                       "По адресу «%2» отвечает не принтер чеков. Проверьте адрес принтера "
                       "«%1».")
                .arg(name, address);
        case TPrinterState::Refused:
            return TText::translate(
                       "TReceiptPrinter",
                       "Принтер «%1» не принимает подключение по адресу «%2». Проверьте, что "
                       "он включён и что адрес и порт указаны верно.")
                .arg(name, address);
        case TPrinterState::HostNotFound:
            return TText::translate(
                       "TReceiptPrinter",
                       "Адрес «%2» принтера «%1» не найден в сети. Проверьте адрес принтера.")
                .arg(name, address);
        case TPrinterState::NoDevice:
            return TText::translate(
                       "TReceiptPrinter",
                       "Принтер «%1» не подключён: устройства «%2» нет. Проверьте кабель и "
                       "питание принтера.")
                .arg(name, address);
        case TPrinterState::NoPermission:
            return TText::translate(
                       "TReceiptPrinter",
                       "Нет доступа к принтеру «%1» (%2). Пользователь должен входить в группу "
                       "lp: попросите администратора добавить его в неё и войдите в систему "
                       "заново.")
                .arg(name, address);
        case TPrinterState::NotADevice:
            return TText::translate("TReceiptPrinter",
                                    "«%2» — не устройство принтера. Проверьте адрес принтера «%1».")
                .arg(name, address);
        case TPrinterState::Busy:
            return TText::translate("TReceiptPrinter",
                                    "Принтер «%1» занят другой программой. Повторите печать позже.")
                .arg(name);
        case TPrinterState::BadAddress:
            return TText::translate(
                       "TReceiptPrinter",
                       "Адрес принтера «%1» указан неверно. Укажите адрес в сети (адрес или "
                       "адрес:порт) или устройство, например /dev/usb/lp0.")
                .arg(name);
        case TPrinterState::Broken:
            return TText::translate(
                       "TReceiptPrinter",
                       "Связь с принтером «%1» прервалась. Проверьте принтер и повторите "
                       "печать.")
                .arg(name);
    }
    return {};
}

}  // namespace tellary
