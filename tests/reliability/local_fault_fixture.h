#pragma once

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <filesystem>
#include <map>
#include <memory>

namespace reliability {

// A small tmpfs mounted over `path` for the life of the object (needs root, as in CI).
class TmpfsMount {
public:
    // Null when this process may not mount.
    static std::unique_ptr<TmpfsMount> over(const std::filesystem::path &path, int sizeKb) {
        std::filesystem::create_directories(path);
        const std::string options = "size=" + std::to_string(sizeKb) + "k";
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) return nullptr;
        return std::unique_ptr<TmpfsMount>(new TmpfsMount(path, options));
    }
    ~TmpfsMount() { ::umount2(path_.c_str(), MNT_DETACH); }

    bool makeReadOnly() {
        return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0;
    }
    // Writes a filler file until the file system has no byte left.
    void fill() {
        std::FILE *file = std::fopen((path_ / "filler").c_str(), "wb");
        if (!file) return;
        std::setvbuf(file, nullptr, _IONBF, 0);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), file) == block.size()) {
        }
        while (std::fputc('x', file) != EOF) {
        }
        std::fclose(file);
    }

private:
    TmpfsMount(std::filesystem::path path, std::string options) : path_(std::move(path)), options_(std::move(options)) {}
    std::filesystem::path path_;
    std::string options_;
};

// Every file under `root` with its bytes, but a running instance's own marevo.lock.
inline std::map<QString, QByteArray> contentsUnder(const QString &root) {
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.fileName().endsWith("marevo.lock") || !file.open(QIODevice::ReadOnly)) continue;
        files[file.fileName()] = file.readAll();
    }
    return files;
}

// Every file under `root` with the hash of its bytes and its modification time.
struct FileState {
    QByteArray sha256;
    qint64 modifiedMs = 0;
    bool operator==(const FileState &) const = default;
};
inline std::map<QString, FileState> filesUnder(const QString &root) {
    std::map<QString, FileState> files;
    for (const auto &[path, bytes] : contentsUnder(root)) {
        files[path] = {QCryptographicHash::hash(bytes, QCryptographicHash::Sha256),
                       QFileInfo(path).lastModified().toMSecsSinceEpoch()};
    }
    return files;
}

// Whether every file of `before` is still there with the same bytes.
inline ::testing::AssertionResult nothingLost(const std::map<QString, FileState> &before,
                                              const std::map<QString, FileState> &after) {
    for (const auto &[path, state] : before) {
        const auto found = after.find(path);
        if (found == after.end()) return ::testing::AssertionFailure() << path.toStdString() << " was deleted";
        if (found->second.sha256 != state.sha256) return ::testing::AssertionFailure() << path.toStdString() << " was changed";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace reliability
