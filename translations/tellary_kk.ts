<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="kk_KZ" sourcelanguage="ru_RU">
<context>
    <name>TCashBoxArea</name>
    <message>
        <source>Удалить кассу</source>
        <translation>Кассаны жою</translation>
    </message>
    <message>
        <source>Вы действительно хотите удалить данную кассу из списка касс?</source>
        <translation>Бұл кассаны кассалар тізімінен шынымен жойғыңыз келе ме?</translation>
    </message>
</context>
<context>
    <name>TCashBoxCheckList</name>
    <message>
        <source>Поиск по наименованию или ID кассы</source>
        <translation>Касса атауы немесе ID бойынша іздеу</translation>
    </message>
</context>
<context>
    <name>TCashBoxEntry</name>
    <message>
        <source>ID:%1 РНМ:%2</source>
        <translation>ID:%1 МТН:%2</translation>
    </message>
    <message>
        <source>ID:%1·РНМ:%2</source>
        <translation>ID:%1·МТН:%2</translation>
    </message>
</context>
<context>
    <name>TCashBoxFields</name>
    <message>
        <source>Наименование (необязательно)</source>
        <translation>Атауы (міндетті емес)</translation>
    </message>
    <message>
        <source>Придумайте наименование кассы</source>
        <translation>Кассаға атау беріңіз</translation>
    </message>
    <message>
        <source>Прочее</source>
        <translation>Басқа</translation>
    </message>
    <message>
        <source>Использовать программный VPN</source>
        <translation>Бағдарламалық VPN пайдалану</translation>
    </message>
    <message>
        <source>Автоматическое изъятие</source>
        <translation>Автоматты түрде алу</translation>
    </message>
    <message>
        <source>Сведение об НДС</source>
        <translation>ҚҚС туралы мәлімет</translation>
    </message>
    <message>
        <source>Настройка НДС</source>
        <translation>ҚҚС баптауы</translation>
    </message>
    <message>
        <source>Серия НДС</source>
        <translation>ҚҚС сериясы</translation>
    </message>
    <message>
        <source>Номер НДС</source>
        <translation>ҚҚС нөмірі</translation>
    </message>
    <message>
        <source>Настройки рекламы</source>
        <translation>Жарнама баптаулары</translation>
    </message>
    <message>
        <source>Рекламный текст (необязательно)</source>
        <translation>Жарнама мәтіні (міндетті емес)</translation>
    </message>
    <message>
        <source>Рекламный текст отображаемый на чеках</source>
        <translation>Чектерде көрсетілетін жарнама мәтіні</translation>
    </message>
</context>
<context>
    <name>TCashBoxInfo</name>
    <message>
        <source>Нет данных</source>
        <translation>Деректер жоқ</translation>
    </message>
    <message>
        <source>Открыта, %1</source>
        <translation>Ашық, %1</translation>
    </message>
    <message>
        <source>Закрыта, %1</source>
        <translation>Жабық, %1</translation>
    </message>
</context>
<context>
    <name>TCashBoxInfoPage</name>
    <message>
        <source>Покупка</source>
        <translation>Сатып алу</translation>
    </message>
    <message>
        <source>Возврат покупки</source>
        <translation>Сатып алуды қайтару</translation>
    </message>
    <message>
        <source>Продажа</source>
        <translation>Сатылым</translation>
    </message>
    <message>
        <source>Возврат продажи</source>
        <translation>Сатуды қайтару</translation>
    </message>
    <message>
        <source>Статус смены</source>
        <translation>Ауысым күйі</translation>
    </message>
    <message>
        <source>Номер смены</source>
        <translation>Ауысым нөмірі</translation>
    </message>
    <message>
        <source>Наличные</source>
        <translation>Қолма-қол ақша</translation>
    </message>
    <message>
        <source>Выручка</source>
        <translation>Түсім</translation>
    </message>
    <message>
        <source>Необнуляемая сумма</source>
        <translation>Қалпына келтірілмейтін сома</translation>
    </message>
    <message>
        <source>Необнуляемая сумма на начало смены</source>
        <translation>Ауысым басындағы қалпына келтірілмейтін сома</translation>
    </message>
    <message>
        <source>Данные кассы</source>
        <translation>Касса деректері</translation>
    </message>
    <message>
        <source>ЗНМ</source>
        <translation>МЗН</translation>
    </message>
    <message>
        <source>Год выпуска</source>
        <translation>Шығарылған жылы</translation>
    </message>
    <message>
        <source>Оператор ОФД</source>
        <translation>ФДО</translation>
    </message>
    <message>
        <source>Системный идентификатор (ID)</source>
        <translation>Жүйелік сәйкестендіргіш (ID)</translation>
    </message>
    <message>
        <source>РНМ</source>
        <translation>МТН</translation>
    </message>
    <message>
        <source>Торговая точка</source>
        <translation>Сауда нүктесі</translation>
    </message>
    <message>
        <source>Наименование</source>
        <translation>Атауы</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Мекенжайы</translation>
    </message>
    <message>
        <source>Организация</source>
        <translation>Ұйым</translation>
    </message>
    <message>
        <source>ИИН/БИН</source>
        <translation>ЖСН/БСН</translation>
    </message>
    <message>
        <source>Удалить кассу</source>
        <translation>Кассаны жою</translation>
    </message>
</context>
<context>
    <name>TCashBoxListPage</name>
    <message>
        <source>Поиск по наименованию или ID кассы</source>
        <translation>Касса атауы немесе ID бойынша іздеу</translation>
    </message>
    <message>
        <source>Кассы не найдены</source>
        <translation>Кассалар табылмады</translation>
    </message>
</context>
<context>
    <name>TCashBoxSettingsPage</name>
    <message>
        <source>Токен</source>
        <translation>Токен</translation>
    </message>
    <message>
        <source>Укажите токен, необходимый для аутентификации кассы в системе. Получите его у вашего оператора фискальных данных</source>
        <translation>Кассаның жүйеде аутентификациядан өтуіне қажетті токенді енгізіңіз. Оны фискалдық деректер операторыңыздан алыңыз</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Сақтау</translation>
    </message>
    <message>
        <source>Касса %1</source>
        <translation>Касса %1</translation>
    </message>
    <message>
        <source>Сохранено</source>
        <translation>Сақталды</translation>
    </message>
    <message>
        <source>Настройки кассы успешно сохранены</source>
        <translation>Касса баптаулары сәтті сақталды</translation>
    </message>
</context>
<context>
    <name>TCashBoxWidgets</name>
    <message>
        <source>Копировать</source>
        <translation>Көшіру</translation>
    </message>
</context>
<context>
    <name>TCommandCaller</name>
    <message>
        <source>Ошибка соединения</source>
        <translation>Байланыс қатесі</translation>
    </message>
    <message>
        <source>Не удается установить соединение с сервером</source>
        <translation>Сервермен байланыс орнату мүмкін емес</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Қате</translation>
    </message>
    <message>
        <source>Сервер вернул ответ, который не удалось прочитать</source>
        <translation>Сервер оқылмайтын жауап қайтарды</translation>
    </message>
    <message>
        <source>Чек зарегистрирован: документ № %1 в смене № %2. Не отправляйте его повторно. Изображение чека построить нельзя, потому что ответ сервера не получен. Чек виден в X-отчете.</source>
        <translation>Чек тіркелді: № %2 ауысымдағы № %1 құжат. Оны қайта жібермеңіз. Сервердің жауабы алынбағандықтан, чектің суретін құру мүмкін емес. Чек X-есебінде көрінеді.</translation>
    </message>
    <message>
        <source>Операция зарегистрирована: документ № %1 в смене № %2. Не отправляйте ее повторно. Она видна в X-отчете.</source>
        <translation>Операция тіркелді: № %2 ауысымдағы № %1 құжат. Оны қайта жібермеңіз. Ол X-есебінде көрінеді.</translation>
    </message>
    <message>
        <source>Связь с сервером прервалась, но операция зарегистрирована</source>
        <translation>Сервермен байланыс үзілді, бірақ операция тіркелді</translation>
    </message>
    <message>
        <source>Связь с сервером прервалась, и узнать, зарегистрирован ли чек, не удалось. Прежде чем отправлять его снова, снимите X-отчет и проверьте, есть ли в нем этот чек.</source>
        <translation>Сервермен байланыс үзілді, ал чектің тіркелген-тіркелмегенін анықтау мүмкін болмады. Оны қайта жібермес бұрын X-есебін алып, онда осы чектің бар-жоғын тексеріңіз.</translation>
    </message>
    <message>
        <source>Связь с сервером прервалась, и узнать, зарегистрирована ли операция, не удалось. Прежде чем отправлять ее снова, снимите X-отчет и проверьте, есть ли в нем эта операция.</source>
        <translation>Сервермен байланыс үзілді, ал операцияның тіркелген-тіркелмегенін анықтау мүмкін болмады. Оны қайта жібермес бұрын X-есебін алып, онда осы операцияның бар-жоғын тексеріңіз.</translation>
    </message>
    <message>
        <source>Не удалось проверить, зарегистрирована ли операция</source>
        <translation>Операцияның тіркелген-тіркелмегенін тексеру мүмкін болмады</translation>
    </message>
    <message>
        <source>Чек зарегистрирован, но ответ сервера не удалось прочитать, поэтому номер документа неизвестен. Не отправляйте его повторно. Чек виден в X-отчете.</source>
        <translation>Чек тіркелді, бірақ сервердің жауабын оқу мүмкін болмады, сондықтан құжаттың нөмірі белгісіз. Оны қайта жібермеңіз. Чек X-есебінде көрінеді.</translation>
    </message>
    <message>
        <source>Операция зарегистрирована, но ответ сервера не удалось прочитать, поэтому номер документа неизвестен. Не отправляйте ее повторно. Она видна в X-отчете.</source>
        <translation>Операция тіркелді, бірақ сервердің жауабын оқу мүмкін болмады, сондықтан құжаттың нөмірі белгісіз. Оны қайта жібермеңіз. Ол X-есебінде көрінеді.</translation>
    </message>
    <message>
        <source>Операция зарегистрирована, но ответ не прочитан</source>
        <translation>Операция тіркелді, бірақ жауап оқылмады</translation>
    </message>
    <message>
        <source>Чек не найден — проверьте X-отчёт перед повторной отправкой.</source>
        <translation>Чек табылмады — қайта жібермес бұрын X-есебін тексеріңіз.</translation>
    </message>
    <message>
        <source>Документ не найден — проверьте X-отчёт перед повторной отправкой.</source>
        <translation>Құжат табылмады — қайта жібермес бұрын X-есебін тексеріңіз.</translation>
    </message>
    <message>
        <source>Связь с сервером прервалась</source>
        <translation>Сервермен байланыс үзілді</translation>
    </message>
