/*
 * Turns codes from the core's reference tables into text for the window. Error texts and role
 * names come back from the core in Russian and are wrapped as source strings under a fixed
 * context, so the language shown follows the translation catalogs. The two arrays here exist only
 * so the translation extractor sees those same Russian strings under those same contexts; nothing
 * reads them at run time. Measure units bypass the catalogs: the active language picks between the
 * table's Russian and Kazakh columns at each call. MeasureUnitText puts off that choice until the
 * text is rendered, so a language switch changes the unit names it shows.
 */
#include "ui/core_texts.h"

#include <QCoreApplication>

#include "core/reference_tables.h"
#include "ui/language.h"

namespace tellary {
namespace {

// The sources lupdate reads: the core's own Russian texts, word for word. A text the core's
// table gains without an entry here shows in Russian (the i18n tests name it).
[[maybe_unused]] const char* const kErrorTexts[] = {
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Произошла непредвиденная ошибка. Пожалуйста, попробуйте снова"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Ошибка в введенных данных/Проверьте введенные данные"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Введенные данные содержат ошибки. Проверьте правильность заполнения всех полей"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Произошла ошибка во время выполнения действия. Попробуйте повторить попытку"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Введен неправильный ПИН-код. Проверьте и введите правильный ПИН"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Не удалось сохранить настройки кассы. Попробуйте снова"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Произошла ошибка при получении регистрационных данных кассы. Попробуйте повторить запрос"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Введен неправильный серийный номер кассы. Проверьте и введите корректный номер"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Не удалось удалить кассу. Попробуйте еще раз"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Введен неправильный ПИН-код. Проверьте его и повторите ввод"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Этот ПИН-код уже назначен другому пользователю. Выберите другой ПИН"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Не удалось сохранить данные оператора. Повторите попытку"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Не удалось обновить данные оператора. Повторите попытку"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Введен неправильный идентификатор оператора. Проверьте и введите правильный ID"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Не удалось удалить оператора. Попробуйте снова"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Введены неправильные регистрационные данные кассы. Проверьте их и повторите ввод"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Касса слишком долго работала без связи. Проверьте соединение и подключите кассу"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Произошла ошибка базы данных. Попробуйте повторить попытку или обратитесь в поддержку"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Не удалось установить связь с сервером ОФД. Проверьте интернет-соединение"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Проблема при попытке преобразовать данные в нужный формат"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Проблема при попытке прочитать или восстановить данные"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Что-то пошло не так, операция завершилась неудачей"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Текущая смена открыта слишком долго. Закройте её и откройте новую"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Выбран неправильный тип отчета. Проверьте настройки и выберите корректный отчет"),
    QT_TRANSLATE_NOOP("TCoreErrors", "На Вашем устройстве установлена некорректная дата"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Функция не найдена. Обратитесь в техподдержку"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Введен неправильный токен кассы. Проверьте его и повторите ввод"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Не удалось найти запрашиваемую транзакцию. Возможно, она была удалена или не существует"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Список товаров не загружен"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "В списке товаров ничего нет. Добавьте товары и повторите попытку"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Указанный товар не имеет описания. Проверьте и добавьте описание"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Введено отрицательное количество. Убедитесь, что количество указано правильно"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Не указана скидка. Пожалуйста, добавьте описание скидки"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Не указана наценка. Пожалуйста, добавьте описание наценки"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Программа не понимает, с чем имеет дело"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Сумма не была введена. Укажите сумму, чтобы продолжить"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Общая сумма не может быть отрицательной. Проверьте и исправьте введенные данные"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Введена отрицательная сумма наличных. Проверьте и введите правильную сумму"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Итоговая сумма не может быть отрицательной. Проверьте правильность данных"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Сумма, оплаченная картой, превышает итоговую сумму. Проверьте и скорректируйте оплату"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Введена отрицательная оплаченная сумма. Проверьте данные и введите правильную сумму"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Оплаченная сумма меньше итоговой. Проверьте и скорректируйте оплату"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "В кассе недостаточно наличных для проведения операции. Проверьте сумму или "
                      "добавьте средства"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Сумма скидки превышает итоговую сумму. Проверьте и скорректируйте скидку"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Выбран неверный вид налогообложения. Проверьте настройки и выберите корректный вариант"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Введен неправильный идентификатор кассы от ОФД. Проверьте и исправьте его"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Касса заблокирована. Проверьте причину блокировки или обратитесь в службу поддержки"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Сумма скидки не может быть отрицательной. Проверьте и исправьте"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Сумма наценки не может быть отрицательной. Проверьте и исправьте"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Одновременно применены скидка и наценка. Выберите одно из них"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "В кассе есть незавершенные операции. Завершите их перед продолжением"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Касса заблокирована из-за несоответствия счетчиков. Проверьте настройки и "
                      "исправьте ошибки"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Касса завершает предыдущую операцию. Подождите, пока она не завершится"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Касса не готова к работе. Проведите её инициализацию перед использованием"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "У вас нет доступа к этой кассе. Обратитесь к администратору для получения доступа"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "У вас нет прав на использование этой кассы. Проверьте права доступа"),
    QT_TRANSLATE_NOOP("TCoreErrors", "Программа не смогла правильно обработать данные запроса"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Вы достигли максимального количества касс, которые можно использовать. "
                      "Удалите ненужные кассы или обратитесь за расширением лимита"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Превышен лимит пользователей, которых можно добавить. Удалите ненужных "
                      "пользователей или обратитесь за увеличением лимита"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "В кассе открыта незакрытая смена. Закройте смену перед продолжением"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Идентификаторы продавца и покупателя совпадают. Проверьте и исправьте данные"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Введен неправильный идентификатор ОФД. Проверьте и исправьте его"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Код единицы измерения не указан. Введите его, чтобы продолжить"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Код секции или номер отдела не указан. Введите его, чтобы продолжить"),
    QT_TRANSLATE_NOOP(
        "TCoreErrors",
        "Выбран неверный оператор фискальных данных для кассы. Проверьте и выберите корректный"),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Оператор фискальных данных сообщил об ошибке. Проверьте данные или "
                      "обратитесь в поддержку."),
    QT_TRANSLATE_NOOP("TCoreErrors",
                      "Введен неправильный ПИН-код. Проверьте и введите правильный ПИН."),
};

