#pragma once
// The configurator's settings object and its file. Plain C++: the UI reads and changes the
// fields, then calls SaveSettings at once; nothing is saved on exit.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/vat_rates.h"

namespace tellary {

struct TTicketFields {
    std::uint32_t KKMId = 0;          // cash box of the last ticket; 0 = none
    std::int32_t OperationType = -1;  // 0..3 or -1
    // The ticket-wide VAT choice as versions before the dated rates wrote it: 0 "Без НДС",
    // 1 "НДС 0%", 2 "НДС 12%", or -1. Still written, so that an older version reads the file.
    std::int32_t TaxationType = -1;
    std::string SectionCode;
    // The same choice by rate (a percent, or vat::kNone), written after the members above.
    // Files of older versions have only TaxationType; a value that is no rate of the table is
    // read as absent.
    std::optional<std::int32_t> TaxationRate;
};

// The ticket-wide VAT choice of `fields` for a document of `day`: the stored rate, or what an
// older file's TaxationType means (its 2 is the standard rate, 16 % from 2026); a rate no longer
// in force reads as the standard rate of `day` (vat::RateOnDay).
int TaxationRateOn(const TTicketFields& fields, vat::Day day);
// Stores `rate` as the choice, by rate and in the older versions' form.
void SetTaxationRate(TTicketFields& fields, int rate);

// A receipt printer the configurator drives itself, without a print queue: over the network
// (host or host:port) or through its USB device file. The name tells it apart in the viewer's
// printer list and in every message about it, so no two share one.
struct TReceiptPrinter {
    std::string Name;
    std::string Address;       // as the user wrote it; read when a job is sent
    std::string Paper = "80";  // "58" or "80": the roll, and so 384 or 576 dots
    bool Cut = true;           // the printer has a cutter and cuts after each document
    bool OpenDrawer = false;   // its drawer port opens the cash drawer on cash payments
    bool AutoPrint = false;    // a registered receipt prints at once, without the viewer

    bool operator==(const TReceiptPrinter&) const = default;
};

class TSettings {
public:
    explicit TSettings(std::string aFileName);

    // Reads the file into the fields, or writes a new file with the current values when there
    // is none. Damage is silent: what was read before it stays, the rest keeps its value.
    void LoadSettings();
    // Writes every field but the PIN, atomically (temporary file + rename, mode 0600). Errors are
    // silent: the fields stay as they are and the previous file survives.
    void SaveSettings() const;
    // "http://127.0.0.1:8080/"
    std::string URL() const;
    // The base URL and the credentials every command carries, as they stand now.
    TCoreAccess Access() const { return {URL(), PinCode, AuthorizationToken, TrustedCertificate}; }

    const std::string& FileName() const { return FFileName; }

    std::string Host = "127.0.0.1";
    std::int32_t Port = 8080;
    std::string HTTPScheme = "http://";
    std::string PinCode;  // memory only, never written anywhere
    TTicketFields DefaultTicketFieldsValue;
    std::string PrinterName;
    // Sent as "Authorization: Bearer <token>".
    std::string AuthorizationToken = "kiwa";
    // PEM file of the core's certificate to trust in addition to the system store.
    std::string TrustedCertificate;
    // Interface language, "kk" or "ru". Empty until a file or the window decides: a file written
    // before the member existed leaves the choice to the system locale.
    std::string Language;
    // The paper each printer prints on, by printer name: "58" or "80" (a roll of that width) or
    // "A4" (the designed page on sheets). Only choices the user made are kept; a printer without
    // one gets the paper its media says. Written as an object after Language, and only when it
    // holds a choice, so that files without it read and write as before.
    std::map<std::string, std::string> PaperWidths;
    // The receipt printers without a queue, in the order the user added them. Written as an
    // array after PaperWidths, and only when there is one, so that files without it read and
    // write as before.
    std::vector<TReceiptPrinter> ReceiptPrinters;
    // The shop's PostgreSQL database shared by its tills, as a connection URI
    // (postgresql://user:password@host:port/dbname); empty: this computer's database only.
    // Written after ReceiptPrinters, and only when set.
    std::string SharedDatabase;

    // The receipt printer named `name`; null when there is none.
    const TReceiptPrinter* FindReceiptPrinter(const std::string& name) const;

private:
    std::string FFileName;
};

}  // namespace tellary