</context>
<context>
    <name>TCoreErrors</name>
    <message>
        <source>Произошла непредвиденная ошибка. Пожалуйста, попробуйте снова</source>
        <translation>Күтпеген қате орын алды. Қайталап көріңіз</translation>
    </message>
    <message>
        <source>Ошибка в введенных данных/Проверьте введенные данные</source>
        <translation>Енгізілген деректерде қате бар. Енгізілген деректерді тексеріңіз</translation>
    </message>
    <message>
        <source>Введенные данные содержат ошибки. Проверьте правильность заполнения всех полей</source>
        <translation>Енгізілген деректерде қателер бар. Барлық өрістің дұрыс толтырылғанын тексеріңіз</translation>
    </message>
    <message>
        <source>Произошла ошибка во время выполнения действия. Попробуйте повторить попытку</source>
        <translation>Әрекетті орындау кезінде қате орын алды. Әрекетті қайталап көріңіз</translation>
    </message>
    <message>
        <source>Введен неправильный ПИН-код. Проверьте и введите правильный ПИН</source>
        <translation>ПИН-код қате енгізілді. Тексеріп, дұрыс ПИН-кодты енгізіңіз</translation>
    </message>
    <message>
        <source>Не удалось сохранить настройки кассы. Попробуйте снова</source>
        <translation>Касса баптауларын сақтау мүмкін болмады. Қайталап көріңіз</translation>
    </message>
    <message>
        <source>Произошла ошибка при получении регистрационных данных кассы. Попробуйте повторить запрос</source>
        <translation>Кассаның тіркеу деректерін алу кезінде қате орын алды. Сұрауды қайталап көріңіз</translation>
    </message>
    <message>
        <source>Введен неправильный серийный номер кассы. Проверьте и введите корректный номер</source>
        <translation>Кассаның сериялық нөмірі қате енгізілді. Тексеріп, дұрыс нөмірді енгізіңіз</translation>
    </message>
    <message>
        <source>Не удалось удалить кассу. Попробуйте еще раз</source>
        <translation>Кассаны жою мүмкін болмады. Тағы бір рет қайталап көріңіз</translation>
    </message>
    <message>
        <source>Введен неправильный ПИН-код. Проверьте его и повторите ввод</source>
        <translation>ПИН-код қате енгізілді. Оны тексеріп, қайта енгізіңіз</translation>
    </message>
    <message>
        <source>Этот ПИН-код уже назначен другому пользователю. Выберите другой ПИН</source>
        <translation>Бұл ПИН-код басқа пайдаланушыға берілген. Басқа ПИН-код таңдаңыз</translation>
    </message>
    <message>
        <source>Не удалось сохранить данные оператора. Повторите попытку</source>
        <translation>Оператор деректерін сақтау мүмкін болмады. Әрекетті қайталаңыз</translation>
    </message>
    <message>
        <source>Не удалось обновить данные оператора. Повторите попытку</source>
        <translation>Оператор деректерін жаңарту мүмкін болмады. Әрекетті қайталаңыз</translation>
    </message>
    <message>
        <source>Введен неправильный идентификатор оператора. Проверьте и введите правильный ID</source>
        <translation>Оператордың сәйкестендіргіші қате енгізілді. Тексеріп, дұрыс ID енгізіңіз</translation>
    </message>
    <message>
        <source>Не удалось удалить оператора. Попробуйте снова</source>
        <translation>Операторды жою мүмкін болмады. Қайталап көріңіз</translation>
    </message>
    <message>
        <source>Введены неправильные регистрационные данные кассы. Проверьте их и повторите ввод</source>
        <translation>Кассаның тіркеу деректері қате енгізілді. Оларды тексеріп, қайта енгізіңіз</translation>
    </message>
    <message>
        <source>Касса слишком долго работала без связи. Проверьте соединение и подключите кассу</source>
        <translation>Касса байланыссыз тым ұзақ жұмыс істеді. Байланысты тексеріп, кассаны желіге қосыңыз</translation>
    </message>
    <message>
        <source>Произошла ошибка базы данных. Попробуйте повторить попытку или обратитесь в поддержку</source>
        <translation>Дерекқор қатесі орын алды. Әрекетті қайталап көріңіз немесе қолдау қызметіне хабарласыңыз</translation>
    </message>
    <message>
        <source>Не удалось установить связь с сервером ОФД. Проверьте интернет-соединение</source>
        <translation>ФДО серверімен байланыс орнату мүмкін болмады. Интернет байланысын тексеріңіз</translation>
    </message>
    <message>
        <source>Проблема при попытке преобразовать данные в нужный формат</source>
        <translation>Деректерді қажетті пішімге түрлендіру кезінде қате орын алды</translation>
    </message>
    <message>
        <source>Проблема при попытке прочитать или восстановить данные</source>
        <translation>Деректерді оқу немесе қалпына келтіру кезінде қате орын алды</translation>
    </message>
    <message>
        <source>Что-то пошло не так, операция завершилась неудачей</source>
        <translation>Бірдеңе дұрыс болмады, операция сәтсіз аяқталды</translation>
    </message>
    <message>
        <source>Текущая смена открыта слишком долго. Закройте её и откройте новую</source>
        <translation>Ағымдағы ауысым тым ұзақ ашық тұр. Оны жауып, жаңасын ашыңыз</translation>
    </message>
    <message>
        <source>Выбран неправильный тип отчета. Проверьте настройки и выберите корректный отчет</source>
        <translation>Есеп түрі қате таңдалды. Баптауларды тексеріп, дұрыс есепті таңдаңыз</translation>
    </message>
    <message>
        <source>На Вашем устройстве установлена некорректная дата</source>
        <translation>Құрылғыңызда қате күн орнатылған</translation>
    </message>
    <message>
        <source>Функция не найдена. Обратитесь в техподдержку</source>
        <translation>Функция табылмады. Техникалық қолдау қызметіне хабарласыңыз</translation>
    </message>
    <message>
        <source>Введен неправильный токен кассы. Проверьте его и повторите ввод</source>
        <translation>Касса токені қате енгізілді. Оны тексеріп, қайта енгізіңіз</translation>
    </message>
    <message>
        <source>Не удалось найти запрашиваемую транзакцию. Возможно, она была удалена или не существует</source>
        <translation>Сұралған транзакция табылмады. Ол жойылған немесе мүлде жоқ болуы мүмкін</translation>
    </message>
    <message>
        <source>Список товаров не загружен</source>
        <translation>Тауарлар тізімі жүктелмеген</translation>
    </message>
    <message>
        <source>В списке товаров ничего нет. Добавьте товары и повторите попытку</source>
        <translation>Тауарлар тізімі бос. Тауарларды қосып, әрекетті қайталаңыз</translation>
    </message>
    <message>
        <source>Указанный товар не имеет описания. Проверьте и добавьте описание</source>
        <translation>Көрсетілген тауардың сипаттамасы жоқ. Тексеріп, сипаттаманы қосыңыз</translation>
    </message>
    <message>
        <source>Введено отрицательное количество. Убедитесь, что количество указано правильно</source>
        <translation>Теріс сан енгізілді. Санның дұрыс көрсетілгеніне көз жеткізіңіз</translation>
    </message>
    <message>
        <source>Не указана скидка. Пожалуйста, добавьте описание скидки</source>
        <translation>Жеңілдік көрсетілмеген. Жеңілдіктің сипаттамасын қосыңыз</translation>
    </message>
    <message>
        <source>Не указана наценка. Пожалуйста, добавьте описание наценки</source>
        <translation>Үстеме көрсетілмеген. Үстеменің сипаттамасын қосыңыз</translation>
    </message>
    <message>
        <source>Программа не понимает, с чем имеет дело</source>
        <translation>Бағдарлама бұл позицияның түрін анықтай алмады</translation>
    </message>
    <message>
        <source>Сумма не была введена. Укажите сумму, чтобы продолжить</source>
        <translation>Сома енгізілмеген. Жалғастыру үшін соманы көрсетіңіз</translation>
    </message>
    <message>
        <source>Общая сумма не может быть отрицательной. Проверьте и исправьте введенные данные</source>
        <translation>Жалпы сома теріс бола алмайды. Енгізілген деректерді тексеріп, түзетіңіз</translation>
    </message>
    <message>
        <source>Введена отрицательная сумма наличных. Проверьте и введите правильную сумму</source>
        <translation>Қолма-қол ақшаның теріс сомасы енгізілді. Тексеріп, дұрыс соманы енгізіңіз</translation>
    </message>
    <message>
        <source>Итоговая сумма не может быть отрицательной. Проверьте правильность данных</source>
        <translation>Қорытынды сома теріс бола алмайды. Деректердің дұрыстығын тексеріңіз</translation>
    </message>
    <message>
        <source>Сумма, оплаченная картой, превышает итоговую сумму. Проверьте и скорректируйте оплату</source>
        <translation>Картамен төленген сома қорытынды сомадан асып кетті. Төлемді тексеріп, түзетіңіз</translation>
    </message>
    <message>
        <source>Введена отрицательная оплаченная сумма. Проверьте данные и введите правильную сумму</source>
        <translation>Төленген сома теріс енгізілді. Деректерді тексеріп, дұрыс соманы енгізіңіз</translation>
    </message>
    <message>
        <source>Оплаченная сумма меньше итоговой. Проверьте и скорректируйте оплату</source>
        <translation>Төленген сома қорытынды сомадан аз. Төлемді тексеріп, түзетіңіз</translation>
    </message>
    <message>
        <source>В кассе недостаточно наличных для проведения операции. Проверьте сумму или добавьте средства</source>
        <translation>Операцияны жүргізуге кассада қолма-қол ақша жеткіліксіз. Соманы тексеріңіз немесе қаражат енгізіңіз</translation>
    </message>
    <message>
        <source>Сумма скидки превышает итоговую сумму. Проверьте и скорректируйте скидку</source>
        <translation>Жеңілдік сомасы қорытынды сомадан асып кетті. Жеңілдікті тексеріп, түзетіңіз</translation>
    </message>
    <message>
        <source>Выбран неверный вид налогообложения. Проверьте настройки и выберите корректный вариант</source>
        <translation>Салық салу түрі қате таңдалды. Баптауларды тексеріп, дұрыс нұсқаны таңдаңыз</translation>
    </message>
    <message>
        <source>Введен неправильный идентификатор кассы от ОФД. Проверьте и исправьте его</source>
        <translation>ФДО берген касса сәйкестендіргіші қате енгізілді. Оны тексеріп, түзетіңіз</translation>
    </message>
    <message>
        <source>Касса заблокирована. Проверьте причину блокировки или обратитесь в службу поддержки</source>
        <translation>Касса бұғатталған. Бұғаттау себебін тексеріңіз немесе қолдау қызметіне хабарласыңыз</translation>
    </message>
    <message>
        <source>Сумма скидки не может быть отрицательной. Проверьте и исправьте</source>
        <translation>Жеңілдік сомасы теріс бола алмайды. Тексеріп, түзетіңіз</translation>
    </message>
    <message>
        <source>Сумма наценки не может быть отрицательной. Проверьте и исправьте</source>
        <translation>Үстеме сомасы теріс бола алмайды. Тексеріп, түзетіңіз</translation>
    </message>
    <message>
        <source>Одновременно применены скидка и наценка. Выберите одно из них</source>
        <translation>Жеңілдік пен үстеме бір мезгілде қолданылды. Олардың біреуін таңдаңыз</translation>
    </message>
    <message>
        <source>В кассе есть незавершенные операции. Завершите их перед продолжением</source>
        <translation>Кассада аяқталмаған операциялар бар. Жалғастырмас бұрын оларды аяқтаңыз</translation>
    </message>
    <message>
        <source>Касса заблокирована из-за несоответствия счетчиков. Проверьте настройки и исправьте ошибки</source>
        <translation>Есептегіштер сәйкес келмегендіктен касса бұғатталды. Баптауларды тексеріп, қателерді түзетіңіз</translation>
    </message>
    <message>
        <source>Касса завершает предыдущую операцию. Подождите, пока она не завершится</source>
        <translation>Касса алдыңғы операцияны аяқтап жатыр. Ол аяқталғанша күтіңіз</translation>
    </message>
    <message>
        <source>Касса не готова к работе. Проведите её инициализацию перед использованием</source>
        <translation>Касса жұмысқа дайын емес. Пайдаланар алдында оны инициализациялаңыз</translation>
    </message>
    <message>
        <source>У вас нет доступа к этой кассе. Обратитесь к администратору для получения доступа</source>
        <translation>Сізде бұл кассаға рұқсат жоқ. Рұқсат алу үшін әкімшіге хабарласыңыз</translation>
    </message>
    <message>
        <source>У вас нет прав на использование этой кассы. Проверьте права доступа</source>
        <translation>Сізде бұл кассаны пайдалану құқығы жоқ. Қол жеткізу құқықтарын тексеріңіз</translation>
    </message>
    <message>
        <source>Программа не смогла правильно обработать данные запроса</source>
        <translation>Бағдарлама сұрау деректерін дұрыс өңдей алмады</translation>
    </message>
    <message>
        <source>Вы достигли максимального количества касс, которые можно использовать. Удалите ненужные кассы или обратитесь за расширением лимита</source>
        <translation>Пайдалануға болатын кассалардың ең көп санына жеттіңіз. Қажетсіз кассаларды жойыңыз немесе лимитті кеңейтуге өтініш беріңіз</translation>
    </message>
    <message>
        <source>Превышен лимит пользователей, которых можно добавить. Удалите ненужных пользователей или обратитесь за увеличением лимита</source>
        <translation>Қосуға болатын пайдаланушылар лимитінен асып кетті. Қажетсіз пайдаланушыларды жойыңыз немесе лимитті ұлғайтуға өтініш беріңіз</translation>
    </message>
    <message>
        <source>В кассе открыта незакрытая смена. Закройте смену перед продолжением</source>
        <translation>Кассада жабылмаған ауысым ашық тұр. Жалғастырмас бұрын ауысымды жабыңыз</translation>
    </message>
    <message>
        <source>Идентификаторы продавца и покупателя совпадают. Проверьте и исправьте данные</source>
        <translation>Сатушы мен сатып алушының сәйкестендіргіштері бірдей. Деректерді тексеріп, түзетіңіз</translation>
    </message>
    <message>
        <source>Введен неправильный идентификатор ОФД. Проверьте и исправьте его</source>
        <translation>ФДО сәйкестендіргіші қате енгізілді. Оны тексеріп, түзетіңіз</translation>
    </message>
    <message>
        <source>Код единицы измерения не указан. Введите его, чтобы продолжить</source>
        <translation>Өлшем бірлігінің коды көрсетілмеген. Жалғастыру үшін оны енгізіңіз</translation>
    </message>
    <message>
        <source>Код секции или номер отдела не указан. Введите его, чтобы продолжить</source>
        <translation>Секция коды немесе бөлім нөмірі көрсетілмеген. Жалғастыру үшін оны енгізіңіз</translation>
    </message>
    <message>
        <source>Выбран неверный оператор фискальных данных для кассы. Проверьте и выберите корректный</source>
        <translation>Касса үшін фискалдық деректер операторы қате таңдалды. Тексеріп, дұрысын таңдаңыз</translation>
    </message>
    <message>
        <source>Оператор фискальных данных сообщил об ошибке. Проверьте данные или обратитесь в поддержку.</source>
        <translation>Фискалдық деректер операторы қате туралы хабарлады. Деректерді тексеріңіз немесе қолдау қызметіне хабарласыңыз.</translation>
    </message>
    <message>
        <source>Введен неправильный ПИН-код. Проверьте и введите правильный ПИН.</source>
        <translation>ПИН-код қате енгізілді. Тексеріп, дұрыс ПИН-кодты енгізіңіз.</translation>
    </message>
