/*
 * Checks the folder helpers and how the program's folders are chosen. PrepareTempFolder empties a
 * temp folder of plain files, hidden files and symlinks but leaves its subfolders. The quiet
 * helpers never throw. ResolveAppPaths chooses between a portable layout beside the program and
 * the user's XDG config and cache folders. The XDG tests change HOME, XDG_CONFIG_HOME and
 * XDG_CACHE_HOME for the whole process. The fallback test puts HOME back at the end, and the XDG
 * variables keep whatever value the last case gave them.
 */
#include "core/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "temp_folder.h"

using namespace tellary;
using test::TempFolder;
using test::WriteFile;
namespace fs = std::filesystem;

namespace {

// A symlink pointing outside the folder is removed, and its target stays in place.
TEST(Folders, startClearsFilesOfThePreviousRunButNotSubfolders) {
    TempFolder folder;
    const std::string tmp = folder / "tmp/";
    fs::create_directories(tmp + "sub");
    WriteFile(tmp + "20240301150405.bmp", "x");
    WriteFile(tmp + ".hidden", "x");
    WriteFile(tmp + "sub/kept.bmp", "x");
    WriteFile(folder / "outside.txt", "x");
    fs::create_symlink(folder / "outside.txt", tmp + "link");

    PrepareTempFolder(tmp);

    EXPECT_FALSE(fs::exists(tmp + "20240301150405.bmp"));
    EXPECT_FALSE(fs::exists(tmp + ".hidden"));
    EXPECT_FALSE(fs::is_symlink(tmp + "link"));
    EXPECT_TRUE(fs::exists(folder / "outside.txt"));  // a link is removed, never followed
    EXPECT_TRUE(fs::exists(tmp + "sub/kept.bmp"));
}

TEST(Folders, quietHelpersNeverRaise) {
    TempFolder folder;
    EXPECT_NO_THROW(ClearFolder(folder / "absent/"));
    EXPECT_NO_THROW(DeleteFileQuietly(folder / "absent.txt"));
    // With "a" missing, "a/b/" is not created and no exception is thrown. Creating "a/" twice
    // succeeds, and the second call changes nothing.
    EXPECT_NO_THROW(CreateFolderIfMissing(folder / "a/b/"));  // one level only
    EXPECT_FALSE(fs::exists(folder / "a"));
    CreateFolderIfMissing(folder / "a/");
    CreateFolderIfMissing(folder / "a/");
    EXPECT_TRUE(fs::is_directory(folder / "a"));
}

// A program inside a writable temp folder counts as portable. Its settings file and tmp folder go
// directly beside it.
TEST(Folders, writableProgramFolderKeepsEverythingBesideTheProgram) {
    TempFolder folder;
    const AppPaths paths = ResolveAppPaths(folder / "tellary-config");
    EXPECT_TRUE(paths.portable);
    EXPECT_EQ(paths.programFolder, folder.Path());
    EXPECT_EQ(paths.settingsFile, folder / "settings.config");
    EXPECT_EQ(paths.tempFolder, folder / "tmp/");
}

// Root may write to /usr/bin, yet an installed program must not leave files there.
TEST(Folders, installedLayoutUsesXdgPlacesEvenWhenItsFolderIsWritable) {
    // The tree copies an installed layout under usr/bin, with usr/share/tellary next to it. The
    // XDG variables point into the temp folder, so nothing is written to the real home.
    TempFolder folder;
    fs::create_directories(folder / "usr/bin");
    fs::create_directories(folder / "usr/share/tellary/fonts");
    ::setenv("XDG_CONFIG_HOME", (folder / "cfg").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    const AppPaths paths = ResolveAppPaths(folder / "usr/bin/tellary-config");
    EXPECT_FALSE(paths.portable);
    EXPECT_EQ(paths.settingsFile, folder / "cfg/tellary/settings.config");
    EXPECT_EQ(paths.tempFolder, folder / "cache/tellary/tmp/");
    // usr/bin must stay empty after the paths are resolved.
    EXPECT_TRUE(fs::is_empty(folder / "usr/bin"));
}

// An installed program cannot write beside itself; the user's XDG places take over.
TEST(Folders, unwritableProgramFolderFallsBackToXdgPlaces) {
    TempFolder folder;
    const std::string home = folder / "home";
    const struct {
        const char* name;
        std::string config;  // empty: unset
        std::string cache;
        std::string settingsFile;
        std::string tempFolder;
    } cases[] = {
        {"variablesSet", folder / "cfg", folder / "cache", folder / "cfg/tellary/settings.config",
         folder / "cache/tellary/tmp/"},
        {"variablesUnset", "", "", home + "/.config/tellary/settings.config",
         home + "/.cache/tellary/tmp/"},
        {"relativeIsIgnored", "cfg", "cache", home + "/.config/tellary/settings.config",
         home + "/.cache/tellary/tmp/"},
    };
    // HOME is saved here and restored after the loop. The cases point HOME at a folder inside the
    // temp folder.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    // relativeIsIgnored shows that relative XDG values are treated as unset, so the paths fall
    // back to HOME/.config and HOME/.cache.
    for (const auto& c : cases) {
        auto set = [](const char* var, const std::string& value) {
            if (value.empty())
                ::unsetenv(var);
            else
                ::setenv(var, value.c_str(), 1);
        };
        set("XDG_CONFIG_HOME", c.config);
        set("XDG_CACHE_HOME", c.cache);
        // A program folder that does not exist is unwritable for every user, root included.
        const AppPaths paths = ResolveAppPaths("/nonexistent-tellary/bin/tellary-config");
        EXPECT_FALSE(paths.portable) << c.name;
        EXPECT_EQ(paths.programFolder, "/nonexistent-tellary/bin/") << c.name;
        EXPECT_EQ(paths.settingsFile, c.settingsFile) << c.name;
        EXPECT_EQ(paths.tempFolder, c.tempFolder) << c.name;
        // The settings folder must exist, or the first save would fail.
        EXPECT_TRUE(fs::is_directory(fs::path(c.settingsFile).parent_path())) << c.name;
    }
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
