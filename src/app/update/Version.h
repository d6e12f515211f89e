#pragma once

#include "data/db/Errors.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// Versions as the update service names them (major.minor.patch, then
// "-pre.release" and "+build" identifiers) and the manifest it publishes.
namespace penmark::update {

// A version text that does not have the grammar's shape: "Could not parse
// "<text>"."
class VersionFormatError : public PenmarkError {
public:
    using PenmarkError::PenmarkError;
};

struct Version {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;
    // Identifiers after "-" and after "+": a whole number (qint64) when the
    // whole identifier reads as one, else its text.
    QList<QVariant> preRelease;
    QList<QVariant> build;
    QString text;

    // Fails with "Major version must be non-negative." (and the same for
    // minor and patch).
    static Version make(qint64 major, qint64 minor, qint64 patch, QList<QVariant> preRelease = {},
                        QList<QVariant> build = {}, QString text = {});
};

// Throws VersionFormatError.
Version parseVersion(const QString& text);

// Below zero when a ranks below b, zero when equal, above zero when above:
// major, minor, patch by value; a version without pre-release identifiers
// above one with them, else the lists position by position (a number below
// a text, numbers by value, texts by character codes, the list that ends
// first below); then a version without build identifiers below one with
// them, and two build lists like pre-release lists.
int compareVersions(const Version& a, const Version& b);
inline bool operator<(const Version& a, const Version& b) { return compareVersions(a, b) < 0; }
inline bool operator>(const Version& a, const Version& b) { return compareVersions(a, b) > 0; }

// The update manifest ("/updates/latest.json").
struct UpdateManifest {
    QString version;
    QString exeUrl;
    std::optional<QString> releaseNotes;
    std::optional<QString> minimumVersion;
    QDateTime releaseDate;

    // "version", "exe_url" and "release_date" (an ISO 8601 date-time) are
    // required strings, "release_notes" and "minimum_version" optional
    // strings (null counts as absent); a missing or mistyped member, or a
    // date that does not parse, fails with PenmarkError naming it.
    static UpdateManifest fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const UpdateManifest&) const = default;
};

} // namespace penmark::update
