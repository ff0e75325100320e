#pragma once
// The pages of the main window as entries of one registry, which app/ writes and the window
// reads. An entry is a navigation entry (id, caption, icon, place in the bar, who sees it) and,
// for most, the page it opens: the page's objectName in tcMain, a builder, what happens each
// time the page is opened, the sub-page shell the window frames it with, and whether signing
// in opens it. The window builds a page the first time it is opened, so start-up pays only for
// the page it starts on, and hands the builder the services a page may use, never the window.
//
// A page is a QObject made as Page(QWidget* page, const TPageServices& services): it fills
// `page` (a widget of tcMain) and lives as long as it. Its registry line names the class once:
//   {.id = TNavEntryId::Goods, .title = QT_TRANSLATE_NOOP("TNavBar", "Товары"),
//    .icon = "nav-goods", .shownTo = kAdministrator | kSeniorCashier, .page = "tiGoods",
//    .build = Build<TGoodsArea>(), .open = OnOpen(&TGoodsArea::Opening)},

#include <QObject>
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/nav_bar.h"

class QWidget;

namespace tellary {

class TCommandCaller;
class TLocalData;
class TSettings;
class TSubPageShell;
class TWaitLayout;
struct TKKMOperator;
struct TSubPageShellNames;
enum class TKKMOperatorRole : std::int32_t;

// Who sees an entry: nobody signed in yet, or the signed-in operator by role. A role this
// window does not know counts as an administrator's: what it may do is the core's business.
class TRoles {
public:
    constexpr TRoles() = default;
    constexpr TRoles operator|(TRoles other) const { return TRoles(FBits | other.FBits); }
    constexpr bool operator==(const TRoles&) const = default;
    constexpr bool IsEmpty() const { return FBits == 0; }

    // Whether the operator `operatorId` (0: nobody signed in) with `role` is among them.
    bool Admit(int operatorId, TKKMOperatorRole role) const;

    static constexpr TRoles Nobody() { return TRoles(1U); }
    static constexpr TRoles Administrator() { return TRoles(2U); }
    static constexpr TRoles SeniorCashier() { return TRoles(4U); }
    static constexpr TRoles Cashier() { return TRoles(8U); }

private:
    constexpr explicit TRoles(unsigned bits) : FBits(bits) {}
    unsigned FBits = 0;
};

inline constexpr TRoles kNobody = TRoles::Nobody();
inline constexpr TRoles kAdministrator = TRoles::Administrator();
inline constexpr TRoles kSeniorCashier = TRoles::SeniorCashier();
inline constexpr TRoles kCashier = TRoles::Cashier();
inline constexpr TRoles kSignedIn = kAdministrator | kSeniorCashier | kCashier;
inline constexpr TRoles kEveryone = kNobody | kSignedIn;

// What the window does for its pages.
class TPageHost {
public:
    // The operator the last connection check signed in; id 0 until then.
    virtual const TKKMOperator& SignedInOperator() const = 0;
    // The end of a connection check: the operator the reply named (if it named one) is signed
    // in, the bar is built again for them, and the page their role starts on opens.
    virtual void SignIn(const std::optional<TKKMOperator>& signedIn) = 0;
    // Opens the page of entry `id` as a click on the entry does, and selects the entry; the
    // page's opening receives `argument` (a return for the ticket page, say).
    virtual void Open(TNavEntryId id, std::any argument = {}) = 0;
    // The address of `command` composed from the connection page's fields as they stand, which
    // may differ from the saved settings while the user types.
    virtual std::string ConnectionFieldsUrl(const std::string& command) const = 0;

protected:
    ~TPageHost() = default;
};

// What a page may use: the services of the window, not the window.
struct TPageServices {
    TCommandCaller& caller;
    TSettings& settings;
    TLocalData& localData;
    // The window as the owner of the page's dialogs (the dialog layer), windows and file
    // choosers.
    QWidget& window;
    TWaitLayout& overlay;
    TPageHost& host;
    // The sub-page shell the window framed the page with; nullptr for a page without one.
    TSubPageShell* shell = nullptr;
};

// What a page is told each time it is opened, before it shows.
struct TPageOpening {
    bool again = false;  // it was already the page shown
    std::any argument;   // what the opener handed over; empty from the bar
};

// Makes a page's object in its (empty) page widget; the object is owned by the widget.
using TPageBuilder = std::function<QObject*(QWidget* page, const TPageServices& services)>;
using TPageOpener = std::function<void(QObject* page, const TPageOpening& opening)>;
// Adds a section to a page's object (built just before) in its page widget.
using TSectionBuilder =
    std::function<void(QObject* page, QWidget* pageWidget, const TPageServices& services)>;

struct TPageEntry {
    TNavEntryId id = TNavEntryId::None;
    const char* title = nullptr;  // the bar's caption, QT_TRANSLATE_NOOP("TNavBar", ...)
    const char* icon = nullptr;   // resource name; the filled variant ends in "-fill"
    TNavPlace place = TNavPlace::Upper;
    TRoles shownTo = {};
    // The objectName of the entry's page in tcMain; nullptr: the entry opens nothing.
    const char* page = nullptr;
    TPageBuilder build = {};  // empty: the page stays as the window made it
    TPageOpener open = {};    // empty: opening only shows the page
    // The frame of sub-pages the window builds around the page before the builder runs.
    const TSubPageShellNames* shell = nullptr;
    // The roles that land on this page after signing in; without one the bar's first entry
    // stays selected and the connection page stays shown.
    TRoles openedAfterSignIn = {};
    bool selectable = true;
};

// A part that one page shows and another folder provides (a section of the connection page,
// say): built into the page right after the page itself.
struct TPageSection {
    TNavEntryId page = TNavEntryId::None;
    TSectionBuilder build = {};
};

struct TPageRegistry {
    // In the bar's order. The first upper entry that nobody signed in sees is the page the
    // window starts on.
    std::vector<TPageEntry> entries = {};
    std::vector<TPageSection> sections = {};
};

// The builder of a page class made as Page(QWidget* page, const TPageServices& services).
template <typename Page>
TPageBuilder Build() {
    return [](QWidget* page, const TPageServices& services) -> QObject* {
        return new Page(page, services);
    };
}

// A member of the page class as its opening, with or without what it is told.
template <typename Page>
TPageOpener OnOpen(void (Page::*opening)()) {
    return
        [opening](QObject* page, const TPageOpening&) { (static_cast<Page*>(page)->*opening)(); };
}
template <typename Page>
TPageOpener OnOpen(void (Page::*opening)(const TPageOpening&)) {
    return [opening](QObject* page, const TPageOpening& how) {
        (static_cast<Page*>(page)->*opening)(how);
    };
}

// A section class made as Section(QWidget* parent, const TPageServices& services), handed to
// the page's AddSection(QWidget*).
template <typename Page, typename Section>
TPageSection SectionOf(TNavEntryId page) {
    return {page, [](QObject* object, QWidget* pageWidget, const TPageServices& services) {
                static_cast<Page*>(object)->AddSection(new Section(pageWidget, services));
            }};
}

}  // namespace tellary
