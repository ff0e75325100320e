/*
 * Tests TSettings, which loads and saves the program's JSON settings file. A LoadSettings with no
 * file present writes the defaults as CRLF-separated JSON with owner-only permissions. A
 * LoadSettings on an existing file never rewrites it: damage keeps the defaults, and a value that
 * does not convert stops reading where it stands. SaveSettings followed by LoadSettings on a fresh
 * TSettings must return every field except the PIN, and the file must be pure ASCII. Further tests
 * cover the VAT choice kept by rate next to its older index, paper widths per printer, receipt
 * printers, and places where saving fails without an error escaping.
 */
#include "core/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>

#include "core/folders.h"
#include "temp_folder.h"

using namespace tellary;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

namespace {

// The exact bytes of a first start: two-space indent, CRLF line ends and no final line break. The
// later members (PaperWidths, ReceiptPrinters) are absent, so the paper test below also holds a
// re-saved file that never had them to these bytes.
constexpr const char* kFirstStartFile =
    "{\r\n"
    "  \"host\": \"127.0.0.1\",\r\n"
    "  \"port\": 8080,\r\n"
    "  \"HTTPScheme\": \"http://\",\r\n"
    "  \"DefaultTicketFieldsValue\": {\r\n"
    "    \"KKMId\": 0,\r\n"
    "    \"OperationType\": -1,\r\n"
    "    \"TaxationType\": -1,\r\n"
    "    \"SectionCode\": \"\"\r\n"
    "  },\r\n"
    "  \"PrinterName\": \"\",\r\n"
    "  \"AuthorizationToken\": \"kiwa\",\r\n"
    "  \"TrustedCertificate\": \"\"\r\n"
    "}";

// The settings file is absent, so LoadSettings must create it from the defaults, unlike every
// reading case below.
TEST(Settings, firstStartWritesTheDefaultsAndTheTempFolder) {
    TempFolder folder;
    // The path carries a trailing separator, as the program keeps its folders; the check at the
    // end shows the call creates the folder.
    PrepareTempFolder(folder / "tmp/");
    TSettings settings(folder / "settings.config");
    settings.LoadSettings();

    EXPECT_EQ(ReadFile(folder / "settings.config"), kFirstStartFile);
    struct stat st {};
    ASSERT_EQ(::stat((folder / "settings.config").c_str(), &st), 0);
    // Masking with 0777 drops the file-type bits, so only the permission bits are compared: read
    // and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "tmp"));
    EXPECT_EQ(settings.URL(), "http://127.0.0.1:8080/");
}

// The values a TSettings holds when the file overrides nothing, matching kFirstStartFile; each
// ReadCase edits only what differs.
struct Expected {
    std::string host = "127.0.0.1";
    std::int32_t port = 8080;
    std::string scheme = "http://";
    std::uint32_t kkmId = 0;
    std::int32_t operationType = -1;
    std::int32_t taxationType = -1;
    std::string sectionCode;
    std::string printer;
    std::string token = "kiwa";
    std::string certificate;
};

// A named file body and a lambda that applies its differences from Expected; the default lambda
// changes nothing, for files that override no field.
struct ReadCase {
    const char* name;
    std::string file;
    std::function<void(Expected&)> differs = [](Expected&) {};  // from the defaults
};

// gtest finds this overload and prints a failing case by its name instead of dumping the struct's
// bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SettingsReading : public ::testing::TestWithParam<ReadCase> {};

// Loads the case's file, compares all ten fields against the adjusted Expected, then checks the
// file's bytes are unchanged.
TEST_P(SettingsReading, isTolerantAndSilent) {
    TempFolder folder;
    WriteFile(folder / "settings.config", GetParam().file);
    TSettings s(folder / "settings.config");
    s.LoadSettings();
    Expected e;
    GetParam().differs(e);
    EXPECT_EQ(s.Host, e.host);
    EXPECT_EQ(s.Port, e.port);
    EXPECT_EQ(s.HTTPScheme, e.scheme);
    EXPECT_EQ(s.DefaultTicketFieldsValue.KKMId, e.kkmId);
    EXPECT_EQ(s.DefaultTicketFieldsValue.OperationType, e.operationType);
    EXPECT_EQ(s.DefaultTicketFieldsValue.TaxationType, e.taxationType);
    EXPECT_EQ(s.DefaultTicketFieldsValue.SectionCode, e.sectionCode);
    EXPECT_EQ(s.PrinterName, e.printer);
    EXPECT_EQ(s.AuthorizationToken, e.token);
    EXPECT_EQ(s.TrustedCertificate, e.certificate);
    // Reading never rewrites an existing file, damaged or not.
    EXPECT_EQ(ReadFile(folder / "settings.config"), GetParam().file);
}

// The name generator gives each case its name as the test suffix. Besides the commented ones,
// "textForPort" sets only host because the text port stops reading before the scheme. "truncated"
// keeps even the host default, since the whole document fails to parse before any member is taken.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsReading,
    ::testing::Values(
        ReadCase{"notJson", "host=1.2.3.4"}, ReadCase{"empty", ""},
        ReadCase{"notAnObject", "[\"host\"]"},
        ReadCase{"onlyHost", R"({"host":"10.0.0.5"})",
                 [](Expected& e) {
                     // Once the file parses as an object, an absent port and scheme read as 0 and
                     // empty rather than keeping defaults. The absent token, and the ticket
                     // defaults whose object is missing, keep theirs.
                     e.host = "10.0.0.5";
                     e.port = 0;
                     e.scheme = "";
                 }},
        ReadCase{"noTicketDefaults",
                 R"({"host":"h","port":9000,"HTTPScheme":"https://","PrinterName":"P"})",
                 [](Expected& e) {
                     // With no DefaultTicketFieldsValue object, its members keep their -1
                     // defaults; the absent token stays "kiwa".
                     e.host = "h";
                     e.port = 9000;
                     e.scheme = "https://";
                     e.printer = "P";
                 }},
        ReadCase{"anyLetterCase",
                 R"({"HOST":"h","Port":1,"httpscheme":"https://","defaultticketfieldsvalue":
                    {"kkmid":7,"OPERATIONTYPE":2,"TaxationType":1,"sectioncode":"01"},
                    "printername":"\u041a\u0430\u0441\u0441\u0430","AUTHORIZATIONTOKEN":"t",
                    "trustedcertificate":"/etc/core.pem","unknown":[1]})",
                 [](Expected& e) {
                     e = {"h", 1, "https://", 7, 2, 1, "01", "Касса", "t", "/etc/core.pem"};
                 }},
        ReadCase{"ticketDefaultsPartlyMissing",
                 R"({"host":"h","port":1,"HTTPScheme":"x","DefaultTicketFieldsValue":{"KKMId":3}})",
                 [](Expected& e) {
                     // Inside a present ticket-defaults object, absent OperationType and
                     // TaxationType read as 0, not the -1 defaults.
                     e.host = "h";
                     e.port = 1;
                     e.scheme = "x";
                     e.kkmId = 3;
                     e.operationType = 0;
                     e.taxationType = 0;
                 }},
        // Reading stops at the first value that does not convert; what came before stays.
        ReadCase{"textForPort", R"({"host":"h","port":"8081","HTTPScheme":"https://"})",
                 [](Expected& e) { e.host = "h"; }},
        ReadCase{"negativeCashBox",
                 R"({"host":"h","port":1,"HTTPScheme":"s",
                    "DefaultTicketFieldsValue":{"KKMId":-5,"OperationType":2}})",
                 [](Expected& e) {
                     // KKMId is unsigned, so -5 does not convert and reading stops there. KKMId
                     // keeps 0, and OperationType keeps -1 although 2 follows it.
                     e.host = "h";
                     e.port = 1;
                     e.scheme = "s";
                 }},
        ReadCase{"truncated", R"({"host":"h","port":1,"HTTPSch)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The round trip must keep every field but PinCode, and the file must contain only ASCII even for