</context>
<context>
    <name>TDialogLayout</name>
    <message>
        <source>ОК</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Болдырмау</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Жою</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Тазалау</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Жабу</translation>
    </message>
</context>
<context>
    <name>TFieldHelpers</name>
    <message>
        <source>Очистить</source>
        <translation>Тазалау</translation>
    </message>
    <message>
        <source>Показать</source>
        <translation>Көрсету</translation>
    </message>
    <message>
        <source>Скрыть</source>
        <translation>Жасыру</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Анықтама</translation>
    </message>
</context>
<context>
    <name>TGoodsArea</name>
    <message>
        <source>Товары</source>
        <translation>Тауарлар</translation>
    </message>
    <message>
        <source>Добавить товар</source>
        <translation>Тауар қосу</translation>
    </message>
    <message>
        <source>Импорт из CSV</source>
        <translation>CSV-ден импорттау</translation>
    </message>
    <message>
        <source>Загрузить товары из таблицы CSV: товары с тем же штрихкодом обновляются, остальные добавляются</source>
        <translation>Тауарларды CSV кестесінен жүктеу: штрихкоды бірдей тауарлар жаңартылады, қалғандары қосылады</translation>
    </message>
    <message>
        <source>Экспорт в CSV</source>
        <translation>CSV-ге экспорттау</translation>
    </message>
    <message>
        <source>Выгрузить весь каталог в таблицу CSV</source>
        <translation>Бүкіл каталогты CSV кестесіне түсіру</translation>
    </message>
    <message>
        <source>Поиск по наименованию или штрихкоду</source>
        <translation>Атауы немесе штрихкоды бойынша іздеу</translation>
    </message>
    <message>
        <source>Каталог товаров открывается…</source>
        <translation>Тауарлар каталогы ашылуда…</translation>
    </message>
    <message>
        <source>Каталог товаров недоступен: базу данных программы не удалось открыть. Товары можно добавлять в чек вручную.</source>
        <translation>Тауарлар каталогы қолжетімсіз: бағдарламаның дерекқорын ашу мүмкін болмады. Тауарларды чекке қолмен қосуға болады.</translation>
    </message>
    <message>
        <source>Каталог товаров не удалось прочитать: %1</source>
        <translation>Тауарлар каталогын оқу мүмкін болмады: %1</translation>
    </message>
    <message>
        <source>Товаров пока нет. Добавьте товар или загрузите таблицу CSV.</source>
        <translation>Әзірге тауарлар жоқ. Тауар қосыңыз немесе CSV кестесін жүктеңіз.</translation>
    </message>
    <message>
        <source>Ничего не найдено</source>
        <translation>Ештеңе табылмады</translation>
    </message>
    <message>
        <source>Товаров в каталоге: %1</source>
        <translation>Каталогтағы тауарлар: %1</translation>
    </message>
    <message>
        <source>Удалить товар</source>
        <translation>Тауарды жою</translation>
    </message>
    <message>
        <source>Вы действительно хотите удалить товар «%1»?</source>
        <translation>«%1» тауарын шынымен жойғыңыз келе ме?</translation>
    </message>
    <message>
        <source>Товар не удален</source>
        <translation>Тауар жойылмады</translation>
    </message>
    <message>
        <source>Каталог товаров не записал изменение: %1</source>
        <translation>Тауарлар каталогы өзгерісті жазбады: %1</translation>
    </message>
    <message>
        <source>Папка:</source>
        <translation>Қалта:</translation>
    </message>
    <message>
        <source>Имя файла:</source>
        <translation>Файл атауы:</translation>
    </message>
    <message>
        <source>Тип файлов:</source>
        <translation>Файл түрі:</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Ашу</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Сақтау</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Болдырмау</translation>
    </message>
    <message>
        <source>Загружено %1, пропущено 0.</source>
        <translation>Жүктелді: %1, өткізіп жіберілді: 0.</translation>
    </message>
    <message>
        <source>Загружено %1, пропущено %2: строки %3.</source>
        <translation>Жүктелді: %1, өткізіп жіберілді: %2, жолдар: %3.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл «%1»: %2</source>
        <translation>«%1» файлын оқу мүмкін болмады: %2</translation>
    </message>
    <message>
        <source>Файл «%1» записан не в кодировке UTF-8. Сохраните таблицу как «CSV UTF-8» и загрузите снова.</source>
        <translation>«%1» файлы UTF-8 кодтауында жазылмаған. Кестені «CSV UTF-8» ретінде сақтап, қайта жүктеңіз.</translation>
    </message>
    <message>
        <source>В файле «%1» нет строки с названиями столбцов.</source>
        <translation>«%1» файлында бағандар атаулары бар жол жоқ.</translation>
    </message>
    <message>
        <source>В файле «%1» нет столбца «%2».</source>
        <translation>«%1» файлында «%2» бағаны жоқ.</translation>
    </message>
    <message>
        <source>В файле «%1» столбец «%2» назван дважды.</source>
        <translation>«%1» файлында «%2» бағаны екі рет аталған.</translation>
    </message>
    <message>
        <source>Каталог товаров не записал товары из файла «%1»: %2. Ничего не загружено.</source>
        <translation>Тауарлар каталогы «%1» файлындағы тауарларды жазбады: %2. Ештеңе жүктелмеді.</translation>
    </message>
    <message>
        <source>Загрузить товары из таблицы CSV</source>
        <translation>Тауарларды CSV кестесінен жүктеу</translation>
    </message>
    <message>
        <source>Таблица CSV (*.csv)</source>
        <translation>CSV кестесі (*.csv)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>Барлық файлдар (*)</translation>
    </message>
    <message>
        <source>товары.csv</source>
        <translation>тауарлар.csv</translation>
    </message>
    <message>
        <source>Выгрузить товары в таблицу CSV</source>
        <translation>Тауарларды CSV кестесіне түсіру</translation>
    </message>
    <message>
        <source>Импорт товаров</source>
        <translation>Тауарларды импорттау</translation>
    </message>
    <message>
        <source>Файл не загружен</source>
        <translation>Файл жүктелмеді</translation>
    </message>
    <message>
        <source>Экспорт товаров</source>
        <translation>Тауарларды экспорттау</translation>
    </message>
    <message>
        <source>Выгружено товаров: %1. Файл «%2».</source>
        <translation>Түсірілген тауарлар: %1. Файл: «%2».</translation>
    </message>
    <message>
        <source>Файл не записан</source>
        <translation>Файл жазылмады</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»: %2</source>
        <translation>«%1» файлын жазу мүмкін болмады: %2</translation>
    </message>
    <message>
        <source>Загружено %1, затем каталог товаров перестал принимать строки: %2. Остальные строки файла не загружены.</source>
        <translation>Жүктелді: %1, содан кейін тауарлар каталогы жолдарды қабылдауды тоқтатты: %2. Файлдың қалған жолдары жүктелмеді.</translation>
    </message>
    <message>
        <source>«%1» — не обычный файл, он не загружается.</source>
        <translation>«%1» — кәдімгі файл емес, ол жүктелмейді.</translation>
    </message>
    <message>
        <source>Файл «%1» больше %2 МБ. Разделите таблицу на части.</source>
        <translation>«%1» файлы %2 МБ-тан үлкен. Кестені бөліктерге бөліңіз.</translation>
    </message>
    <message>
        <source>Файл «%1» — не текстовая таблица CSV. Сохраните таблицу как «CSV UTF-8» и загрузите снова.</source>
        <translation>«%1» файлы — мәтіндік CSV кестесі емес. Кестені «CSV UTF-8» ретінде сақтап, қайта жүктеңіз.</translation>
    </message>
    <message>
        <source>Строк, где прежняя основная ставка НДС заменена на действующую, %1%: %2.</source>
        <translation>Бұрынғы негізгі ҚҚС мөлшерлемесі қолданыстағы мөлшерлемемен (%1%) ауыстырылған жолдар: %2.</translation>
    </message>
