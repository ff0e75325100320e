#include "store/local_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "store/schema.h"

namespace tellary::store {

namespace {

using detail::Connection;
using detail::Statement;

// Connections kept for reuse; more may be lent at once, the surplus is closed on return.
constexpr std::size_t kMaxIdleConnections = 4;

enum class Verdict { Ok, Damaged, Newer, Busy, Failed };

struct Attempt {
    Verdict verdict = Verdict::Failed;
    std::unique_ptr<Connection> connection;
    int version = 0;
    std::string error;
    bool indexDamaged = false;  // only the search index failed its probe
};

// A failure that says the file's content cannot be read as our database, as opposed to one
// that says we may not or cannot get at it now (locked, permissions, I/O).
class Unreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool IsDamage(const StoreError& e) {
    const int primary = e.sqliteCode() & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::int64_t PragmaInt(Connection& c, std::string_view pragma) {
    detail::Statement s = c.prepare(pragma);
    return s.step() ? s.int64(0) : 0;
}

std::string PragmaText(Connection& c, std::string_view pragma) {
    detail::Statement s = c.prepare(pragma);
    return s.step() ? s.text(0) : std::string();
}

void QuickCheck(Connection& c) {
    detail::Statement s = c.prepare("PRAGMA quick_check");
    std::string first;
    int rows = 0;
    while (s.step()) {
        if (rows++ == 0) first = s.text(0);
    }
    if (rows != 1 || first != "ok") throw Unreadable("quick_check: " + first);
}

bool HasForeignTables(Connection& c) {
    detail::Statement s =
        c.prepare("SELECT count(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'");
    return s.step() && s.int64(0) > 0;
}

// Creation and every migration in one transaction: a crash half-way leaves the old version.
// Returns the version found inside the transaction (another process may have moved it on).
int Migrate(Connection& c) {
    detail::WriteTransaction tx(c);
    const auto version = static_cast<int>(PragmaInt(c, "PRAGMA user_version"));
    if (version > LocalDatabase::kSchemaVersion) return version;
    if (version == 0 && HasForeignTables(c)) throw Unreadable("tables of another program");
    const auto& steps = schema::Migrations();
    for (int v = version; v < LocalDatabase::kSchemaVersion; ++v)
        c.exec(steps[static_cast<std::size_t>(v)]);
    if (version != LocalDatabase::kSchemaVersion)
        c.exec("PRAGMA user_version=" + std::to_string(LocalDatabase::kSchemaVersion));
    tx.commit();
    return version;
}

// A probe that fails to prepare for want of a table or column (SQLITE_ERROR) shows a schema that
// is not ours; any other failure (busy, no memory, I/O) says nothing about the file and is
// reported as it is, so that it never sets a good file aside.
// A search index that cannot even be opened (its own bookkeeping damaged) answers
// SQLITE_CORRUPT_VTAB; the documents are intact, so it sets `indexDamaged` for mending instead of
// failing the file.
void ProbeSchema(Connection& c, int version = LocalDatabase::kSchemaVersion,
                 bool* indexDamaged = nullptr) {
    for (const std::string_view sql : schema::Probes(version)) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(c.handle(), sql.data(), static_cast<int>(sql.size()),
                                          &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK) continue;
        if (indexDamaged != nullptr && rc == SQLITE_CORRUPT_VTAB &&
            sql.find("journal_fts") != std::string_view::npos) {
            *indexDamaged = true;
            continue;
        }
        if ((rc & 0xFF) == SQLITE_ERROR) throw Unreadable(sqlite3_errmsg(c.handle()));
        detail::ThrowSqlite(c.handle(), rc, "probe");
    }
}

// Looks at an existing file without changing a byte of it (or of its log): a file that is
// newer or not ours must be found so before anything is written into it.
Verdict Inspect(const std::filesystem::path& file, Attempt& a) {
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) == 0 || ec) return Verdict::Ok;  // absent or new
    Connection c(file, Connection::Mode::Inspect);
    a.version = static_cast<int>(PragmaInt(c, "PRAGMA user_version"));
    QuickCheck(c);
    if (a.version < 0) throw Unreadable("negative schema version");
    if (a.version > LocalDatabase::kSchemaVersion) return Verdict::Newer;
    if (a.version == 0 && HasForeignTables(c)) throw Unreadable("tables of another program");
    if (a.version > 0) ProbeSchema(c, a.version, &a.indexDamaged);
    return Verdict::Ok;
}

Verdict Examine(const std::filesystem::path& file, Attempt& a) {
    if (const Verdict v = Inspect(file, a); v != Verdict::Ok) return v;
    a.connection = std::make_unique<Connection>(file);
    Connection& c = *a.connection;
    // SQLite answers a mode it cannot enter (a file system without shared memory) with the mode
    // it kept instead of failing; durability and concurrent readers depend on WAL.
    if (PragmaText(c, "PRAGMA journal_mode=WAL") != "wal") {
        a.error = "cannot keep " + file.string() + " in write-ahead-log mode";
        return Verdict::Failed;
    }
    c.Configure();
    if (a.indexDamaged) {
        detail::WriteTransaction tx(c);
        c.exec(schema::RebuildSearchIndex());
        tx.commit();
    }
    // The usual start: nothing to create or migrate, so no write lock is asked for (another
    // window on the same file may be writing a long import).
    if (a.version == LocalDatabase::kSchemaVersion) return Verdict::Ok;
    const int found = Migrate(c);
    if (found > LocalDatabase::kSchemaVersion) {
        a.version = found;
        return Verdict::Newer;
    }
    ProbeSchema(c);
    return Verdict::Ok;
}

