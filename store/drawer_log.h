#pragma once
// The cash drawer's openings on demand: who opened it (the operator signed in), when, and on
// which receipt printer's drawer port. An opening with a sale or a deposit is explained by its
// document; one without a document is what a shop owner asks about, so each is kept on disk
// before the drawer is told to open.
//
//   DrawerLog(db).Store({.dateTime = Now(), .operatorName = ..., .printerName = ...});
//   std::vector<DrawerOpening> latest = DrawerLog(db).Latest(50);
//
// Every call may throw StoreError; Store() waits for the disk: call it on a worker.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "store/local_database.h"

namespace tellary::store {

struct DrawerOpening {
    std::int64_t id = 0;  // given by Store(); ignored when storing
    DateTime dateTime = {};
    std::string operatorName = {};
    std::string printerName = {};

    bool operator==(const DrawerOpening&) const = default;
};

class DrawerLog {
public:
    explicit DrawerLog(std::shared_ptr<LocalDatabase> database);

    // Keeps the opening and returns its id once it is on disk.
    std::int64_t Store(const DrawerOpening& opening);
    // Up to `limit` openings, newest first.
    std::vector<DrawerOpening> Latest(int limit);

private:
    std::shared_ptr<LocalDatabase> db_;
};

}  // namespace tellary::store