</context>
<context>
    <name>TJournalPage</name>
    <message>
        <source>Покупка</source>
        <translation>Сатып алу</translation>
    </message>
    <message>
        <source>Возврат продажи</source>
        <translation>Сатуды қайтару</translation>
    </message>
    <message>
        <source>Возврат покупки</source>
        <translation>Сатып алуды қайтару</translation>
    </message>
    <message>
        <source>Продажа</source>
        <translation>Сатылым</translation>
    </message>
    <message>
        <source>X-отчет</source>
        <translation>X-есебі</translation>
    </message>
    <message>
        <source>Z-отчет</source>
        <translation>Z-есебі</translation>
    </message>
    <message>
        <source>Отчет по секциям</source>
        <translation>Секциялар бойынша есеп</translation>
    </message>
    <message>
        <source>Отчет по кассирам</source>
        <translation>Кассирлер бойынша есеп</translation>
    </message>
    <message>
        <source>Внесение</source>
        <translation>Енгізу</translation>
    </message>
    <message>
        <source>Изъятие</source>
        <translation>Алу</translation>
    </message>
    <message>
        <source>%1 № %2 · %3</source>
        <translation>%1 № %2 · %3</translation>
    </message>
    <message>
        <source>%1 · %2 · смена %3</source>
        <translation>%1 · %2 · ауысым %3</translation>
    </message>
    <message>
        <source> · без изображения</source>
        <translation> · суретсіз</translation>
    </message>
    <message>
        <source>Журнал документов</source>
        <translation>Құжаттар журналы</translation>
    </message>
    <message>
        <source>Поиск по номеру, сумме или названию товара</source>
        <translation>Нөмір, сома немесе тауар атауы бойынша іздеу</translation>
    </message>
    <message>
        <source>Документы не найдены</source>
        <translation>Құжаттар табылмады</translation>
    </message>
    <message>
        <source>Копия</source>
        <translation>Көшірме</translation>
    </message>
    <message>
        <source>Возврат</source>
        <translation>Қайтару</translation>
    </message>
    <message>
        <source>Ответ сервера на этот чек был потерян, поэтому его изображения нет и копию построить нельзя. Чек зарегистрирован: он виден в X-отчете.</source>
        <translation>Сервердің бұл чекке берген жауабы жоғалды, сондықтан оның суреті жоқ және көшірмесін құру мүмкін емес. Чек тіркелді: ол X-есебінде көрінеді.</translation>
    </message>
    <message>
        <source>Копия: %1 № %2</source>
        <translation>Көшірме: %1 № %2</translation>
    </message>
    <message>
        <source>Чек для возврата не удалось прочитать из журнала.</source>
        <translation>Қайтаруға арналған чекті журналдан оқу мүмкін болмады.</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source> · отправлен, ответа нет</source>
        <translation> · жіберілді, жауап жоқ</translation>
    </message>
    <message>
        <source> · не проверен: сверьте с X-отчетом</source>
        <translation> · тексерілмеген: X-есебімен салыстырыңыз</translation>
    </message>
    <message>
        <source> · возвращён</source>
        <translation> · қайтарылды</translation>
    </message>
    <message>
        <source> · возвращён частично</source>
        <translation> · ішінара қайтарылды</translation>
    </message>
    <message>
        <source>Ответ сервера на этот документ еще не получен. Он будет проверен, как только придет ответ или при следующем входе кассира этой кассы.</source>
        <translation>Сервердің бұл құжатқа жауабы әлі алынған жоқ. Ол жауап келген бойда немесе осы кассаның кассирі келесі рет кіргенде тексеріледі.</translation>
    </message>
    <message>
        <source>Этот чек уже возвращён полностью: возвращать по нему нечего.</source>
        <translation>Бұл чек толығымен қайтарылып қойған: ол бойынша қайтаратын ештеңе жоқ.</translation>
    </message>
    <message>
        <source>Документ не проверен</source>
        <translation>Құжат тексерілмеген</translation>
    </message>
    <message>
        <source>Не удалось проверить, зарегистрирован ли документ «%1» на %2 от %3. Снимите X-отчет и отметьте, есть ли в нем этот документ.</source>
        <translation>%3 жіберілген %2 сомалы «%1» құжатының тіркелген-тіркелмегенін тексеру мүмкін болмады. X-есебін алып, онда осы құжаттың бар-жоғын белгілеңіз.</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Болдырмау</translation>
    </message>
    <message>
        <source>Его нет в отчете</source>
        <translation>Есепте жоқ</translation>
    </message>
    <message>
        <source>Он есть в отчете</source>
        <translation>Есепте бар</translation>
    </message>
</context>
<context>
    <name>TLocalData</name>
    <message>
        <source>Журнал документов</source>
        <translation>Құжаттар журналы</translation>
    </message>
    <message>
        <source>Файл журнала документов и товаров был поврежден. Он сохранен под именем «%1», начат новый журнал.</source>
        <translation>Құжаттар мен тауарлар журналының файлы бүлінген. Ол «%1» деген атпен сақталды, жаңа журнал басталды.</translation>
    </message>
    <message>
        <source>Журнал документов занят другой программой, например другим окном конфигуратора. Документы будут записаны в журнал, как только он освободится; до тех пор внизу окна видно, сколько их ждет записи.</source>
        <translation>Құжаттар журналын басқа бағдарлама, мысалы конфигуратордың басқа терезесі пайдаланып тұр. Құжаттар журнал босаған бойда оған жазылады; оған дейін терезенің төменгі жағында жазылуын күтіп тұрған құжаттардың саны көрінеді.</translation>
    </message>
    <message>
        <source>Документов, еще не записанных в журнал: %1. Они будут записаны, как только журнал станет доступен; не закрывайте программу до тех пор.</source>
        <translation>Журналға әлі жазылмаған құжаттар: %1. Олар журнал қолжетімді болған бойда жазылады; оған дейін бағдарламаны жаппаңыз.</translation>
    </message>
    <message>
        <source>Внесение на %1 от %2 зарегистрировано: документ № %3 в смене № %4.</source>
        <translation>%2 жіберілген %1 сомалы енгізу тіркелді: № %4 ауысымдағы № %3 құжат.</translation>
    </message>
    <message>
        <source>Изъятие на %1 от %2 зарегистрировано: документ № %3 в смене № %4.</source>
        <translation>%2 жіберілген %1 сомалы алу тіркелді: № %4 ауысымдағы № %3 құжат.</translation>
    </message>
    <message>
        <source>Чек на %1 от %2 зарегистрирован: документ № %3 в смене № %4. Не отправляйте его повторно.</source>
        <translation>%2 жіберілген %1 сомалы чек тіркелді: № %4 ауысымдағы № %3 құжат. Оны қайта жібермеңіз.</translation>
    </message>
    <message>
        <source>Внесение на %1 от %2 не зарегистрировано.</source>
        <translation>%2 жіберілген %1 сомалы енгізу тіркелмеді.</translation>
    </message>
    <message>
        <source>Изъятие на %1 от %2 не зарегистрировано.</source>
        <translation>%2 жіберілген %1 сомалы алу тіркелмеді.</translation>
    </message>
    <message>
        <source>Чек на %1 от %2 не зарегистрирован.</source>
        <translation>%2 жіберілген %1 сомалы чек тіркелмеді.</translation>
    </message>
    <message>
        <source>Не удалось проверить, зарегистрировано ли внесение на %1 от %2. Снимите X-отчет и сверьте; в журнале документов оно отмечено как непроверенное.</source>
        <translation>%2 жіберілген %1 сомалы енгізудің тіркелген-тіркелмегенін тексеру мүмкін болмады. X-есебін алып, салыстырыңыз; құжаттар журналында ол тексерілмеген деп белгіленген.</translation>
    </message>
    <message>
        <source>Не удалось проверить, зарегистрировано ли изъятие на %1 от %2. Снимите X-отчет и сверьте; в журнале документов оно отмечено как непроверенное.</source>
        <translation>%2 жіберілген %1 сомалы алудың тіркелген-тіркелмегенін тексеру мүмкін болмады. X-есебін алып, салыстырыңыз; құжаттар журналында ол тексерілмеген деп белгіленген.</translation>
    </message>
    <message>
        <source>Не удалось проверить, зарегистрирован ли чек на %1 от %2. Снимите X-отчет и сверьте; в журнале документов он отмечен как непроверенный.</source>
        <translation>%2 жіберілген %1 сомалы чектің тіркелген-тіркелмегенін тексеру мүмкін болмады. X-есебін алып, салыстырыңыз; құжаттар журналында ол тексерілмеген деп белгіленген.</translation>
    </message>
    <message>
        <source>Документы, оставшиеся без ответа</source>
        <translation>Жауапсыз қалған құжаттар</translation>
    </message>
</context>
<context>
    <name>TManualPage</name>
    <message>
        <source>Назад</source>
        <translation>Артқа</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Мазмұны</translation>
    </message>
</context>
<context>
    <name>TMoneyPlacementPage</name>
    <message>
        <source>Внесение/Изъятие</source>
        <translation>Енгізу/Алу</translation>
    </message>
    <message>
        <source>Касса</source>
        <translation>Касса</translation>
    </message>
    <message>
        <source>Тип операции</source>
        <translation>Операция түрі</translation>
    </message>
    <message>
        <source>Внесение наличных</source>
        <translation>Қолма-қол ақша енгізу</translation>
    </message>
    <message>
        <source>Изъятие наличных</source>
        <translation>Қолма-қол ақша алу</translation>
    </message>
    <message>
        <source>Сумма</source>
        <translation>Сома</translation>
    </message>
    <message>
        <source>Укажите сумму операции или позиции. Введите точное значение</source>
        <translation>Операцияның немесе позицияның сомасын көрсетіңіз. Нақты мәнді енгізіңіз</translation>
    </message>
    <message>
        <source>Подтвердить</source>
        <translation>Растау</translation>
    </message>
    <message>
        <source>Отправить повторно?</source>
        <translation>Қайта жібергіңіз келе ме?</translation>
    </message>
    <message>
        <source>Ответ на прошлую отправку этой операции не получен. Отправляйте ее снова, только если в X-отчете ее нет.</source>
        <translation>Осы операцияны алдыңғы жіберуге жауап алынбады. Оны X-есебінде ол жоқ болса ғана қайта жіберіңіз.</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Болдырмау</translation>
    </message>
    <message>
        <source>Отправить повторно</source>
        <translation>Қайта жіберу</translation>
    </message>
</context>
<context>
    <name>TNavBar</name>
    <message>
        <source>Подключение</source>
        <translation>Қосылу</translation>
    </message>
    <message>
        <source>Кассы</source>
        <translation>Кассалар</translation>
    </message>
    <message>
        <source>Операторы ККМ</source>
        <translation>БКМ операторлары</translation>
    </message>
    <message>
        <source>Отчеты по кассе</source>
        <translation>Касса есептері</translation>
    </message>
    <message>
        <source>Внесение / Изъятие</source>
        <translation>Енгізу / Алу</translation>
    </message>
    <message>
        <source>Пробить чек</source>
        <translation>Чек шығару</translation>
    </message>
    <message>
        <source>Не авторизован</source>
        <translation>Кірмеген</translation>
    </message>
    <message>
        <source>О приложении</source>
        <translation>Бағдарлама туралы</translation>
    </message>
    <message>
        <source>Инструкция</source>
        <translation>Нұсқаулық</translation>
    </message>
    <message>
        <source>Язык интерфейса</source>
        <translation>Интерфейс тілі</translation>
    </message>
    <message>
        <source>Конфигуратор</source>
        <translation>Конфигуратор</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Артқа</translation>
    </message>
    <message>
        <source>Оператор не авторизован</source>
        <translation>Оператор кірмеген</translation>
    </message>
    <message>
        <source>Отсутствует подключение</source>
        <translation>Қосылым жоқ</translation>
    </message>
    <message>
        <source>Журнал документов</source>
        <translation>Құжаттар журналы</translation>
    </message>
    <message>
        <source>Товары</source>
        <translation>Тауарлар</translation>
    </message>
    <message>
        <source>Принтеры</source>
        <translation>Принтерлер</translation>
    </message>
    <message>
        <source>Обзор</source>
        <translation>Шолу</translation>
    </message>
