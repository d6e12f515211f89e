/*
 * Turns version texts and the update manifest's JSON into typed values, and orders versions.
 * parseVersion splits a text by its grammar, sorts the dotted identifiers into numbers and texts,
 * and builds the result through Version::make; compareVersions relies on that split. Bad input is
 * reported by exceptions. Reading a manifest leaves its version texts unparsed, so a malformed one
 * shows up only when parseVersion is called on it.
 */
#include "app/update/Version.h"

#include <QRegularExpression>

namespace penmark::update {

namespace {

// Splits at the dots and stores digit-only identifiers as qint64: "beta.2" becomes the text "beta"
// and the number 2. An empty part gives an empty list.
QList<QVariant> identifiers(const QString& part) {
    QList<QVariant> out;
    if (part.isEmpty()) return out;
    for (const QString& id : part.split('.')) {
        bool ok = false;
        const qint64 n = id.toLongLong(&ok, 10);
        // toLongLong also accepts a sign, so "-5" would pass as a number without the digit test.
        // Digits too large for 64 bits fail the conversion and stay text.
        if (ok && !id.isEmpty() && id.at(0).isDigit()) out.append(n);
        else out.append(id);
    }
    return out;
}

// Depends on identifiers() storing numbers as qint64; a QVariant holding a plain int would be
// treated as text.
bool isNumber(const QVariant& v) { return v.typeId() == QMetaType::LongLong; }

// The first difference decides: numbers compare by value, so beta.2 is before beta.10, and a
// number is before any text. If one list is the start of the other, the shorter comes first, as
// alpha before alpha.1.
int compareIdentifiers(const QList<QVariant>& a, const QList<QVariant>& b) {
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        const QVariant& x = a.at(i);
        const QVariant& y = b.at(i);
        if (isNumber(x) && isNumber(y)) {
            if (x.toLongLong() != y.toLongLong()) return x.toLongLong() < y.toLongLong() ? -1 : 1;
        } else if (isNumber(x) != isNumber(y)) {
            return isNumber(x) ? -1 : 1;
        } else if (const int c = QString::compare(x.toString(), y.toString(), Qt::CaseSensitive); c != 0) {
            return c < 0 ? -1 : 1;
        }
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Compares instead of subtracting, which could overflow for large parts.
template <class T> int order(T a, T b) { return a < b ? -1 : a > b ? 1 : 0; }

// A JSON null is present but no string, so it is reported as "not a text" and not as "missing".
QString requiredString(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        throw PenmarkError(QStringLiteral("The update manifest's \"%1\" is %2").arg(key, v.isUndefined() ? "missing" : "not a text"));
    return v.toString();
}

// Missing and null both mean none, but a value of another type still rejects the whole manifest.
std::optional<QString> optionalString(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isString()) throw PenmarkError(QStringLiteral("The update manifest's \"%1\" is not a text").arg(key));
    return v.toString();
}

} // namespace

Version Version::make(qint64 major, qint64 minor, qint64 patch, QList<QVariant> preRelease, QList<QVariant> build,
                      QString text) {
    if (major < 0) throw PenmarkError(QStringLiteral("Major version must be non-negative."));
    if (minor < 0) throw PenmarkError(QStringLiteral("Minor version must be non-negative."));
    if (patch < 0) throw PenmarkError(QStringLiteral("Patch version must be non-negative."));
    // The made-up text holds only the three numbers, without pre-release or build.
    if (text.isEmpty()) text = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
    return {major, minor, patch, std::move(preRelease), std::move(build), std::move(text)};
}

// Accepts exactly three numbers with optional parts: "1.4.0-beta.2+7" gives 1, 4, 0, then beta and
// 2, then 7, while "1.4" and "v1.4.0" throw. An optional part that is absent is captured as empty
// and becomes an empty list.
Version parseVersion(const QString& text) {
    static const QRegularExpression grammar(QStringLiteral(
        R"(^(\d+)\.(\d+)\.(\d+)(?:-([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?(?:\+([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?$)"));
    const QString error = QStringLiteral("Could not parse \"%1\".").arg(text);
    const auto m = grammar.match(text);
    if (!m.hasMatch()) throw VersionFormatError(error);
    bool ok1 = false, ok2 = false, ok3 = false;
    const qint64 major = m.captured(1).toLongLong(&ok1);
    const qint64 minor = m.captured(2).toLongLong(&ok2);
    const qint64 patch = m.captured(3).toLongLong(&ok3);
    // The grammar sets no limit on the digits, so a number beyond 64 bits is caught here.
    if (!ok1 || !ok2 || !ok3) throw VersionFormatError(error);
    return Version::make(major, minor, patch, identifiers(m.captured(4)), identifiers(m.captured(5)), text);
}

int compareVersions(const Version& a, const Version& b) {
    if (const int c = order(a.major, b.major)) return c;
    if (const int c = order(a.minor, b.minor)) return c;
    if (const int c = order(a.patch, b.patch)) return c;
    // The two empty cases go opposite ways: a pre-release comes before its release (1.0.0-rc
    // before 1.0.0), but a build comes after the version without one (1.0.0 before 1.0.0+1).
    if (a.preRelease.isEmpty() != b.preRelease.isEmpty()) return a.preRelease.isEmpty() ? 1 : -1;
    if (const int c = compareIdentifiers(a.preRelease, b.preRelease)) return c;
    if (a.build.isEmpty() != b.build.isEmpty()) return a.build.isEmpty() ? -1 : 1;
    return compareIdentifiers(a.build, b.build);
}

UpdateManifest UpdateManifest::fromJson(const QJsonObject& o) {
    UpdateManifest m;
    m.version = requiredString(o, "version");
    m.exeUrl = requiredString(o, "exe_url");
    m.releaseNotes = optionalString(o, "release_notes");
    m.minimumVersion = optionalString(o, "minimum_version");
    const QString date = requiredString(o, "release_date");
    m.releaseDate = QDateTime::fromString(date, Qt::ISODateWithMs);
    // The second format is tried only when the text doesn't parse as the first.
    if (!m.releaseDate.isValid()) m.releaseDate = QDateTime::fromString(date, Qt::ISODate);
    if (!m.releaseDate.isValid())
        throw PenmarkError("The update manifest's \"release_date\" is not a date: " + date);
    return m;
}

QJsonObject UpdateManifest::toJson() const {
    QJsonObject o{{"version", version}, {"exe_url", exeUrl}, {"release_date", releaseDate.toString(Qt::ISODateWithMs)}};
    // An absent value is written as null, which optionalString reads back as none.
    o.insert("release_notes", releaseNotes ? QJsonValue(*releaseNotes) : QJsonValue());
    o.insert("minimum_version", minimumVersion ? QJsonValue(*minimumVersion) : QJsonValue());
    return o;
}

} // namespace penmark::update