// Cyrillic, quotes and backslashes.
TEST(Settings, savedFieldsReadBackAndThePinStaysInMemory) {
    TempFolder folder;
    TSettings s(folder / "settings.config");
    s.Host = "касса.local";
    s.Port = 8443;
    s.HTTPScheme = "https://";
    s.PinCode = "73914";
    // Members in order: KKMId, OperationType, TaxationType, SectionCode, then a fifth, optional
    // one left empty. 4294967295u is the largest uint32_t, so a signed step anywhere on the way
    // through the file would fail the read-back.
    s.DefaultTicketFieldsValue = {4294967295u, 3, 2, "Отдел \"1\"", std::nullopt};
    s.PrinterName = "Печать\\1";
    s.AuthorizationToken = "secret";
    s.TrustedCertificate = "/home/u/core.pem";
    s.SaveSettings();

    const std::string text = ReadFile(folder / "settings.config");
    // The PIN must not appear anywhere in the file.
    EXPECT_EQ(text.find("73914"), std::string::npos);
    // char is signed here, so UTF-8 bytes read as negative and fail c >= 0. c < 127 also rejects
    // DEL, so every non-ASCII character has to be written escaped.
    for (const char c : text) EXPECT_TRUE(c >= 0 && c < 127) << "not ASCII: " << int(c);

    TSettings r(folder / "settings.config");
    r.LoadSettings();
    EXPECT_EQ(r.Host, s.Host);
    EXPECT_EQ(r.Port, s.Port);
    EXPECT_EQ(r.HTTPScheme, s.HTTPScheme);
    // The PIN is kept in memory only, so a fresh TSettings reading the file gets it empty.
    EXPECT_EQ(r.PinCode, "");
    EXPECT_EQ(r.DefaultTicketFieldsValue.KKMId, 4294967295u);
    EXPECT_EQ(r.DefaultTicketFieldsValue.OperationType, 3);
    EXPECT_EQ(r.DefaultTicketFieldsValue.TaxationType, 2);
    EXPECT_EQ(r.DefaultTicketFieldsValue.SectionCode, "Отдел \"1\"");
    EXPECT_EQ(r.PrinterName, "Печать\\1");
    EXPECT_EQ(r.AuthorizationToken, "secret");
    EXPECT_EQ(r.TrustedCertificate, "/home/u/core.pem");
    // URL uses the host as stored, non-ASCII letters included.
    EXPECT_EQ(r.URL(), "https://касса.local:8443/");
}