</context>
<context>
    <name>TOperatorForm</name>
    <message>
        <source>Роль оператора</source>
        <translation>Оператордың рөлі</translation>
    </message>
    <message>
        <source>Выберите роль оператора кассы, определяющую его доступ и полномочия</source>
        <translation>Касса операторының қол жеткізу құқықтары мен өкілеттіктерін анықтайтын рөлін таңдаңыз</translation>
    </message>
    <message>
        <source>Код оператора</source>
        <translation>Оператордың коды</translation>
    </message>
    <message>
        <source>Введите уникальный код оператора, который используется для его идентификации в системе</source>
        <translation>Операторды жүйеде сәйкестендіру үшін қолданылатын бірегей кодты енгізіңіз</translation>
    </message>
    <message>
        <source>ПИН-код</source>
        <translation>ПИН-код</translation>
    </message>
    <message>
        <source>Введите ПИН-код для подтверждения выполнения текущей операции</source>
        <translation>Ағымдағы операцияның орындалуын растау үшін ПИН-кодты енгізіңіз</translation>
    </message>
    <message>
        <source>Кассир может работать  с чеками, внесением и изъятием средств. Старший кассир дополнительно формирует отчеты. У Администратора имеется полный доступ</source>
        <translation>Кассир чектермен, қаражатты енгізумен және алумен жұмыс істей алады. Аға кассир бұған қоса есептер қалыптастырады. Әкімшіге толық рұқсат берілген</translation>
    </message>
    <message>
        <source>Введите уникальный код, который используется для идентификации оператора</source>
        <translation>Операторды сәйкестендіру үшін қолданылатын бірегей кодты енгізіңіз</translation>
    </message>
    <message>
        <source>ФИО оператора</source>
        <translation>Оператордың аты-жөні</translation>
    </message>
    <message>
        <source>Кайратовна И.К.</source>
        <translation>Қайратқызы И.Қ.</translation>
    </message>
    <message>
        <source>Придумайте ПИН-код</source>
        <translation>ПИН-код ойлап табыңыз</translation>
    </message>
    <message>
        <source>Доступные кассы</source>
        <translation>Қолжетімді кассалар</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Қосу</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Сақтау</translation>
    </message>
</context>
<context>
    <name>TOperatorListModel</name>
    <message>
        <source>Код:%1·%2</source>
        <translation>Код:%1·%2</translation>
    </message>
</context>
<context>
    <name>TOperatorRole</name>
    <message>
        <source>Администратор</source>
        <translation>Әкімші</translation>
    </message>
    <message>
        <source>Старший кассир</source>
        <translation>Аға кассир</translation>
    </message>
    <message>
        <source>Кассир</source>
        <translation>Кассир</translation>
    </message>
</context>
<context>
    <name>TOperatorSettingsPage</name>
    <message>
        <source>Сохранено</source>
        <translation>Сақталды</translation>
    </message>
    <message>
        <source>Настройки успешно сохранены</source>
        <translation>Баптаулар сәтті сақталды</translation>
    </message>
</context>
<context>
    <name>TOperatorsArea</name>
    <message>
        <source>Ничего не найдено</source>
        <translation>Ештеңе табылмады</translation>
    </message>
    <message>
        <source>Роль оператора</source>
        <translation>Оператордың рөлі</translation>
    </message>
    <message>
        <source>Код оператора</source>
        <translation>Оператордың коды</translation>
    </message>
    <message>
        <source>Удалить оператора ККМ</source>
        <translation>БКМ операторын жою</translation>
    </message>
    <message>
        <source>Вы действительно хотите удалить данного оператора ККМ?</source>
        <translation>Бұл БКМ операторын шынымен жойғыңыз келе ме?</translation>
    </message>
    <message>
        <source>Поиск по имени или коду оператора</source>
        <translation>Оператордың аты немесе коды бойынша іздеу</translation>
    </message>
</context>
<context>
    <name>TOverviewPage</name>
    <message>
        <source>Наличные</source>
        <translation>Қолма-қол ақша</translation>
    </message>
    <message>
        <source>Картой</source>
        <translation>Картамен</translation>
    </message>
    <message>
        <source>Кредит</source>
        <translation>Несие</translation>
    </message>
    <message>
        <source>Тара</source>
        <translation>Ыдыс</translation>
    </message>
    <message>
        <source>Мобильный (QR)</source>
        <translation>Мобильді (QR)</translation>
    </message>
    <message>
        <source>Обзор</source>
        <translation>Шолу</translation>
    </message>
    <message>
        <source>Закрыть смену (Z-отчёт)</source>
        <translation>Ауысымды жабу (Z-есебі)</translation>
    </message>
    <message>
        <source>X-отчёт</source>
        <translation>X-есебі</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Жаңарту</translation>
    </message>
    <message>
        <source>Кассы</source>
        <translation>Кассалар</translation>
    </message>
    <message>
        <source>Выручка открытых смен: %1</source>
        <translation>Ашық ауысымдардың түсімі: %1</translation>
    </message>
    <message>
        <source>Касс нет</source>
        <translation>Кассалар жоқ</translation>
    </message>
    <message>
        <source>Все кассы в порядке: %1</source>
        <translation>Барлық кассалар ретте: %1</translation>
    </message>
    <message>
        <source>Требуют внимания: %1 из %2 касс</source>
        <translation>Назар аударуды қажет етеді: %2 кассаның %1</translation>
    </message>
    <message>
        <source>Журнал документов недоступен: цифры дня не посчитаны</source>
        <translation>Құжаттар журналы қолжетімсіз: күннің көрсеткіштері есептелмеді</translation>
    </message>
    <message>
        <source>Сегодня чеков продажи: %1 на %2 · возвратов: %3 на %4 · средний чек: %5</source>
        <translation>Бүгін сатылым чектері: %1, сомасы %2 · қайтару: %3, сомасы %4 · орташа чек: %5</translation>
    </message>
    <message>
        <source>Заводской номер %1</source>
        <translation>Зауыттық нөмірі %1</translation>
    </message>
    <message>
        <source>Смена: %1</source>
        <translation>Ауысым: %1</translation>
    </message>
    <message>
        <source>Наличные: %1   Выручка: %2</source>
        <translation>Қолма-қол ақша: %1   Түсім: %2</translation>
    </message>
</context>
<context>
    <name>TPrintersPage</name>
    <message>
        <source>Принтеры чеков</source>
        <translation>Чек принтерлері</translation>
    </message>
    <message>
        <source>Чековые принтеры 58 и 80 мм, подключенные по сети или USB, печатают без драйвера. Принтеры с драйвером выбираются в окне просмотра документа.</source>
        <translation>Желі немесе USB арқылы қосылған 58 және 80 мм чек принтерлері драйверсіз басып шығарады. Драйвері бар принтерлер құжатты қарау терезесінде таңдалады.</translation>
    </message>
    <message>
        <source>Добавить принтер</source>
        <translation>Принтер қосу</translation>
    </message>
    <message>
        <source>Принтеров чеков пока нет. Добавьте принтер, подключенный по сети или USB.</source>
        <translation>Чек принтерлері әзірге жоқ. Желі немесе USB арқылы қосылған принтерді қосыңыз.</translation>
    </message>
    <message>
        <source>Удалить принтер</source>
        <translation>Принтерді жою</translation>
    </message>
    <message>
        <source>Вы действительно хотите удалить принтер «%1»?</source>
        <translation>«%1» принтерін шынымен жойғыңыз келе ме?</translation>
    </message>
    <message>
        <source>58 мм</source>
        <translation>58 мм</translation>
    </message>
    <message>
        <source>80 мм</source>
        <translation>80 мм</translation>
    </message>
    <message>
        <source>отрезает чек</source>
        <translation>чекті кеседі</translation>
    </message>
    <message>
        <source>денежный ящик</source>
        <translation>ақша жәшігі</translation>
    </message>
    <message>
        <source>печать сразу после продажи</source>
        <translation>сатылымнан кейін бірден басып шығару</translation>
    </message>
</context>
<context>
    <name>TReceiptPrinter</name>
    <message>
        <source>Во время печати в принтере «%1» закончилась бумага: документ мог напечататься не полностью. Вставьте новый рулон и распечатайте документ ещё раз.</source>
        <translation>Басып шығару кезінде «%1» принтерінде қағаз таусылды: құжат толық басылмауы мүмкін. Жаңа рулон салып, құжатты қайта басып шығарыңыз.</translation>
    </message>
    <message>
        <source>Во время печати у принтера «%1» открылась крышка: документ мог напечататься не полностью. Закройте крышку и распечатайте документ ещё раз.</source>
        <translation>Басып шығару кезінде «%1» принтерінің қақпағы ашылды: құжат толық басылмауы мүмкін. Қақпақты жауып, құжатты қайта басып шығарыңыз.</translation>
    </message>
    <message>
        <source>В принтере «%1» закончилась бумага. Вставьте новый рулон и повторите печать.</source>
        <translation>«%1» принтерінде қағаз таусылды. Жаңа рулон салып, қайта басып шығарыңыз.</translation>
    </message>
    <message>
        <source>У принтера «%1» открыта крышка. Закройте её и повторите печать.</source>
        <translation>«%1» принтерінің қақпағы ашық. Оны жауып, қайта басып шығарыңыз.</translation>
    </message>
    <message>
        <source>Принтер «%1» сообщает о неисправности (нож, перегрев головки). Проверьте принтер и повторите печать.</source>
        <translation>«%1» принтері ақау туралы хабарлайды (пышақ, басының қызып кетуі). Принтерді тексеріп, қайта басып шығарыңыз.</translation>
    </message>
    <message>
        <source>Принтер «%1» не отвечает. Проверьте, что он включён и подключён, и повторите печать.</source>
        <translation>«%1» принтері жауап бермейді. Оның қосулы және жалғанған екенін тексеріп, қайта басып шығарыңыз.</translation>
    </message>
    <message>
        <source>По адресу «%2» отвечает не принтер чеков. Проверьте адрес принтера «%1».</source>
        <translation>«%2» мекенжайында чек принтері емес құрылғы жауап береді. «%1» принтерінің мекенжайын тексеріңіз.</translation>
    </message>
    <message>
        <source>Принтер «%1» не принимает подключение по адресу «%2». Проверьте, что он включён и что адрес и порт указаны верно.</source>
        <translation>«%1» принтері «%2» мекенжайы бойынша қосылуды қабылдамайды. Оның қосулы екенін және мекенжай мен порттың дұрыс көрсетілгенін тексеріңіз.</translation>
    </message>
    <message>
        <source>Адрес «%2» принтера «%1» не найден в сети. Проверьте адрес принтера.</source>
        <translation>«%1» принтерінің «%2» мекенжайы желіде табылмады. Принтердің мекенжайын тексеріңіз.</translation>
    </message>
    <message>
        <source>Принтер «%1» не подключён: устройства «%2» нет. Проверьте кабель и питание принтера.</source>
        <translation>«%1» принтері жалғанбаған: «%2» құрылғысы жоқ. Принтердің кабелі мен қуатын тексеріңіз.</translation>
    </message>
    <message>
        <source>Нет доступа к принтеру «%1» (%2). Пользователь должен входить в группу lp: попросите администратора добавить его в неё и войдите в систему заново.</source>
        <translation>«%1» принтеріне (%2) рұқсат жоқ. Пайдаланушы lp тобында болуы керек: әкімшіден оны осы топқа қосуды сұраңыз да, жүйеге қайта кіріңіз.</translation>
    </message>
    <message>
        <source>«%2» — не устройство принтера. Проверьте адрес принтера «%1».</source>
        <translation>«%2» — принтер құрылғысы емес. «%1» принтерінің мекенжайын тексеріңіз.</translation>
    </message>
    <message>
        <source>Принтер «%1» занят другой программой. Повторите печать позже.</source>
        <translation>«%1» принтерін басқа бағдарлама пайдаланып жатыр. Кейінірек қайта басып шығарыңыз.</translation>
    </message>
    <message>
        <source>Адрес принтера «%1» указан неверно. Укажите адрес в сети (адрес или адрес:порт) или устройство, например /dev/usb/lp0.</source>
        <translation>«%1» принтерінің мекенжайы қате көрсетілген. Желідегі мекенжайды (мекенжай немесе мекенжай:порт) немесе құрылғыны көрсетіңіз, мысалы /dev/usb/lp0.</translation>
    </message>
    <message>
        <source>Связь с принтером «%1» прервалась. Проверьте принтер и повторите печать.</source>
        <translation>«%1» принтерімен байланыс үзілді. Принтерді тексеріп, қайта басып шығарыңыз.</translation>
    </message>
    <message>
        <source>Принтер чеков</source>
        <translation>Чек принтері</translation>
    </message>
    <message>
        <source>Документ не удалось подготовить для принтера «%1».</source>
        <translation>Құжатты «%1» принтеріне дайындау мүмкін болмады.</translation>
    </message>
    <message>
        <source>Документ зарегистрирован и сохранен в журнале документов: распечатайте его оттуда, когда принтер будет готов.</source>
        <translation>Құжат тіркелді және құжаттар журналында сақталды: принтер дайын болғанда, оны сол жерден басып шығарыңыз.</translation>
    </message>
