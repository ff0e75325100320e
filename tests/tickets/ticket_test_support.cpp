/*
 * Supports the ticket page GUI tests with a few helpers and one fixture. The helpers read fixture
 * files, type text as key events, fill the position editor by object name, and read back combo
 * entries and laid-out document text. SetUp writes a settings file that points at the scripted
 * server before it builds the real settings and main window, and it pins the page clock to
 * Today(). Every command the window's caller finishes raises finishedCalls. OpenTicketPage,
 * WaitCalls and SendTicket take that counter before they act and then wait for it to grow, which
 * is how they know a reply has been handled.
 */
#include "ticket_test_support.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/window_pages.h"
#include "tickets/add_ticket_position.h"
#include "tickets/ticket_page.h"
#include "ui/command_call.h"
#include "ui/main_window.h"
#include "viewer/document_folder.h"

namespace tellary::test {

std::string FixtureText(const std::string& name) {
    // When the variable is unset, the path is taken relative to the current folder. A file that
    // cannot be opened gives an empty string rather than a failure.
    const char* root = std::getenv("TELLARY_SOURCE_DIR");
    std::ifstream in(std::string(root != nullptr ? root : ".") + "/tests/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void TypeText(QWidget* field, const QString& text) {
    for (const QChar ch : text) {
        // Key code 0 with the character as the event text: the field acts on the text alone. Each
        // character gets a press and a release, as a keyboard sends them.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(field, &release);
    }
}

// Each line edit is cleared before typing, so its text is replaced rather than appended. A choice
// is touched only when its index is non-negative. The modifier text is always retyped, so an empty
// modifierText leaves that field empty.
void FillEditor(TfmAddTicketPosition* editor, const PositionInput& input) {
    auto* name = Named<QLineEdit>(editor, "edPositionName");
    name->clear();
    TypeText(name, input.name);
    auto* price = Named<QLineEdit>(editor, "edPositionPrice");
    price->clear();
    TypeText(price, input.price);
    // The quantity is set on the spin box directly, not typed.
    Named<QDoubleSpinBox>(editor, "sbPositionQuantity")->setValue(input.quantity);
    if (input.unit >= 0) Named<QComboBox>(editor, "cbPositionUnit")->setCurrentIndex(input.unit);
    if (input.section >= 0)
        Named<QComboBox>(editor, "cbPositionSection")->setCurrentIndex(input.section);
    if (input.vat) ChooseRate(Named<QComboBox>(editor, "cbPositionTax"), *input.vat);
    if (input.modifier >= 0)
        Named<QComboBox>(editor, "cbPositionModifier")->setCurrentIndex(input.modifier);
    auto* modifier = Named<QLineEdit>(editor, "edPositionModifier");
    modifier->clear();
    TypeText(modifier, input.modifierText);
}

void ChooseRate(QComboBox* box, int rate) {
    // findData returns -1 when no entry carries the rate. The EXPECT records a non-fatal failure,
    // and the box keeps its current entry.
    const int index = box->findData(rate);
    EXPECT_GE(index, 0) << box->objectName().toStdString() << " offers no rate " << rate;
    if (index >= 0) box->setCurrentIndex(index);
}

QStringList EntryTexts(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
}

std::vector<std::string> DocumentTexts(const documents::TDocumentSource& source) {
    std::vector<std::string> texts;
    // Lays the source out as it would be painted and flattens the text of every object, band by
    // band, in order; empty texts are kept.
    for (const documents::TLaidBand& band : documents::LayOutDocument(source).bands)
        for (const documents::TLaidObject& object : band.objects) texts.push_back(object.text);
    return texts;
}

bool HasText(const std::vector<std::string>& texts, const std::string& text) {
    // Matches whole strings only, so a line that merely contains `text` does not count.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Fixed moments, so the dates on documents do not follow the machine's clock.
DateTime Day2025() { return MakeDateTime(2025, 6, 2, 10, 0); }
DateTime Day2026() { return MakeDateTime(2026, 3, 2, 10, 0); }

void TicketPageTest::PrepareSettings(TSettings& file) {
    // Written into the file before the window reads it. Derived fixtures override this to start
    // from other ticket defaults.
    file.DefaultTicketFieldsValue.KKMId = 48377;
    file.DefaultTicketFieldsValue.OperationType = 2;
    file.DefaultTicketFieldsValue.TaxationType = 0;
}

void TicketPageTest::SetUp() {
    ASSERT_TRUE(workDir.isValid());
    previousCurrent = QDir::currentPath();
    // Reply copies and other relative files land in the temporary folder from here on.
    QDir::setCurrent(workDir.path());
    // Scripted before the window exists, so the cash box request sent when the page opens is
    // answered.
    server.Script("/GetKKMList", ScriptedReply{200, FixtureText("get_kkm_list_reply.json")});
    {
        // The inner scope saves the file and drops this object before the settings the window uses
        // are loaded from it.
        TSettings file(files.path());
        file.Host = "127.0.0.1";
        file.Port = server.Port();
        PrepareSettings(file);
        file.SaveSettings();
    }
    settings = std::make_unique<TSettings>(files.path());
    window = std::make_unique<TfmMain>(*settings, WindowPages());
    // Set in memory after loading, so it is never saved to the file.
    settings->PinCode = "1234";
    page = window->PageObject<TTicketPage>(TNavEntryId::Ticket);
    page->SetClock([this] { return Today(); });
    SetDocumentFolder(workDir.filePath(QStringLiteral("tmp")).toStdString() + "/");
    // Using the window as context ends the connection together with the window.
    QObject::connect(window->caller(), &TCommandCaller::callFinished, window.get(),
                     [this] { ++finishedCalls; });
    window->resize(1100, 860);
    window->show();
    // Clicks and key events need a shown window, so this waits for it to be exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    OpenTicketPage();
}

void TicketPageTest::TearDown() {
    // The window goes first, while the temporary folder is still current; workDir itself is
    // destroyed later, with the fixture.
    window.reset();
    QDir::setCurrent(previousCurrent);
}

void TicketPageTest::OpenTicketPage() {
    const int before = finishedCalls;
    window->NavEntryClick(TNavEntryId::Ticket);
    ASSERT_TRUE(WaitUntil([&] { return finishedCalls > before; }));
    // An open dialog means the cash box request failed; its text is streamed into the failure
    // message.
    ASSERT_FALSE(DialogOf(window.get()).visible) << DialogOf(window.get()).text.toStdString();
}

bool TicketPageTest::WaitCalls(int calls, int ms) {
    // The target is relative to the count at the moment of the call, so replies already handled do
    // not count.
    const int target = finishedCalls + calls;
    return WaitUntil([&] { return finishedCalls >= target; }, ms);
}

TfmAddTicketPosition* TicketPageTest::OpenEditor() const {
    // Earlier editors can remain as hidden children, so only a visible one counts as open.
    for (TfmAddTicketPosition* editor : window->findChildren<TfmAddTicketPosition*>())
        if (editor->isVisible()) return editor;
    return nullptr;
}

TfmAddTicketPosition* TicketPageTest::ClickAddPosition() {
    Click(W<QPushButton>("btnAddTicketPosition"));
    // The wait's result is ignored; the second lookup returns nullptr when no editor appeared
    // within 2 s.
    WaitUntil([&] { return OpenEditor() != nullptr; }, 2000);
    return OpenEditor();
}

bool TicketPageTest::AddPosition(const PositionInput& input) {
    TfmAddTicketPosition* editor = ClickAddPosition();
    if (editor == nullptr) return false;
    FillEditor(editor, input);
    auto* confirm = Named<QPushButton>(editor, "btnPositionConfirm");
    // A disabled confirm button means the editor refused the input. reject() closes it so that
    // later OpenEditor calls do not find it.
    if (!confirm->isEnabled()) {
        editor->reject();
        return false;
    }
    Click(confirm);
    // Success is the editor closing within 2 s of the click.
    return WaitUntil([&] { return OpenEditor() == nullptr; }, 2000);
}

void TicketPageTest::ComposeReadyTicket(const QString& cash) {
    W<QComboBox>("cbTicketCashBoxList")->setCurrentIndex(0);
    W<QComboBox>("cbOperationType")->setCurrentIndex(2);
    // The default input, 150 x 2, comes to 300, which the default cash of 500 covers.
    ASSERT_TRUE(AddPosition());
    Type("edTicketCash", cash);
}

bool TicketPageTest::SendTicket() {
    // The same counter pattern as OpenTicketPage; false when no reply is handled before
    // WaitUntil's timeout.
    const int before = finishedCalls;
    Click(W<QPushButton>("btnBuildTicket"));
    return WaitUntil([&] { return finishedCalls > before; });
}

void TicketPageTest::Type(const char* field, const QString& text) {
    auto* edit = W<QLineEdit>(field);
    edit->clear();
    TypeText(edit, text);
}

}  // namespace tellary::test