// The ticket-wide VAT choice is kept by rate since the rates changed with the date. A file of an
// older version knows only the choice's index; its "НДС 12%" (2) is the standard rate of the
// document's day. A rate no longer in force reads as the standard rate of the day.
TEST(Settings, ticketVatChoiceByRateAndFromOlderFiles) {
    // Three document days for TaxationRateOn. A kept rate maps onto the day's offer: e.g. a stored
    // 5 gives 12 on k2025, 5 on k2026 and 16 on k2027.
    constexpr vat::Day k2025{2025, 6, 2}, k2026{2026, 1, 1}, k2027{2027, 3, 1};
    // fields are spliced into the DefaultTicketFieldsValue object; the three ints are what
    // TaxationRateOn must give on each day, with kNone meaning no VAT.
    struct Case {
        const char* what;
        const char* fields;  // the members of DefaultTicketFieldsValue
        int in2025, in2026, in2027;
    } const cases[] = {
        {"older file, no choice", R"("TaxationType":-1)", vat::kNone, vat::kNone, vat::kNone},
        {"older file, Без НДС", R"("TaxationType":0)", vat::kNone, vat::kNone, vat::kNone},
        {"older file, НДС 0%", R"("TaxationType":1)", 0, 0, 0},
        {"older file, НДС 12%", R"("TaxationType":2)", 12, 16, 16},
        {"no member at all", R"("KKMId":3)", vat::kNone, vat::kNone, vat::kNone},
        {"by rate, 16 %", R"("TaxationType":2,"TaxationRate":16)", 12, 16, 16},
        {"by rate, 5 %", R"("TaxationType":2,"TaxationRate":5)", 12, 5, 16},
        {"by rate, 12 %", R"("TaxationType":2,"TaxationRate":12)", 12, 16, 16},
        {"by rate, no VAT", R"("TaxationType":0,"TaxationRate":-1)", vat::kNone, vat::kNone,
         vat::kNone},
        {"by rate, 0 %", R"("TaxationType":1,"TaxationRate":0)", 0, 0, 0},
        {"a rate nobody has reads as absent", R"("TaxationType":2,"TaxationRate":14)", 12, 16, 16},
        {"a rate that is text reads as absent", R"("TaxationType":1,"TaxationRate":"16")", 0, 0, 0},
    };
    // PrinterName follows the ticket object in every file. Reading it back shows that an unknown
    // or mistyped TaxationRate is treated as absent, not as a value that stops reading.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        WriteFile(folder / "settings.config",
                  std::string(R"({"host":"h","DefaultTicketFieldsValue":{)") + c.fields +
                      R"(},"PrinterName":"P"})");
        TSettings s(folder / "settings.config");
        s.LoadSettings();
        EXPECT_EQ(s.PrinterName, "P") << "the members after it are read";
        // Worked case "by rate, 5 %": a stored 5 gives 12 on k2025, 5 on k2026 and 16 on k2027,
        // the day's standard rate once 5 is no longer offered.
        EXPECT_EQ(TaxationRateOn(s.DefaultTicketFieldsValue, k2025), c.in2025);
        EXPECT_EQ(TaxationRateOn(s.DefaultTicketFieldsValue, k2026), c.in2026);
        EXPECT_EQ(TaxationRateOn(s.DefaultTicketFieldsValue, k2027), c.in2027);
    }

    // Written by rate after the older members, and in the older form too, so that an older
    // version that reads the file still finds a choice it has.
    const struct {
        // Each written rate with the older index expected beside it: kNone writes 0, a rate of 0
        // writes 1, and every positive rate writes 2.
        int rate;
        int taxationType;
    } written[] = {{vat::kNone, 0}, {0, 1}, {5, 2}, {10, 2}, {16, 2}};
    for (const auto& w : written) {
        SCOPED_TRACE(w.rate);
        TempFolder folder;
        TSettings s(folder / "settings.config");
        SetTaxationRate(s.DefaultTicketFieldsValue, w.rate);
        s.SaveSettings();
        const std::string text = ReadFile(folder / "settings.config");
        // The offsets in the saved text show TaxationRate placed after SectionCode, the last of
        // the older members.
        EXPECT_LT(text.find("\"SectionCode\""), text.find("\"TaxationRate\""));
        TSettings r(folder / "settings.config");
        r.LoadSettings();
        EXPECT_EQ(r.DefaultTicketFieldsValue.TaxationType, w.taxationType);
        EXPECT_EQ(r.DefaultTicketFieldsValue.TaxationRate, w.rate);
        // Every written rate is in force on k2026, so it comes back unchanged on that day.
        EXPECT_EQ(TaxationRateOn(r.DefaultTicketFieldsValue, k2026), w.rate);
    }
}

