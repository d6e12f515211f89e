#include "platform/Files.h"

#include <QCryptographicHash>
#include <QFile>

#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace penmark::platform {

std::optional<QByteArray> fileSha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return std::nullopt;
    return hash.result();
}



namespace {
std::filesystem::path fsPath(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()),
                                               static_cast<size_t>(utf8.size())));
}
} // namespace

bool renameExact(const QString& from, const QString& to, QString* error) {
    // std::filesystem::rename replaces an existing target on some systems;
    // a rename here must never overwrite anything.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        if (error) *error = QStringLiteral("target exists");
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec) {
        if (error) *error = QString::fromStdString(ec.message());
        return false;
    }
    return true;
}

} // namespace penmark::platform
