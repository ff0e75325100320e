#include "operators/operator_roles.h"

#include <QCoreApplication>
#include <array>

namespace tellary {
namespace {

constexpr std::array<const char*, 4> kRoleNames = {
    "",
    QT_TRANSLATE_NOOP("TOperatorRole", "Администратор"),
    QT_TRANSLATE_NOOP("TOperatorRole", "Старший кассир"),
    QT_TRANSLATE_NOOP("TOperatorRole", "Кассир"),
};

}  // namespace

QString OperatorRoleName(int role) {
    if (role <= 0 || role >= static_cast<int>(kRoleNames.size())) return {};
    return QCoreApplication::translate("TOperatorRole", kRoleNames[static_cast<std::size_t>(role)]);
}

QStringList OperatorRoleEntries() {
    QStringList entries;
    for (int role = 0; role < static_cast<int>(kRoleNames.size()); ++role)
        entries << OperatorRoleName(role);
    return entries;
}

}  // namespace tellary