// The paper of each printer came after the language: a file from before it reads and writes as
// it did, a damaged entry loses only itself and a damaged member only the papers.
TEST(Settings, paperWidthsRoundTripAndOlderFilesKeepWorking) {
    using Papers = std::map<std::string, std::string>;
    // host defaults to "h" for every case, so each entry gives only its file and the papers
    // expected from it.
    struct Case {
        const char* what;
        std::string file;
        Papers papers;
        std::string host = "h";
    };
    // A file prefix without its closing brace, holding members that come before PaperWidths; each
    // case appends its own ending.
    const std::string before = R"({"host":"h","Language":"kk")";
    // In the damaged case, "B" is a number, "C" is null and the empty key is rejected. "A" is text
    // yet dropped, so widths are checked against the accepted ones; 58, 80 and A4 appear here.
    const Case cases[] = {
        {"written before the member existed", before + "}", {}},
        {"a paper for each printer",
         before + R"(,"PaperWidths":{"Kitchen":"58","Bar":"80","Office":"A4"}})",
         {{"Kitchen", "58"}, {"Bar", "80"}, {"Office", "A4"}}},
        {"damaged entries are dropped one by one",
         before + R"(,"PaperWidths":{"A":"57","B":80,"C":null,"":"58","D":"80"}})",
         {{"D", "80"}}},
        {"a member that is no object is dropped", before + R"(,"PaperWidths":["58"]})", {}},
        {"the rest of the file is read all the same", before + R"(,"PaperWidths":"80"})", {}},
    };
    // Host and Language are checked in every case, showing that a damaged PaperWidths costs only
    // itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        WriteFile(folder / "settings.config", c.file);
        TSettings s(folder / "settings.config");
        s.LoadSettings();
        EXPECT_EQ(s.PaperWidths, c.papers);
        EXPECT_EQ(s.Host, c.host);
        EXPECT_EQ(s.Language, "kk");
    }

    // A file that never had a paper is written again exactly as before.
    {
        // The first TSettings writes the defaults. A second one loads and saves again and must
        // reproduce the same bytes, so an empty paper map is not written.
        TempFolder folder;
        TSettings first(folder / "settings.config");
        first.LoadSettings();
        TSettings again(folder / "settings.config");
        again.LoadSettings();
        again.SaveSettings();
        EXPECT_EQ(ReadFile(folder / "settings.config"), kFirstStartFile);
    }

    TempFolder folder;
    TSettings s(folder / "settings.config");
    s.Language = "ru";
    // The Cyrillic, space-containing key must be escaped in the file and still come back as an
    // equal map.
    s.PaperWidths = {{"Чековый принтер", "58"}, {"HP LaserJet", "A4"}};
    s.SaveSettings();
    const std::string text = ReadFile(folder / "settings.config");
    for (const char c : text) EXPECT_TRUE(c >= 0 && c < 127) << "not ASCII: " << int(c);
    EXPECT_LT(text.find("\"Language\""), text.find("\"PaperWidths\"")) << "after Language";
    // Saving keeps the CRLF line ends of a first start.
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    TSettings r(folder / "settings.config");
    r.LoadSettings();
    EXPECT_EQ(r.PaperWidths, s.PaperWidths);
}