Attempt TryOpen(const std::filesystem::path& file) {
    Attempt a;
    try {
        a.verdict = Examine(file, a);
    } catch (const Unreadable& e) {
        a.verdict = Verdict::Damaged;
        a.error = e.what();
    } catch (const StoreError& e) {
        a.verdict = IsDamage(e) ? Verdict::Damaged : e.isBusy() ? Verdict::Busy : Verdict::Failed;
        a.error = e.what();
    }
    // A file that is set aside or refused must not stay open.
    if (a.verdict != Verdict::Ok) a.connection.reset();
    return a;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

}  // namespace

namespace detail {

// Moves the file and its companions to "<name>.<label>-<local date-time>" in the same folder.
// The companions go first: a log left behind beside a new file would be lost (SQLite deletes
// the log of an empty database) or, worse, read into it.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string_view label,
                               std::error_code& ec) {
    const std::string stamp =
        "." + std::string(label) + "-" + FormatPattern(Now(), "yyyymmdd-hhnnss");
    const auto present = [](const std::filesystem::path& p) {
        std::error_code unknown;
        return std::filesystem::exists(p, unknown);
    };
    std::filesystem::path target = WithSuffix(file, stamp);
    for (int n = 2; present(target) || present(WithSuffix(target, "-wal")); ++n)
        target = WithSuffix(file, stamp + "-" + std::to_string(n));
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    const auto move = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::rename(from, to, ec);
        if (!ec) moved.emplace_back(from, to);
        return !ec;
    };
    bool ok = true;
    for (const std::string_view companion : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path from = WithSuffix(file, companion);
        if (ok && present(from)) ok = move(from, WithSuffix(target, companion));
    }
    if (ok) ok = move(file, target);
    if (ok) return target;
    for (const auto& [from, to] : moved) {  // leave the set as it was found
        std::error_code ignored;
        std::filesystem::rename(to, from, ignored);
    }
    return {};
}

}  // namespace detail

OpenResult LocalDatabase::Open(const std::filesystem::path& file) {
    OpenResult result;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        result.error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return result;
    }
    Attempt a = TryOpen(file);
    if (a.verdict == Verdict::Damaged) {
        result.error = a.error;
        result.setAsidePath = detail::SetAside(file, "damaged", ec);
        if (ec) {
            result.error = "cannot set aside the unreadable " + file.string() + " (" + a.error +
                           "): " + ec.message();
            result.setAsidePath.clear();
            return result;
        }
        a = TryOpen(file);
        if (a.verdict == Verdict::Ok) result.status = OpenStatus::Recovered;
    } else if (a.verdict == Verdict::Ok) {
        result.status = OpenStatus::Opened;
    }
    switch (a.verdict) {
        case Verdict::Ok:
            result.database =
                std::shared_ptr<LocalDatabase>(new LocalDatabase(file, std::move(a.connection)));
            break;
        case Verdict::Busy:
            result.status = OpenStatus::Busy;
            result.error = a.error;
            break;
        case Verdict::Newer:
            result.status = OpenStatus::NewerSchema;
            result.fileVersion = a.version;
            result.error = file.string() + " has schema version " + std::to_string(a.version) +
                           ", newer than " + std::to_string(kSchemaVersion);
            break;
        case Verdict::Damaged:
        case Verdict::Failed:
            result.status = OpenStatus::Failed;
            result.error = a.error;
            break;
    }
    return result;
}

LocalDatabase::LocalDatabase(std::filesystem::path path, std::unique_ptr<Connection> first)
    : path_(std::move(path)) {
    idle_.push_back(std::move(first));
    // Shared: several windows may use the file; only a restore asks for it exclusively. A lock
    // that cannot be taken (a read-only folder) only weakens that check.
    const std::string lock = path_.string() + ".lock";
    lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_SH | LOCK_NB) != 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

LocalDatabase::~LocalDatabase() {
    idle_.clear();  // every connection closed before the lock goes
    if (lockFd_ >= 0) ::close(lockFd_);
}

void LocalDatabase::CopyTo(const std::filesystem::path& target) {
    {
        auto c = Acquire();
        Statement s = c->prepare("VACUUM INTO ?1");
        s.bind(1, target.string()).run();
    }
    // The copy keeps the header's WAL mode; as a single file it is easier to keep and check.
    Connection copy(target);
    copy.exec("PRAGMA journal_mode=DELETE");
}

LocalDatabase::Lease::~Lease() { owner_.Release(std::move(connection_)); }

LocalDatabase::Lease LocalDatabase::Acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(c));
        }
    }
    auto c = std::make_unique<Connection>(path_);
    c->Configure();
    return Lease(*this, std::move(c));
}

void LocalDatabase::Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    if (idle_.size() < kMaxIdleConnections) idle_.push_back(std::move(connection));
}

}  // namespace tellary::store