</context>
<context>
    <name>TReportsPage</name>
    <message>
        <source>Отчет по кассирам</source>
        <translation>Кассирлер бойынша есеп</translation>
    </message>
    <message>
        <source>Отчет по секциям</source>
        <translation>Секциялар бойынша есеп</translation>
    </message>
    <message>
        <source>X-отчет (промежуточный отчет)</source>
        <translation>X-есебі (аралық есеп)</translation>
    </message>
    <message>
        <source>Z-отчет (закрытие смены)</source>
        <translation>Z-есебі (ауысымды жабу)</translation>
    </message>
    <message>
        <source>Отчеты по кассе</source>
        <translation>Касса есептері</translation>
    </message>
    <message>
        <source>Касса</source>
        <translation>Касса</translation>
    </message>
    <message>
        <source>Тип отчета</source>
        <translation>Есеп түрі</translation>
    </message>
    <message>
        <source>Сформировать отчет</source>
        <translation>Есепті қалыптастыру</translation>
    </message>
    <message>
        <source>Закрыть смену</source>
        <translation>Ауысымды жабу</translation>
    </message>
    <message>
        <source>Вы действительно хотите закрыть смену?</source>
        <translation>Ауысымды шынымен жапқыңыз келе ме?</translation>
    </message>
</context>
<context>
    <name>TScanField</name>
    <message>
        <source>Штрихкод или название товара</source>
        <translation>Штрихкод немесе тауар атауы</translation>
    </message>
    <message>
        <source>Отсканируйте штрихкод или введите название и нажмите Enter.
↑ ↓ — выбрать позицию чека, + и − — изменить ее количество, Delete — удалить ее.</source>
        <translation>Штрихкодты сканерлеңіз немесе атауын енгізіп, Enter басыңыз.
↑ ↓ — чек позициясын таңдау, + және − — оның санын өзгерту, Delete — оны жою.</translation>
    </message>
</context>
<context>
    <name>TShiftHealth</name>
    <message>
        <source>Закрыта</source>
        <translation>Жабық</translation>
    </message>
    <message>
        <source>Открыта с %1, %2 ч %3 мин</source>
        <translation>%1 бастап ашық, %2 сағ %3 мин</translation>
    </message>
    <message>
        <source>На связи с ОФД</source>
        <translation>ФДО-мен байланыста</translation>
    </message>
    <message>
        <source>Без связи с ОФД с %1, %2 ч</source>
        <translation>%1 бастап ФДО-мен байланыссыз, %2 сағ</translation>
    </message>
    <message>
        <source>Смена открыта больше 24 ч: чеки не принимаются. Закройте смену (Z-отчёт)</source>
        <translation>Ауысым 24 сағаттан артық ашық: чектер қабылданбайды. Ауысымды жабыңыз (Z-есебі)</translation>
    </message>
    <message>
        <source>Смена открыта %1 ч %2 мин: закройте смену до %3</source>
        <translation>Ауысым %1 сағ %2 мин ашық: ауысымды %3 дейін жабыңыз</translation>
    </message>
    <message>
        <source>Без связи с ОФД больше 72 ч: операции запрещены. Подключите кассу к сети</source>
        <translation>ФДО-мен байланыссыз 72 сағаттан артық: операцияларға тыйым салынған. Кассаны желіге қосыңыз</translation>
    </message>
    <message>
        <source>Без связи с ОФД %1 ч: подключите кассу к сети до %2</source>
        <translation>ФДО-мен байланыссыз %1 сағ: кассаны желіге %2 дейін қосыңыз</translation>
    </message>
    <message>
        <source>Часы компьютера расходятся с часами сервера на %1 мин: часы работы смен могут быть указаны неверно. Проверьте время на компьютере</source>
        <translation>Компьютер сағаты сервер сағатынан %1 мин өзгеше: ауысымдардың жұмыс сағаттары қате көрсетілуі мүмкін. Компьютердегі уақытты тексеріңіз</translation>
    </message>
</context>
<context>
    <name>TShopDatabaseSection</name>
    <message>
        <source>Общая база магазина</source>
        <translation>Дүкеннің ортақ базасы</translation>
    </message>
    <message>
        <source>Адрес PostgreSQL; пусто — только база этого компьютера</source>
        <translation>PostgreSQL мекенжайы; бос болса — тек осы компьютердің базасы</translation>
    </message>
    <message>
        <source>Проверить</source>
        <translation>Тексеру</translation>
    </message>
    <message>
        <source>Подключение к базе магазина…</source>
        <translation>Дүкен базасына қосылуда…</translation>
    </message>
    <message>
        <source>Используется только база этого компьютера</source>
        <translation>Тек осы компьютердің базасы қолданылады</translation>
    </message>
    <message>
        <source>Адрес должен начинаться с postgresql://</source>
        <translation>Мекенжай postgresql:// деп басталуы керек</translation>
    </message>
    <message>
        <source>Адрес не читается: %1</source>
        <translation>Мекенжай оқылмайды: %1</translation>
    </message>
    <message>
        <source>Проверка…</source>
        <translation>Тексерілуде…</translation>
    </message>
    <message>
        <source>Подключено: %1 товаров, %2 документов</source>
        <translation>Қосылды: %1 тауар, %2 құжат</translation>
    </message>
    <message>
        <source>База магазина записана более новой версией программы (схема %1); касса работает на своей копии</source>
        <translation>Дүкен базасын бағдарламаның жаңа нұсқасы жазған (схема %1); касса өз көшірмесімен жұмыс істейді</translation>
    </message>
    <message>
        <source>Сервер отказал: %1</source>
        <translation>Сервер бас тартты: %1</translation>
    </message>
    <message>
        <source>База магазина недоступна: %1</source>
        <translation>Дүкен базасы қолжетімсіз: %1</translation>
    </message>
    <message>
        <source>База магазина недоступна, документов ждут отправки: %1</source>
        <translation>Дүкен базасы қолжетімсіз, жіберуді күтетін құжаттар: %1</translation>
    </message>
    <message>
        <source>Подключено; документов ждут отправки: %1</source>
        <translation>Қосылды; жіберуді күтетін құжаттар: %1</translation>
    </message>
    <message>
        <source>Подключено; все документы отправлены в базу магазина</source>
        <translation>Қосылды; барлық құжаттар дүкен базасына жіберілді</translation>
    </message>
</context>
<context>
    <name>TTicketPage</name>
    <message>
        <source>Без НДС</source>
        <translation>ҚҚС-сыз</translation>
    </message>
    <message>
        <source>НДС на позицию %1%</source>
        <translation>Позициядағы ҚҚС %1%</translation>
    </message>
    <message>
        <source>Пробить чек</source>
        <translation>Чек шығару</translation>
    </message>
    <message>
        <source>ИИН/БИН покупателя</source>
        <translation>Сатып алушының ЖСН/БСН</translation>
    </message>
    <message>
        <source>Сформировать чек</source>
        <translation>Чекті қалыптастыру</translation>
    </message>
    <message>
        <source>Касса</source>
        <translation>Касса</translation>
    </message>
    <message>
        <source>Покупка</source>
        <translation>Сатып алу</translation>
    </message>
    <message>
        <source>Возврат покупки</source>
        <translation>Сатып алуды қайтару</translation>
    </message>
    <message>
        <source>Продажа</source>
        <translation>Сатылым</translation>
    </message>
    <message>
        <source>Возврат продажи</source>
        <translation>Сатуды қайтару</translation>
    </message>
    <message>
        <source>Выберите тип операции</source>
        <translation>Операция түрін таңдаңыз</translation>
    </message>
    <message>
        <source>Тип операции</source>
        <translation>Операция түрі</translation>
    </message>
    <message>
        <source>Скидка в тенге</source>
        <translation>Теңгемен жеңілдік</translation>
    </message>
    <message>
        <source>Наценка в тенге</source>
        <translation>Теңгемен үстеме</translation>
    </message>
    <message>
        <source>Скидка/Наценка на чек</source>
        <translation>Чекке жеңілдік/үстеме</translation>
    </message>
    <message>
        <source>Скидка</source>
        <translation>Жеңілдік</translation>
    </message>
    <message>
        <source>НДС на чек</source>
        <translation>Чектегі ҚҚС</translation>
    </message>
    <message>
        <source>Очистить чек</source>
        <translation>Чекті тазалау</translation>
    </message>
    <message>
        <source>Позиции в чеке</source>
        <translation>Чектегі позициялар</translation>
    </message>
    <message>
        <source>Добавить позицию</source>
        <translation>Позиция қосу</translation>
    </message>
    <message>
        <source>Способ оплаты</source>
        <translation>Төлем тәсілі</translation>
    </message>
    <message>
        <source>Наличными</source>
        <translation>Қолма-қол ақшамен</translation>
    </message>
    <message>
        <source>Картой</source>
        <translation>Картамен</translation>
    </message>
    <message>
        <source>Мобильный (QR)</source>
        <translation>Мобильді (QR)</translation>
    </message>
    <message>
        <source>Итого</source>
        <translation>Барлығы</translation>
    </message>
    <message>
        <source>Наценка</source>
        <translation>Үстеме</translation>
    </message>
    <message>
        <source>Итого к оплате</source>
        <translation>Төлеуге барлығы</translation>
    </message>
    <message>
        <source>Сдача</source>
        <translation>Қайтарым</translation>
    </message>
    <message>
        <source>Удалить позицию</source>
        <translation>Позицияны жою</translation>
    </message>
    <message>
        <source>Вы действительно хотите удалить данную позицию из чека?</source>
        <translation>Бұл позицияны чектен шынымен жойғыңыз келе ме?</translation>
    </message>
    <message>
        <source>Очистка чека</source>
        <translation>Чекті тазалау</translation>
    </message>
    <message>
        <source>Вы действительно хотите очистить чек?</source>
        <translation>Чекті шынымен тазалағыңыз келе ме?</translation>
    </message>
    <message>
        <source>Чек</source>
        <translation>Чек</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Қате</translation>
    </message>
    <message>
        <source>Чек зарегистрирован, но его изображение не удалось построить. Не отправляйте этот чек повторно.</source>
        <translation>Чек тіркелді, бірақ оның суретін құру мүмкін болмады. Бұл чекті қайта жібермеңіз.</translation>
    </message>
    <message>
        <source>Ввести позицию вручную (F2)</source>
        <translation>Позицияны қолмен енгізу (F2)</translation>
    </message>
    <message>
        <source>Зарегистрировать чек (F9)</source>
        <translation>Чекті тіркеу (F9)</translation>
    </message>
    <message>
        <source>Товар со штрихкодом «%1» уже есть в каталоге.</source>
        <translation>«%1» штрихкоды бар тауар каталогта бұрыннан бар.</translation>
    </message>
    <message>
        <source>Каталог товаров не записал товар: %1</source>
        <translation>Тауарлар каталогы тауарды жазбады: %1</translation>
    </message>
    <message>
        <source>Каталог товаров не принимает такой товар: проверьте наименование, цену и единицу измерения.</source>
        <translation>Тауарлар каталогы мұндай тауарды қабылдамайды: атауын, бағасын және өлшем бірлігін тексеріңіз.</translation>
    </message>
    <message>
        <source>Товар не сохранен в каталоге</source>
        <translation>Тауар каталогта сақталмады</translation>
    </message>
    <message>
        <source>Отправить чек повторно?</source>
        <translation>Чекті қайта жібергіңіз келе ме?</translation>
    </message>
    <message>
        <source>Ответ на прошлую отправку этого чека не получен. Отправляйте его снова, только если в X-отчете этого чека нет.</source>
        <translation>Осы чекті алдыңғы жіберуге жауап алынбады. Оны X-есебінде бұл чек жоқ болса ғана қайта жіберіңіз.</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Болдырмау</translation>
    </message>
    <message>
        <source>Отправить повторно</source>
        <translation>Қайта жіберу</translation>
    </message>
    <message>
        <source>Неверный ИИН/БИН: контрольная цифра не совпадает. Проверьте номер.</source>
        <translation>ЖСН/БСН қате: бақылау цифры сәйкес келмейді. Нөмірді тексеріңіз.</translation>
    </message>
    <message>
        <source>ИИН/БИН состоит из 12 цифр.</source>
        <translation>ЖСН/БСН 12 цифрдан тұрады.</translation>
    </message>
    <message>
        <source>«%1»: ставка НДС в каталоге (%2%) на дату чека не действует, в чек поставлена ставка %3%.</source>
        <translation>«%1»: каталогтағы ҚҚС мөлшерлемесі (%2%) чек күні қолданылмайды, чекке %3% мөлшерлемесі қойылды.</translation>
    </message>
    <message>
        <source>Открыть ящик</source>
        <translation>Жәшікті ашу</translation>
    </message>
    <message>
        <source>Открыть денежный ящик без чека. Каждое открытие записывается с именем кассира</source>
        <translation>Ақша жәшігін чексіз ашу. Әр ашылу кассирдің атымен жазылады</translation>
    </message>
