#pragma once
// SQLite's functions as the store calls them. The library is opened with the first database,
// not with the program: the window shows its first frame without local data, and loading and
// binding SQLite cost every start about a millisecond before main(). Only the store's own
// sources include this.

#include <sqlite3.h>

#include "core/shared_library.h"

namespace tellary::store::detail {

struct TSqliteApi {
    TSharedLibrary sqlite{"libsqlite3.so.0"};
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_bind_blob64);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_bind_int64);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_bind_null);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_bind_text64);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_bind_zeroblob);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_busy_timeout);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_changes);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_clear_bindings);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_close);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_column_blob);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_column_bytes);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_column_int64);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_column_text);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_column_type);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_create_function_v2);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_db_config);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_errmsg);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_errstr);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_exec);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_extended_errcode);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_extended_result_codes);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_finalize);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_free);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_get_autocommit);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_last_insert_rowid);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_open_v2);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_prepare_v2);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_prepare_v3);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_reset);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_result_int);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_step);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_value_blob);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_value_bytes);
    TELLARY_LIBRARY_FUNCTION(sqlite, sqlite3_value_type);
};

// Opened on first use, from any thread; throws StoreError naming the library when it cannot be
// opened.
const TSqliteApi& Sqlite();

}  // namespace tellary::store::detail