// Marked the same way as kErrorTexts, under the "TOperatorRole" context that OperatorRoleText
// uses. QT_TRANSLATE_NOOP only yields its string, so neither array is read and both need
// [[maybe_unused]]; they matter only to the extractor. An entry must match the core's text
// character for character, punctuation included, which is why the error list keeps two PIN texts
// that differ only by a final period as separate entries.
[[maybe_unused]] const char* const kRoleNames[] = {
    QT_TRANSLATE_NOOP("TOperatorRole", "Администратор"),
    QT_TRANSLATE_NOOP("TOperatorRole", "Старший кассир"),
    QT_TRANSLATE_NOOP("TOperatorRole", "Кассир"),
};

}  // namespace

// The result carries the core's Russian text as its source under "TCoreErrors", the context
// kErrorTexts uses for the same strings, rather than a text already rendered in one language.
TText CoreErrorText(std::int32_t code) {
    // The lookup goes through the core's table by numeric code, and a code the table lacks comes
    // back as an empty string.
    std::string text = GetErrorTextByCode(code);
    // An empty lookup gives an empty TText instead of a source entry with no text, so callers can
    // tell an unknown code from a known one.
    if (text.empty()) return {};
    // The context name must stay the same as in the marks above; if only one side changed, the
    // catalog entry would no longer match and the Russian text would show.
    return TText::Source("TCoreErrors", std::move(text));
}

// The role name comes back from the core in Russian and, like the errors, is wrapped as a source
// string instead of being rendered here.
TText OperatorRoleText(int role) {
    // The core's table decides which numbers have names; per the header only 1 to 3 do.
    std::string name = GetOperatorRoleName(role);
    // A number without a name gives an empty TText, not a translated empty string.
    if (name.empty()) return {};
    // "TOperatorRole" matches the context of kRoleNames, which is what links this text to its
    // catalog entries.
    return TText::Source("TOperatorRole", std::move(name));
}

// No catalog is involved: the unit's name is whichever table column the active language selects.
QString MeasureUnitName(std::string_view code) {
    // Kazakh selects the table's Kazakh column; every other language, including English, gets the
    // Russian column.
    const std::string name = ActiveLanguage() == kLanguageKazakh ? GetMeasureKazNameByCode(code)
                                                                 : GetMeasureNameByCode(code);
    // An unknown code gives an empty table string and so an empty QString.
    return QString::fromStdString(name);
}

// The short form appears under a position's name on a ticket, where the full name would be too
// long in the Russian column.
QString MeasureUnitShortName(std::string_view code) {
    // The table has no Kazakh short names, so Kazakh falls back to the full Kazakh name from
    // MeasureUnitName.
    if (ActiveLanguage() == kLanguageKazakh) return MeasureUnitName(code);
    // Other languages get the Russian short name, for example "шт" as the header shows.
    return QString::fromStdString(GetMeasureShortNameByCode(code));
}

// The language is not fixed when the TText is made: each rendering calls MeasureUnitName again and
// picks the column for the language active at that moment.
TText MeasureUnitText(std::string_view code) {
    // The view is copied into an owned string because the lambda is stored in the TText and may
    // run after the caller's buffer is gone.
    return TText::Of([code = std::string(code)] { return MeasureUnitName(code); });
}

}  // namespace tellary