</context>
<context>
    <name>TTicketPositionEntry</name>
    <message>
        <source>Удалить</source>
        <translation>Жою</translation>
    </message>
    <message>
        <source>Удалить позицию</source>
        <translation>Позицияны жою</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Өзгерту</translation>
    </message>
    <message>
        <source>Изменить позицию</source>
        <translation>Позицияны өзгерту</translation>
    </message>
    <message>
        <source>Скидка</source>
        <translation>Жеңілдік</translation>
    </message>
    <message>
        <source>Наценка</source>
        <translation>Үстеме</translation>
    </message>
    <message>
        <source>Удалить позицию (Delete)</source>
        <translation>Позицияны жою (Delete)</translation>
    </message>
</context>
<context>
    <name>TVatChoice</name>
    <message>
        <source>Без НДС</source>
        <translation>ҚҚС-сыз</translation>
    </message>
    <message>
        <source>НДС %1%</source>
        <translation>ҚҚС %1%</translation>
    </message>
</context>
<context>
    <name>TfmAddCashBox</name>
    <message>
        <source>Добавить существующую кассу</source>
        <translation>Бар кассаны қосу</translation>
    </message>
    <message>
        <source>Укажите токен, необходимый для аутентификации кассы в системе. Получите его у вашего оператора фискальных данных</source>
        <translation>Кассаның жүйеде аутентификациядан өтуіне қажетті токенді енгізіңіз. Оны фискалдық деректер операторыңыздан алыңыз</translation>
    </message>
    <message>
        <source>Cервер ОФД</source>
        <translation>ФДО сервері</translation>
    </message>
    <message>
        <source>Выберите оператора фискальных данных (ОФД), с которым будет работать касса</source>
        <translation>Касса жұмыс істейтін фискалдық деректер операторын (ФДО) таңдаңыз</translation>
    </message>
    <message>
        <source>Системный идентификатор (ID)</source>
        <translation>Жүйелік сәйкестендіргіш (ID)</translation>
    </message>
    <message>
        <source>Введите уникальный системный идентификатор кассы. Этот идентификатор используется для связи с ОФД </source>
        <translation>Кассаның бірегей жүйелік сәйкестендіргішін енгізіңіз. Бұл сәйкестендіргіш ФДО-мен байланыс үшін қолданылады </translation>
    </message>
    <message>
        <source>Токен</source>
        <translation>Токен</translation>
    </message>
    <message>
        <source>Добавить кассу</source>
        <translation>Кассаны қосу</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Қате</translation>
    </message>
    <message>
        <source>Произошла ошибка при подготовке данных ККМ: %s</source>
        <translation>БКМ деректерін дайындау кезінде қате орын алды: %s</translation>
    </message>
</context>
<context>
    <name>TfmAddTicketPosition</name>
    <message>
        <source>Добавить позицию</source>
        <translation>Позиция қосу</translation>
    </message>
    <message>
        <source>Введите наименование товара</source>
        <translation>Тауардың атауын енгізіңіз</translation>
    </message>
    <message>
        <source>Наименование позиции</source>
        <translation>Позицияның атауы</translation>
    </message>
    <message>
        <source>Секция %1</source>
        <translation>%1-секция</translation>
    </message>
    <message>
        <source>Выберите секцию</source>
        <translation>Секцияны таңдаңыз</translation>
    </message>
    <message>
        <source>Секция</source>
        <translation>Секция</translation>
    </message>
    <message>
        <source>Баркод</source>
        <translation>Штрихкод</translation>
    </message>
    <message>
        <source>Баракод</source>
        <translation>Штрихкод</translation>
    </message>
    <message>
        <source>Введите или отсканируйте баркод товара для его идентификации в системе</source>
        <translation>Тауарды жүйеде сәйкестендіру үшін оның штрихкодын енгізіңіз немесе сканерлеңіз</translation>
    </message>
    <message>
        <source>Код маркировки товара</source>
        <translation>Тауардың таңбалау коды</translation>
    </message>
    <message>
        <source>Маркировка</source>
        <translation>Таңбалау</translation>
    </message>
    <message>
        <source>Укажите код маркировки товара, если это требуется для учета маркированной продукции</source>
        <translation>Таңбаланған өнімді есепке алу үшін қажет болса, тауардың таңбалау кодын көрсетіңіз</translation>
    </message>
    <message>
        <source>Акцизная марка</source>
        <translation>Акциздік марка</translation>
    </message>
    <message>
        <source>Введите номер акцизной марки, если товар подлежит акцизному налогообложению</source>
        <translation>Тауарға акциз салығы салынатын болса, акциздік марканың нөмірін енгізіңіз</translation>
    </message>
    <message>
        <source>ID продукта</source>
        <translation>Өнім ID</translation>
    </message>
    <message>
        <source>Укажите уникальный идентификатор товара в системе</source>
        <translation>Тауардың жүйедегі бірегей сәйкестендіргішін көрсетіңіз</translation>
    </message>
    <message>
        <source>Цена за единицу</source>
        <translation>Бірлік бағасы</translation>
    </message>
    <message>
        <source>Уменьшить количество</source>
        <translation>Санын азайту</translation>
    </message>
    <message>
        <source>Увеличить количество</source>
        <translation>Санын көбейту</translation>
    </message>
    <message>
        <source>Количество</source>
        <translation>Саны</translation>
    </message>
    <message>
        <source>Единица измерения</source>
        <translation>Өлшем бірлігі</translation>
    </message>
    <message>
        <source>Скидка/наценка</source>
        <translation>Жеңілдік/үстеме</translation>
    </message>
    <message>
        <source>Скидка в тенге</source>
        <translation>Теңгемен жеңілдік</translation>
    </message>
    <message>
        <source>Наценка в тенге</source>
        <translation>Теңгемен үстеме</translation>
    </message>
    <message>
        <source>Скидка</source>
        <translation>Жеңілдік</translation>
    </message>
    <message>
        <source>НДС на позицию</source>
        <translation>Позициядағы ҚҚС</translation>
    </message>
    <message>
        <source>Итого</source>
        <translation>Барлығы</translation>
    </message>
    <message>
        <source>Наценка</source>
        <translation>Үстеме</translation>
    </message>
    <message>
        <source>Изменить позицию</source>
        <translation>Позицияны өзгерту</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Сақтау</translation>
    </message>
    <message>
        <source>Сохранить в товары</source>
        <translation>Тауарларға сақтау</translation>
    </message>
</context>
<context>
    <name>TfmAddUser</name>
    <message>
        <source>Добавить оператора ККМ</source>
        <translation>БКМ операторын қосу</translation>
    </message>
</context>
<context>
    <name>TfmDocumentImage</name>
    <message>
        <source>Выберите принтер чеков</source>
        <translation>Чек принтерін таңдаңыз</translation>
    </message>
    <message>
        <source>Распечатать</source>
        <translation>Басып шығару</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Қате</translation>
    </message>
    <message>
        <source>Принтер «%1» больше не установлен. Выберите другой принтер.</source>
        <translation>«%1» принтері енді жүйеде жоқ. Басқа принтерді таңдаңыз.</translation>
    </message>
    <message>
        <source>Не удалось отправить документ на принтер «%1».</source>
        <translation>Құжатты «%1» принтеріне жіберу мүмкін болмады.</translation>
    </message>
    <message>
        <source>Не удалось сформировать документ для просмотра и печати.</source>
        <translation>Қарап шығуға және басып шығаруға арналған құжатты қалыптастыру мүмкін болмады.</translation>
    </message>
    <message>
        <source>Сохранить PDF</source>
        <translation>PDF сақтау</translation>
    </message>
    <message>
        <source>Документ</source>
        <translation>Құжат</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Не удалось сохранить PDF в «%1».</source>
        <translation>«%1» файлына PDF сақтау мүмкін болмады.</translation>
    </message>
    <message>
        <source>Чек</source>
        <translation>Чек</translation>
    </message>
    <message>
        <source>X-отчет</source>
        <translation>X-есебі</translation>
    </message>
    <message>
        <source>Z-отчет</source>
        <translation>Z-есебі</translation>
    </message>
    <message>
        <source>Отчет по секциям</source>
        <translation>Секциялар бойынша есеп</translation>
    </message>
    <message>
        <source>Отчет по кассирам</source>
        <translation>Кассирлер бойынша есеп</translation>
    </message>
    <message>
        <source>Внесение</source>
        <translation>Енгізу</translation>
    </message>
    <message>
        <source>Изъятие</source>
        <translation>Алу</translation>
    </message>
    <message>
        <source>%1 № %2, смена %3</source>
        <translation>%1 № %2, ауысым %3</translation>
    </message>
    <message>
        <source>58 мм</source>
        <translation>58 мм</translation>
    </message>
    <message>
        <source>80 мм</source>
        <translation>80 мм</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>Ширина бумаги</source>
        <translation>Қағаз ені</translation>
    </message>
</context>
<context>
    <name>TfmGetVendorID</name>
    <message>
        <source>Данные кассы</source>
        <translation>Касса деректері</translation>
    </message>
    <message>
        <source>Создать новую кассу</source>
        <translation>Жаңа касса құру</translation>
    </message>
    <message>
        <source>Для работы кассы необходимо зарегистрировать её в ОФД</source>
        <translation>Кассаның жұмыс істеуі үшін оны ФДО-да тіркеу қажет</translation>
    </message>
    <message>
        <source>Подробнее</source>
        <translation>Толығырақ</translation>
    </message>
    <message>
        <source>Оператор ОФД</source>
        <translation>ФДО</translation>
    </message>
    <message>
        <source>ЗНМ</source>
        <translation>МЗН</translation>
    </message>
    <message>
        <source>Год выпуска</source>
        <translation>Шығарылған жылы</translation>
    </message>
    <message>
        <source>Получить другой ЗНМ</source>
        <translation>Басқа МЗН алу</translation>
    </message>
