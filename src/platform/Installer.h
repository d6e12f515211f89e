#pragma once

#include <QString>

// Starting a downloaded installer. Code from the network runs only after the
// operating system vouched for its signature.
namespace penmark::platform {

// Whether this platform starts downloaded installers at all (Windows only).
bool startsInstallers();

// Checks the file's code signature with the system (WinVerifyTrust) and,
// when it is valid, starts it as a separate process without arguments.
// False with the reason in *error when the signature is missing or
// invalid, when the platform starts no installers, or when it could not be
// started.
bool startSignedInstaller(const QString& path, QString* error = nullptr);

} // namespace penmark::platform