TEST(Settings, receiptPrintersRoundTripAndDamagedEntriesGoAlone) {
    using Printers = std::vector<TReceiptPrinter>;
    // Members in JSON order: Name, Address, Paper, Cut, OpenDrawer, AutoPrint. One address is a
    // network host, the other a device path.
    const TReceiptPrinter counter{"Касса 1", "192.168.1.50", "80", true, true, true};
    const TReceiptPrinter usb{"USB", "/dev/usb/lp0", "58", false, false, false};
    struct Case {
        const char* what;
        std::string printers;  // the member's JSON, empty for none
        Printers expected;
    };
    // In the third case the dropped entries are the empty name, paper "A4", a missing Paper, the
    // bare 7, and the second "USB", so the first entry of a name wins. The fourth case shows the
    // flag defaults: Cut true, OpenDrawer and AutoPrint false.
    const Case cases[] = {
        {"written before the member existed", "", {}},
        {"both kinds of address",
         R"([{"Name":"Касса 1","Address":"192.168.1.50","Paper":"80","Cut":true,)"
         R"("OpenDrawer":true,"AutoPrint":true},)"
         R"({"Name":"USB","Address":"/dev/usb/lp0","Paper":"58","Cut":false,)"
         R"("OpenDrawer":false,"AutoPrint":false}])",
         {counter, usb}},
        // A 576-dot picture on a 384-dot head prints garbage; a nameless or doubled printer
        // cannot be chosen or told apart in a message.
        {"entries that cannot be printed to go one by one",
         R"([{"Name":"","Address":"a","Paper":"80"},{"Name":"A","Address":"a","Paper":"A4"},)"
         R"({"Name":"B","Address":"b"},7,{"Name":"USB","Address":"/dev/usb/lp0","Paper":"58",)"
         R"("Cut":false},{"Name":"USB","Address":"/dev/usb/lp1","Paper":"80"}])",
         {usb}},
        {"a flag of the wrong kind keeps its default",
         R"([{"Name":"USB","Address":"/dev/usb/lp0","Paper":"58","Cut":"no","AutoPrint":1}])",
         {{"USB", "/dev/usb/lp0", "58", true, false, false}}},
        {"a member that is no array is dropped", R"({"Name":"USB"})", {}},
    };
    // Each file has host and one paper before ReceiptPrinters, so any loss in those shows that a
    // damaged printer list spread further than itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        std::string file = R"({"host":"h","PaperWidths":{"Bar":"58"})";
        if (!c.printers.empty()) file += R"(,"ReceiptPrinters":)" + c.printers;
        WriteFile(folder / "settings.config", file + "}");
        TSettings s(folder / "settings.config");
        s.LoadSettings();
        EXPECT_EQ(s.ReceiptPrinters, c.expected);
        EXPECT_EQ(s.Host, "h");
        EXPECT_EQ(s.PaperWidths.size(), 1u) << "what came before is read all the same";
    }

    TempFolder folder;
    TSettings s(folder / "settings.config");
    s.ReceiptPrinters = {counter, usb};
    s.SaveSettings();
    const std::string text = ReadFile(folder / "settings.config");
    for (const char c : text) EXPECT_TRUE(c >= 0 && c < 127) << "not ASCII: " << int(c);
    // ReceiptPrinters is written after TrustedCertificate, the last member of a first-start file.
    EXPECT_LT(text.find("\"TrustedCertificate\""), text.find("\"ReceiptPrinters\""));
    struct stat st {};
    ASSERT_EQ(::stat((folder / "settings.config").c_str(), &st), 0);
    // SaveSettings keeps owner-only permissions too, not just the first start.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "an address book of the shop's devices";
    TSettings r(folder / "settings.config");
    r.LoadSettings();
    EXPECT_EQ(r.ReceiptPrinters, s.ReceiptPrinters);
    // FindReceiptPrinter returns a pointer into the loaded list for an exact name match, or
    // nullptr.
    ASSERT_NE(r.FindReceiptPrinter("USB"), nullptr);
    EXPECT_EQ(r.FindReceiptPrinter("USB")->Address, "/dev/usb/lp0");
    EXPECT_EQ(r.FindReceiptPrinter("usb"), nullptr) << "names are told apart exactly";
}

