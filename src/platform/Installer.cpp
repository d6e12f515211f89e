/*
 * Asks WinVerifyTrust about a file's code signature and launches the file only when that check
 * succeeds. Outside Windows the same two functions exist but refuse, so callers build unchanged on
 * every platform.
 */
#include "platform/Installer.h"

#include <QDir>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#include <softpub.h>
#include <wintrust.h>
#pragma comment(lib, "wintrust")
#endif

namespace penmark::platform {

namespace {
void setError(QString* error, const QString& text) {
    if (error) *error = text;
}
} // namespace

#ifdef Q_OS_WIN

bool startsInstallers() { return true; }

namespace {
bool hasValidSignature(const QString& path, QString* error) {
    // This string must outlive both WinVerifyTrust calls, because fileInfo only points at its
    // characters.
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = file.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // The verify call leaves state behind in data; this second call with the same structure
    // releases it, whatever the check returned. Its own result is ignored, so status stays that of
    // the check.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    if (status == ERROR_SUCCESS) return true;
    // The cast to unsigned gives the usual eight-digit form of the code: -2146762496 prints as
    // 0x800b0100.
    setError(error, QStringLiteral("The installer's signature could not be verified (0x%1)")
                        .arg(quint32(status), 8, 16, QLatin1Char('0')));
    return false;
}
} // namespace

bool startSignedInstaller(const QString& path, QString* error) {
    if (!hasValidSignature(path, error)) return false;
    if (!QProcess::startDetached(path, {})) {
        setError(error, QStringLiteral("The installer could not be started"));
        return false;
    }
    return true;
}

#else

bool startsInstallers() { return false; }

bool startSignedInstaller(const QString&, QString* error) {
    setError(error, QStringLiteral("Installers are started on Windows only"));
    return false;
}

#endif

} // namespace penmark::platform