</context>
<context>
    <name>TfmGoodsEditor</name>
    <message>
        <source>Новый товар</source>
        <translation>Жаңа тауар</translation>
    </message>
    <message>
        <source>Введите наименование товара</source>
        <translation>Тауардың атауын енгізіңіз</translation>
    </message>
    <message>
        <source>Наименование</source>
        <translation>Атауы</translation>
    </message>
    <message>
        <source>Штрихкод</source>
        <translation>Штрихкод</translation>
    </message>
    <message>
        <source>Цена, ₸</source>
        <translation>Бағасы, ₸</translation>
    </message>
    <message>
        <source>Секция %1</source>
        <translation>%1-секция</translation>
    </message>
    <message>
        <source>Секция</source>
        <translation>Секция</translation>
    </message>
    <message>
        <source>Единица измерения</source>
        <translation>Өлшем бірлігі</translation>
    </message>
    <message>
        <source>НДС</source>
        <translation>ҚҚС</translation>
    </message>
    <message>
        <source>ID продукта</source>
        <translation>Өнім ID</translation>
    </message>
    <message>
        <source>Идентификатор товара в национальном каталоге товаров. Он передается в чеке вместе с позицией</source>
        <translation>Тауардың ұлттық тауарлар каталогындағы сәйкестендіргіші. Ол чекте позициямен бірге беріледі</translation>
    </message>
    <message>
        <source>Маркированный товар: на кассе нужен код маркировки</source>
        <translation>Таңбаланған тауар: кассада таңбалау коды қажет</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Сақтау</translation>
    </message>
    <message>
        <source>Удалить товар</source>
        <translation>Тауарды жою</translation>
    </message>
    <message>
        <source>Изменить товар</source>
        <translation>Тауарды өзгерту</translation>
    </message>
    <message>
        <source>Вы действительно хотите удалить товар «%1»?</source>
        <translation>«%1» тауарын шынымен жойғыңыз келе ме?</translation>
    </message>
    <message>
        <source>Товар не удален</source>
        <translation>Тауар жойылмады</translation>
    </message>
    <message>
        <source>Каталог товаров не записал изменение: %1</source>
        <translation>Тауарлар каталогы өзгерісті жазбады: %1</translation>
    </message>
    <message>
        <source>Товар со штрихкодом «%1» уже есть в каталоге.</source>
        <translation>«%1» штрихкоды бар тауар каталогта бұрыннан бар.</translation>
    </message>
    <message>
        <source>Этого товара уже нет в каталоге.</source>
        <translation>Бұл тауар каталогта енді жоқ.</translation>
    </message>
    <message>
        <source>Товар не сохранен</source>
        <translation>Тауар сақталмады</translation>
    </message>
</context>
<context>
    <name>TfmMain</name>
    <message>
        <source>О приложении</source>
        <translation>Бағдарлама туралы</translation>
    </message>
    <message>
        <source>Версия конфигуратора</source>
        <translation>Конфигуратор нұсқасы</translation>
    </message>
    <message>
        <source>Нет данных</source>
        <translation>Деректер жоқ</translation>
    </message>
    <message>
        <source>Версия кассового ядра</source>
        <translation>Касса ядросының нұсқасы</translation>
    </message>
    <message>
        <source>Отсутствует подключение</source>
        <translation>Қосылым жоқ</translation>
    </message>
    <message>
        <source>ТОО «Жаңа Кесте»</source>
        <extracomment>The maker&apos;s name with its legal form, which each language writes in its own way.</extracomment>
        <translation>«Жаңа Кесте» ЖШС</translation>
    </message>
    <message>
        <source>Производитель</source>
        <translation>Өндіруші</translation>
    </message>
    <message>
        <source>БИН</source>
        <translation>БСН</translation>
    </message>
    <message>
        <source>Язык интерфейса</source>
        <translation>Интерфейс тілі</translation>
    </message>
    <message>
        <source>Қазақша</source>
        <extracomment>The language&apos;s own name: the same in every language.</extracomment>
        <translation>Қазақша</translation>
    </message>
    <message>
        <source>Русский</source>
        <extracomment>The language&apos;s own name: the same in every language.</extracomment>
        <translation>Русский</translation>
    </message>
    <message>
        <source>Подключение</source>
        <translation>Қосылу</translation>
    </message>
    <message>
        <source>Параметры подключения</source>
        <translation>Қосылу параметрлері</translation>
    </message>
    <message>
        <source>Укажите IP - адрес и шлюз сервера, к которому будет подключена система</source>
        <translation>Жүйе қосылатын сервердің IP мекенжайы мен шлюзін көрсетіңіз</translation>
    </message>
    <message>
        <source>Протокол</source>
        <translation>Хаттама</translation>
    </message>
    <message>
        <source>Адрес сервера</source>
        <translation>Сервер мекенжайы</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>ПИН-код</source>
        <translation>ПИН-код</translation>
    </message>
    <message>
        <source>Введите ПИН-код для подтверждения выполнения текущей операции. По умолчанию 1234.</source>
        <translation>Ағымдағы операцияның орындалуын растау үшін ПИН-кодты енгізіңіз. Әдепкі ПИН-код: 1234.</translation>
    </message>
    <message>
        <source>Подключиться</source>
        <translation>Қосылу</translation>
    </message>
    <message>
        <source>Соединение установлено</source>
        <translation>Байланыс орнатылды</translation>
    </message>
    <message>
        <source>Соединение с сервером успешно установлено</source>
        <translation>Сервермен байланыс сәтті орнатылды</translation>
    </message>
    <message>
        <source>Tellary - Конфигуратор</source>
        <translation>Tellary - Конфигуратор</translation>
    </message>
    <message>
        <source>Кассы</source>
        <translation>Кассалар</translation>
    </message>
    <message>
        <source>Операторы ККМ</source>
        <translation>БКМ операторлары</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Баптаулар</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Қосу</translation>
    </message>
    <message>
        <source>Создать новую кассу</source>
        <translation>Жаңа касса құру</translation>
    </message>
    <message>
        <source>Добавить существующую кассу</source>
        <translation>Бар кассаны қосу</translation>
    </message>
    <message>
        <source>Здесь вы увидите список касс.</source>
        <translation>Мұнда кассалар тізімі көрсетіледі.</translation>
    </message>
    <message>
        <source>Чтобы добавить кассу, нажмите</source>
        <translation>Кассаны қосу үшін</translation>
    </message>
    <message>
        <source>на кнопку «Добавить»</source>
        <translation>«Қосу» түймесін басыңыз</translation>
    </message>
    <message>
        <source>Здесь вы увидите список операторов ККМ.</source>
        <translation>Мұнда БКМ операторларының тізімі көрсетіледі.</translation>
    </message>
    <message>
        <source>Чтобы добавить оператора ККМ, нажмите</source>
        <translation>БКМ операторын қосу үшін</translation>
    </message>
    <message>
        <source>Документ регистрируется</source>
        <translation>Құжат тіркелуде</translation>
    </message>
    <message>
        <source>Сервер еще не ответил на отправленный документ. Окно закроется, как только ответ придет. Закройте окно еще раз, чтобы выйти сейчас: документ будет проверен при следующем входе.</source>
        <translation>Сервер жіберілген құжатқа әлі жауап берген жоқ. Жауап келген бойда терезе жабылады. Қазір шығу үшін терезені тағы бір рет жабыңыз: құжат келесі кіргенде тексеріледі.</translation>
    </message>
</context>
<context>
    <name>TfmReceiptPrinterEditor</name>
    <message>
        <source>Новый принтер чеков</source>
        <translation>Жаңа чек принтері</translation>
    </message>
    <message>
        <source>Например, Касса 1</source>
        <translation>Мысалы, Касса 1</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Атауы</translation>
    </message>
    <message>
        <source>192.168.1.50, 192.168.1.50:9100 или /dev/usb/lp0</source>
        <translation>192.168.1.50, 192.168.1.50:9100 немесе /dev/usb/lp0</translation>
    </message>
    <message>
        <source>Адрес в сети или устройство USB</source>
        <translation>Желідегі мекенжайы немесе USB құрылғысы</translation>
    </message>
    <message>
        <source>58 мм</source>
        <translation>58 мм</translation>
    </message>
    <message>
        <source>80 мм</source>
        <translation>80 мм</translation>
    </message>
    <message>
        <source>Ширина бумаги</source>
        <translation>Қағаз ені</translation>
    </message>
    <message>
        <source>Отрезать чек</source>
        <translation>Чекті кесу</translation>
    </message>
    <message>
        <source>Открывать денежный ящик при оплате наличными</source>
        <translation>Қолма-қол ақшамен төлегенде ақша жәшігін ашу</translation>
    </message>
    <message>
        <source>Печатать чек сразу после продажи</source>
        <translation>Сатылымнан кейін чекті бірден басып шығару</translation>
    </message>
    <message>
        <source>Чеки, внесения и изъятия печатаются без окна просмотра. Так печатает только один принтер.</source>
        <translation>Чектер, енгізулер мен алулар қарау терезесінсіз басып шығарылады. Бұлай тек бір принтер басып шығарады.</translation>
    </message>
    <message>
        <source>Пробная печать</source>
        <translation>Сынақ басып шығару</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Сақтау</translation>
    </message>
    <message>
        <source>Удалить принтер</source>
        <translation>Принтерді жою</translation>
    </message>
    <message>
        <source>Принтер чеков</source>
        <translation>Чек принтері</translation>
    </message>
    <message>
        <source>Укажите название принтера.</source>
        <translation>Принтердің атауын көрсетіңіз.</translation>
    </message>
    <message>
        <source>Принтер «%1» уже есть.</source>
        <translation>«%1» принтері бұрыннан бар.</translation>
    </message>
    <message>
        <source>Укажите адрес принтера в сети или его устройство USB.</source>
        <translation>Принтердің желідегі мекенжайын немесе USB құрылғысын көрсетіңіз.</translation>
    </message>
    <message>
        <source>Адрес «%1» не подходит: укажите адрес или адрес:порт принтера в сети или устройство, например /dev/usb/lp0.</source>
        <translation>«%1» мекенжайы жарамайды: принтердің желідегі мекенжайын немесе мекенжай:портын, не құрылғысын көрсетіңіз, мысалы /dev/usb/lp0.</translation>
    </message>
    <message>
        <source>Пробная страница напечатана на принтере «%1».</source>
        <translation>Сынақ беті «%1» принтерінде басып шығарылды.</translation>
    </message>
    <message>
        <source>Вы действительно хотите удалить принтер «%1»?</source>
        <translation>«%1» принтерін шынымен жойғыңыз келе ме?</translation>
    </message>
</context>
<context>
    <name>TfmSelectOFD</name>
    <message>
        <source>Создать новую кассу</source>
        <translation>Жаңа касса құру</translation>
    </message>
    <message>
        <source>Cервер ОФД</source>
        <translation>ФДО сервері</translation>
    </message>
    <message>
        <source>Выберите оператора фискальных данных (ОФД), с которым будет работать касса</source>
        <translation>Касса жұмыс істейтін фискалдық деректер операторын (ФДО) таңдаңыз</translation>
    </message>
    <message>
        <source>Получить ЗНМ</source>
        <translation>МЗН алу</translation>
    </message>
</context>
<context>
    <name>tellary::TCashBoxPicker</name>
    <message>
        <source>Выберите кассу</source>
        <translation>Кассаны таңдаңыз</translation>
    </message>
</context>
<context>
    <name>tellary::TOfdList</name>
    <message>
        <source>Выбрать ОФД</source>
        <translation>ФДО таңдау</translation>
    </message>
</context>
</TS>
