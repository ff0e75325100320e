#include "viewer/document_folder.h"

#include <QCoreApplication>

#include "core/folders.h"

namespace tellary {
namespace {

std::string& ChosenFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

std::string DocumentFolder() {
    std::string& folder = ChosenFolder();
    if (folder.empty())
        folder = ResolveAppPaths(QCoreApplication::applicationFilePath().toStdString()).tempFolder;
    CreateFolderIfMissing(folder);
    return folder;
}

void SetDocumentFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    ChosenFolder() = std::move(folder);
}

}  // namespace tellary
