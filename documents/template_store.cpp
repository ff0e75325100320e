/*
 * Reads a named template from the embedded resources on first request, parses it and caches it, so
 * later calls return the same object without reading the file again.
 */
#include "documents/template_store.h"

#include <QFile>
#include <QString>
#include <map>
#include <memory>
#include <mutex>

namespace tellary::documents {

const TReportTemplate& BuiltInTemplate(std::string_view name) {
    static std::mutex mutex;
    // Nothing is ever erased from this cache, so a returned reference stays valid for the rest of
    // the program; std::less<> lets find take the string_view directly.
    static std::map<std::string, std::unique_ptr<TReportTemplate>, std::less<>> cache;
    const std::lock_guard lock(mutex);
    if (const auto it = cache.find(name); it != cache.end()) return *it->second;
    if (name != "rptTicket" && name != "rptSection" && name != "rptZX" &&
        name != "rptMoneyPlacement")
        throw TemplateError("no template " + std::string(name));
    QFile file(QStringLiteral(":/documents/templates/%1.json")
                   .arg(QString::fromUtf8(name.data(), static_cast<int>(name.size()))));
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError("template " + std::string(name) + " is missing from the program");
    const QByteArray bytes = file.readAll();
    auto parsed = std::make_unique<TReportTemplate>(
        ParseTemplate(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    return *cache.emplace(std::string(name), std::move(parsed)).first->second;
}

}  // namespace tellary::documents