// Places no process can write to, root included (so the test runs in CI, which runs as root):
// the change stays in memory, no error escapes, whatever stands in the way is left as it was
// and nothing is left behind.
TEST(Settings, unwritablePlaceKeepsChangesInMemoryAndTheDiskAsItWas) {
    // prepare builds the obstacle, file is the settings path below the temp folder, and untouched
    // confirms the obstacle is as prepare left it.
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> prepare;
        const char* file;
        std::function<bool(const TempFolder&)> untouched;
    };
    // None of these depend on permission bits: a missing parent must not be created, a regular
    // file cannot be a parent, and a non-empty folder cannot be replaced by a file.
    const Case cases[] = {
        {"folder missing", [](const TempFolder&) {}, "absent/settings.config",
         [](const TempFolder& f) { return !std::filesystem::exists(f / "absent"); }},
        {"folder is a regular file",
         [](const TempFolder& f) { WriteFile(f / "plain", "not a folder"); },
         "plain/settings.config",
         [](const TempFolder& f) { return ReadFile(f / "plain") == "not a folder"; }},
        {"file's place taken by a folder",
         [](const TempFolder& f) { std::filesystem::create_directories(f / "busy.config/inner"); },
         "busy.config",
         [](const TempFolder& f) {
             return std::filesystem::is_directory(f / "busy.config/inner");
         }},
    };
    // Counts the folder's top-level entries, so any file created while trying to write shows up as
    // an extra one.
    const auto entries = [](const TempFolder& f) {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(f.Path())) ++n;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        c.prepare(folder);
        // Counted after prepare and before any TSettings call, so only what loading and saving
        // leave behind is measured.
        const std::size_t before = entries(folder);
        TSettings s(folder / c.file);
        EXPECT_NO_THROW(s.LoadSettings());  // a first start also tries to write the defaults
        s.Host = "10.1.1.1";
        s.Port = 1;
        EXPECT_NO_THROW(s.SaveSettings());
        // A save that cannot write must still keep the changed fields in memory.
        EXPECT_EQ(s.Host, "10.1.1.1");
        EXPECT_EQ(s.Port, 1);
        EXPECT_TRUE(c.untouched(folder));
        EXPECT_EQ(entries(folder), before) << "no temporary file left behind";
    }
}

}  // namespace
