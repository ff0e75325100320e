// tellary-render as support staff run it: good replies give a picture and its path, bad input
// gives one line on stderr and status 2.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

#include "support/gtest_run.h"

namespace {

// status stays -1 unless the process exited normally; out and err hold its whole standard output
// and error.
struct Outcome {
    int status = -1;
    QString out, err;
};

// Runs tellary-render from TELLARY_BIN_DIR with the given arguments and waits up to 60 seconds.
// Both streams are read only after the wait and decoded as UTF-8.
Outcome Render(const QStringList& args) {
    QProcess p;
    p.start(QString::fromLocal8Bit(std::getenv("TELLARY_BIN_DIR")) + "/tellary-render", args);
    p.waitForFinished(60000);
    Outcome r;
    // A crash maps to -1, so it can never pass for status 0 or 2.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Builds the fixture path without checking that the file exists; missing files are one of the bad
// inputs tested.
QString Fixture(const char* name) {
    return QString::fromLocal8Bit(std::getenv("TELLARY_SOURCE_DIR")) + "/tests/fixtures/" + name;
}

class RenderCli : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Creates or truncates the file in the temporary folder, writes text as given and returns its
    // path.
    QString Write(const char* name, const QByteArray& text) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
};

TEST_F(RenderCli, GoodRepliesGiveAPicture) {
    struct Case {
        const char* kind;
        const char* fixture;
        QStringList extra;
        const char* out;
        // 0 skips the width check.
        int width = 0;  // checked when not 0
    };
    const Case cases[] = {
        {"receipt", "trade_operation_reply.json", {"--client-id", "850101300123"}, "r.png"},
        {"receipt", "trade_operation_reply.json", {"--ad", "Сәлем!"}, "r.bmp"},
        {"report", "zx_report_x_reply.json", {}, "x.png"},
        {"report", "zx_report_z_reply.json", {}, "z.png"},
        {"report", "zx_report_sections_reply.json", {}, "s.png"},
        {"report", "zx_report_operators_reply.json", {}, "o.png"},
        {"deposit", "money_placement_deposit_reply.json", {}, "d.png"},
        {"withdrawal", "money_placement_withdrawal_reply.json", {}, "w.bmp"},
        // Laid out for a roll: its printable width in dots; A4 is the designed page.
        {"receipt", "trade_operation_reply.json", {"--paper", "58"}, "r58.png", 384},
        {"report", "zx_report_z_reply.json", {"--paper", "80"}, "z80.bmp", 576},
        {"deposit", "money_placement_deposit_reply.json", {"--paper", "A4"}, "dA4.png", 563},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.fixture);
        const QString out = dir.filePath(QString::fromUtf8(c.out));
        QStringList args{QString::fromUtf8(c.kind), Fixture(c.fixture)};
        // Arguments are the kind, the reply file, the case's extra options, then -o with the
        // output path.
        args << c.extra << QStringLiteral("-o") << out;
        const Outcome r = Render(args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        // The program prints the written path on stdout; trimmed() drops the line end.
        EXPECT_EQ(r.out.trimmed(), out);
        QImageReader reader(out);
        // The image format must follow the extension given to -o.
        EXPECT_EQ(reader.format(), out.endsWith(".png") ? "png" : "bmp");
        const QImage image = reader.read();
        EXPECT_FALSE(image.isNull());
        if (c.width != 0) {
            EXPECT_EQ(image.width(), c.width);
        }
    }
}

TEST_F(RenderCli, ResponseDataAloneIsEnough) {
    QFile envelope(Fixture("money_placement_deposit_reply.json"));
    ASSERT_TRUE(envelope.open(QIODevice::ReadOnly));
    const QByteArray text = envelope.readAll();
    const int start = text.indexOf("\"response_data\"");
    ASSERT_GE(start, 0);
    // Starts at the first brace after the response_data key, so the kept text is that object
    // alone.
    QByteArray data = text.mid(text.indexOf('{', start));
    data.truncate(data.lastIndexOf('}'));  // drop the envelope's closing brace
    const QString path = Write("data.json", data);
    const QString out = dir.filePath("d.png");
    // Status 0 and a written file show that a bare response_data object is accepted like a full
    // reply.
    const Outcome r = Render({"deposit", path, "-o", out});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(out));
}

TEST_F(RenderCli, BadInputIsOneLineAndStatusTwo) {
    const QString notJson = Write("a.json", "{\"response_data\": ");
    const QString array = Write("b.json", "[1, 2]");
    const QString error = Write("c.json", R"({"response_code": 403, "response_data": {}})");
    const QString noBody = Write("d.json", R"({"response_code": 0, "response_data": {}})");
    const QString badType = Write("e.json", R"({"report_type": 9, "body": {}})");
    const QString wrongShape =
        Write("f.json", R"({"body": {"sum": {"bills": "a lot"}, "operation": 0}})");
    const QString badDate = Write(
        "g.json", R"({"body": {"datetime": {"date": {"year": 2024, "month": 13, "day": 1}}}})");
    // Each case names a word that the single stderr line must contain.
    const struct {
        QStringList args;
        const char* mentions;
    } cases[] = {
        {{}, "usage"},
        {{"receipt"}, "usage"},
        {{"invoice", array}, "invoice"},
        {{"receipt", dir.filePath("missing.json")}, "cannot read"},
        {{"receipt", notJson}, "not JSON"},
        {{"report", array}, "no reply object"},
        {{"report", error}, "403"},
        {{"receipt", noBody}, "body"},
        {{"report", badType}, "report_type"},
        {{"deposit", wrongShape}, "body.sum.bills"},
        {{"deposit", badDate}, "tellary-render"},
        {{"report", badType, "--ad", "x"}, "--ad"},
        {{"receipt", array, "--paper", "57"}, "paper"},
        {{"deposit", noBody, "-o"}, "-o"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = Render(c.args);
        EXPECT_EQ(r.status, 2);
        // Nothing may go to stdout on failure, where a path is printed on success.
        EXPECT_TRUE(r.out.isEmpty());
        const QStringList lines = r.err.trimmed().split('\n');
        // Exactly one line after trimming, so trailing newlines do not count.
        ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.mentions))) << r.err.toStdString();
    }
    // None of the failed runs may leave a picture in the folder, which held only the JSON files
    // written here.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.bmp", "*.png"}, QDir::Files).size(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    // QCoreApplication is enough here, since only QProcess and file reading are used, without
    // painting.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return tellary::test::RunAllTests();
}
