#include "core/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/folders.h"
#include "core/json.h"

namespace tellary {
namespace {

using json::Json;

// A member that is absent (or null) reads as empty text or 0; a value of the wrong kind throws
// and so ends the reading.
template <typename T>
T ReadOrZero(const Json& object, std::string_view name) {
    const Json* member = json::Find(object, name);
    if (member == nullptr || member->is_null()) return T{};
    return json::As<T>(*member, name);
}

bool IsPaperName(const std::string& paper) {
    return paper == "58" || paper == "80" || paper == "A4";
}

// Read leniently: it came last and is only a convenience, so a damaged entry drops that entry
// and a damaged member drops the member, never what was read before it.
std::map<std::string, std::string> ReadPaperWidths(const Json& root) {
    std::map<std::string, std::string> papers;
    const Json* member = json::Find(root, "PaperWidths");
    if (member == nullptr || !member->is_object()) return papers;
    for (auto it = member->begin(); it != member->end(); ++it)
        if (!it.key().empty() && it->is_string() && IsPaperName(it->get<std::string>()))
            papers[it.key()] = it->get<std::string>();
    return papers;
}

// Read as leniently as PaperWidths: an entry that cannot be printed to as it stands (no name,
// a name taken already, a roll we do not lay out) is dropped alone. A flag of the wrong kind
// keeps its default rather than costing the printer.
std::vector<TReceiptPrinter> ReadReceiptPrinters(const Json& root) {
    std::vector<TReceiptPrinter> printers;
    const Json* member = json::Find(root, "ReceiptPrinters");
    if (member == nullptr || !member->is_array()) return printers;
    const auto text = [](const Json& entry, std::string_view name) {
        const Json* value = json::Find(entry, name);
        return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
    };
    const auto flag = [](const Json& entry, std::string_view name, bool& value) {
        const Json* found = json::Find(entry, name);
        if (found != nullptr && found->is_boolean()) value = found->get<bool>();
    };
    for (const Json& entry : *member) {
        if (!entry.is_object()) continue;
        TReceiptPrinter printer;
        printer.Name = text(entry, "Name");
        printer.Address = text(entry, "Address");
        printer.Paper = text(entry, "Paper");
        flag(entry, "Cut", printer.Cut);
        flag(entry, "OpenDrawer", printer.OpenDrawer);
        flag(entry, "AutoPrint", printer.AutoPrint);
        const bool taken = std::any_of(printers.begin(), printers.end(),
                                       [&](const auto& p) { return p.Name == printer.Name; });
        if (printer.Name.empty() || taken || (printer.Paper != "58" && printer.Paper != "80"))
            continue;
        printers.push_back(std::move(printer));
    }
    return printers;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

TSettings::TSettings(std::string aFileName) : FFileName(std::move(aFileName)) {}

void TSettings::LoadSettings() {
    if (!FileExists(FFileName)) {
        SaveSettings();
        return;
    }
    // Damage of any kind ends the reading quietly: what was read so far stays.
    try {
        std::ifstream in(FFileName, std::ios::binary);
        if (!in) return;
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const Json root = json::Parse(text);
        if (!root.is_object()) return;

        Host = ReadOrZero<std::string>(root, "host");
        Port = ReadOrZero<std::int32_t>(root, "port");
        HTTPScheme = ReadOrZero<std::string>(root, "HTTPScheme");
        if (const Json* fields = json::Find(root, "DefaultTicketFieldsValue")) {
            TTicketFields& f = DefaultTicketFieldsValue;
            f.KKMId = ReadOrZero<std::uint32_t>(*fields, "KKMId");
            f.OperationType = ReadOrZero<std::int32_t>(*fields, "OperationType");
            f.TaxationType = ReadOrZero<std::int32_t>(*fields, "TaxationType");
            f.SectionCode = ReadOrZero<std::string>(*fields, "SectionCode");
            // Absent in older files: the choice then follows TaxationType. Read leniently, as
            // the newest member: a damaged value must not cost the members read after it.
            f.TaxationRate.reset();
            const Json* rate = json::Find(*fields, "TaxationRate");
            if (rate != nullptr && rate->is_number_integer()) {
                const auto value = rate->get<std::int64_t>();
                if (value == vat::kNone || vat::IsKnownRate(static_cast<int>(value)))
                    f.TaxationRate = static_cast<std::int32_t>(value);
            }
        }
        PrinterName = ReadOrZero<std::string>(root, "PrinterName");
        // Files written before these members existed must keep working: an empty token would
        // lock every existing user out of the core, so absence keeps the default here.
        json::Get(root, "AuthorizationToken", AuthorizationToken);
        json::Get(root, "TrustedCertificate", TrustedCertificate);
        // Only a language the interface speaks is taken; anything else leaves the choice as it
        // was (the system locale's, for a window).
        std::string language;
        json::Get(root, "Language", language);
        if (language == "kk" || language == "ru") Language = language;
        PaperWidths = ReadPaperWidths(root);
        ReceiptPrinters = ReadReceiptPrinters(root);
        SharedDatabase.clear();
        json::Get(root, "SharedDatabase", SharedDatabase);
    } catch (const std::exception&) {
    }
}

void TSettings::SaveSettings() const {
    Json fields = Json::object();
    fields["KKMId"] = DefaultTicketFieldsValue.KKMId;
    fields["OperationType"] = DefaultTicketFieldsValue.OperationType;
    fields["TaxationType"] = DefaultTicketFieldsValue.TaxationType;
    fields["SectionCode"] = DefaultTicketFieldsValue.SectionCode;
    if (DefaultTicketFieldsValue.TaxationRate)
        fields["TaxationRate"] = *DefaultTicketFieldsValue.TaxationRate;

    Json root = Json::object();
    root["host"] = Host;
    root["port"] = Port;
    root["HTTPScheme"] = HTTPScheme;
    root["DefaultTicketFieldsValue"] = std::move(fields);
    root["PrinterName"] = PrinterName;
    root["AuthorizationToken"] = AuthorizationToken;
    root["TrustedCertificate"] = TrustedCertificate;
    if (!Language.empty()) root["Language"] = Language;
    if (!PaperWidths.empty()) {
        Json papers = Json::object();
        for (const auto& [printer, paper] : PaperWidths) papers[printer] = paper;
        root["PaperWidths"] = std::move(papers);
    }
    if (!ReceiptPrinters.empty()) {
        Json printers = Json::array();
        for (const TReceiptPrinter& p : ReceiptPrinters) {
            Json entry = Json::object();
            entry["Name"] = p.Name;
            entry["Address"] = p.Address;
            entry["Paper"] = p.Paper;
            entry["Cut"] = p.Cut;
            entry["OpenDrawer"] = p.OpenDrawer;
            entry["AutoPrint"] = p.AutoPrint;
            printers.push_back(std::move(entry));
        }
        root["ReceiptPrinters"] = std::move(printers);
    }
    // It holds the server's password: the file's 0600 is what keeps it from other users.
    if (!SharedDatabase.empty()) root["SharedDatabase"] = SharedDatabase;
    // The PIN stays in memory only. A failed write leaves the previous file in place.
    WriteFileAtomically(FFileName, json::Write(root, true), 0600);
}

int TaxationRateOn(const TTicketFields& fields, vat::Day day) {
    int rate = vat::kNone;
    if (fields.TaxationRate) {
        rate = *fields.TaxationRate;
    } else if (fields.TaxationType == 1) {
        rate = 0;
    } else if (fields.TaxationType == 2) {
        rate = vat::StandardRate(day);
    }
    return vat::RateOnDay(rate, day);
}

void SetTaxationRate(TTicketFields& fields, int rate) {
    fields.TaxationRate = rate;
    fields.TaxationType = rate == vat::kNone ? 0 : rate == 0 ? 1 : 2;
}

const TReceiptPrinter* TSettings::FindReceiptPrinter(const std::string& name) const {
    const auto found = std::find_if(ReceiptPrinters.begin(), ReceiptPrinters.end(),
                                    [&](const TReceiptPrinter& p) { return p.Name == name; });
    return found == ReceiptPrinters.end() ? nullptr : &*found;
}

std::string TSettings::URL() const { return HTTPScheme + Host + ":" + std::to_string(Port) + "/"; }

}  // namespace tellary
