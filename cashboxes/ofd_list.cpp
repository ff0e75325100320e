/*
 * Combo box that shows OFDs by name and keeps each uid under UidRole, plus the function that fills
 * it from the core's GetOFDList reply. The reading callback turns response_data into name/uid
 * pairs and throws a json::ReadError naming the element for anything that is not an array of
 * objects. The writing callback replaces the items with signals blocked, leaves nothing chosen,
 * and then emits a single currentIndexChanged(-1) so that listeners such as TfmSelectOFD update
 * once.
 */
#include "cashboxes/ofd_list.h"

#include <QEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <utility>
#include <vector>

#include "cashboxes/cash_box_widgets.h"
#include "core/json.h"
#include "ui/command_call.h"

namespace tellary {

TOfdList::TOfdList(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("cbOfdList"));
    setMaxVisibleItems(15);
    // Index -1 makes the combo show the placeholder instead of preselecting the first item.
    setCurrentIndex(-1);
    retranslate();
}

QString TOfdList::SelectedUid() const {
    // At index -1 the result is an empty QString; otherwise it is the uid that RefreshOFDList
    // stored as the item's data.
    return currentIndex() >= 0 ? currentData(UidRole).toString() : QString();
}

void TOfdList::changeEvent(QEvent* event) {
    // The placeholder is read again on a language change so it follows the installed translator;
    // the base class still sees the event.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QComboBox::changeEvent(event);
}

void TOfdList::retranslate() { setPlaceholderText(tr("Выбрать ОФД")); }

void RefreshOFDList(TCommandCaller& caller, TOfdList* list) {
    using Entries = std::vector<std::pair<QString, QString>>;
    TCallOptions options;
    options.Read(
        [](const TCommandReply& reply) {
            // Only name and uid are read: the rest of an OFD entry is the core's business, and a
            // member this program does not use must not make the list unreadable.
            Entries entries;
            // A null response_data gives an empty list, which the writing callback still applies,
            // so the combo ends up cleared.
            if (reply.data.is_null()) return entries;
            if (!reply.data.is_array())
                throw json::ReadError("response_data", "expected an array of OFDs");
            std::size_t index = 0;
            for (const json::Json& element : reply.data) {
                // The position builds the path of each element, so an error names the failing
                // element, for example the third one.
                const std::string path = json::JoinIndex("response_data", index++);
                if (!element.is_object()) throw json::ReadError(path, "expected an object");
                std::string name;
                std::string uid;
                json::Get(element, "name", name, path);
                json::Get(element, "uid", uid, path);
                entries.emplace_back(QString::fromStdString(name), QString::fromStdString(uid));
            }
            return entries;
        },
        [list](Entries& entries) {
            {
                // clear, addItem and setCurrentIndex would each emit currentIndexChanged. The
                // blocker holds them back until the inner scope ends, just before the single emit
                // below.
                const QSignalBlocker quiet(list);
                list->clear();
                for (const auto& [name, uid] : entries) list->addItem(name, uid);
                list->setCurrentIndex(-1);
            }
            emit list->currentIndexChanged(-1);
        });
    caller.Start(list, caller.Request("GetOFDList"), std::move(options));
}

}  // namespace tellary
