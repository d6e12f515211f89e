/*
 * Declares six plain value structs, ties each to its table through PENMARK_TABLE_RECORD and gives
 * each a hash through PENMARK_RECORD_HASH. The detail records point to the main one by
 * characterId, which is text and not an object, so nothing in these types checks that the
 * character exists. Values that may be missing are std::optional, and equality takes in all
 * fields. The registrations are kept by hand: a new field has to be declared in its struct and
 * also named in the list further down.
 */
#pragma once

#include "data/db/Schema.h"
#include "data/records/Record.h"

#include <QDateTime>
#include <QString>
#include <optional>

// Character profiles: a main record and five kinds of detail, each in its own
// table. They are stored and carried as data only.
namespace penmark {

// Only id, name and createdAt are plain members. The rest are optional, so a profile may hold a
// name and nothing else about the character.
struct Character {
    QString id;
    QString name;
    std::optional<QString> contentId;
    std::optional<QString> eyeColor;
    std::optional<QString> hairColor;
    // A whole number; no value is distinct from a stored 0.
    std::optional<qint64> heightCm;
    std::optional<QDateTime> dateOfBirth;
    std::optional<QString> bio;
    std::optional<QString> notes;
    std::optional<QString> imageUrl;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    // Compares member by member: an absent bio differs from a present but empty one, and two times
    // are equal when they mark the same instant, even in different zones.
    bool operator==(const Character&) const = default;
};

struct CharacterTrait {
    QString id;
    QString characterId;
    QString traitName;
    QString traitValue;
    // Traits built without an order tie at 0.
    qint64 orderIndex = 0;
    bool operator==(const CharacterTrait&) const = default;
};

// The two ids have a direction: the same pair swapped is a different record under the equality
// below.
struct CharacterRelationship {
    QString id;
    QString characterId;
    QString relatedCharacterId;
    QString relationshipType;
    std::optional<QString> notes;
    QDateTime createdAt;
    bool operator==(const CharacterRelationship&) const = default;
};

// Has its own id beside characterId, so the type by itself does not limit a character to one such
// record.
struct CharacterAppearance {
    QString id;
    QString characterId;
    std::optional<QString> skinTone;
    std::optional<QString> bodyType;
    std::optional<QString> distinguishingFeatures;
    std::optional<QString> clothingStyle;
    std::optional<QString> accessories;
    std::optional<QDateTime> updatedAt;
    bool operator==(const CharacterAppearance&) const = default;
};

struct CharacterBackstory {
    QString id;
    QString characterId;
    std::optional<QString> childhood;
    std::optional<QString> education;
    std::optional<QString> occupation;
    std::optional<QString> significantEvents;
    std::optional<QString> motivations;
    std::optional<QString> fears;
    std::optional<QDateTime> updatedAt;
    bool operator==(const CharacterBackstory&) const = default;
};

struct CharacterDialect {
    QString id;
    QString characterId;
    std::optional<QString> accent;
    std::optional<QString> vocabulary;
    std::optional<QString> speechPatterns;
    std::optional<QString> catchphrases;
    std::optional<QDateTime> updatedAt;
    bool operator==(const CharacterDialect&) const = default;
};

// The pointers stand in the order of the fields above. Many fields share a type, so two swapped
// pointers would still compile; check the order by eye. The defaulted equality picks up a new
// field by itself, this list does not.
PENMARK_TABLE_RECORD(Character, schema::characters, &Character::id, &Character::name,
                     &Character::contentId, &Character::eyeColor, &Character::hairColor,
                     &Character::heightCm, &Character::dateOfBirth, &Character::bio,
                     &Character::notes, &Character::imageUrl, &Character::createdAt,
                     &Character::updatedAt)
PENMARK_TABLE_RECORD(CharacterTrait, schema::characterTraits, &CharacterTrait::id,
                     &CharacterTrait::characterId, &CharacterTrait::traitName,
                     &CharacterTrait::traitValue, &CharacterTrait::orderIndex)
PENMARK_TABLE_RECORD(CharacterRelationship, schema::characterRelationships,
                     &CharacterRelationship::id, &CharacterRelationship::characterId,
                     &CharacterRelationship::relatedCharacterId,
                     &CharacterRelationship::relationshipType, &CharacterRelationship::notes,
                     &CharacterRelationship::createdAt)
PENMARK_TABLE_RECORD(CharacterAppearance, schema::characterAppearances, &CharacterAppearance::id,
                     &CharacterAppearance::characterId, &CharacterAppearance::skinTone,
                     &CharacterAppearance::bodyType, &CharacterAppearance::distinguishingFeatures,
                     &CharacterAppearance::clothingStyle, &CharacterAppearance::accessories,
                     &CharacterAppearance::updatedAt)
PENMARK_TABLE_RECORD(CharacterBackstory, schema::characterBackstories, &CharacterBackstory::id,
                     &CharacterBackstory::characterId, &CharacterBackstory::childhood,
                     &CharacterBackstory::education, &CharacterBackstory::occupation,
                     &CharacterBackstory::significantEvents, &CharacterBackstory::motivations,
                     &CharacterBackstory::fears, &CharacterBackstory::updatedAt)
PENMARK_TABLE_RECORD(CharacterDialect, schema::characterDialects, &CharacterDialect::id,
                     &CharacterDialect::characterId, &CharacterDialect::accent,
                     &CharacterDialect::vocabulary, &CharacterDialect::speechPatterns,
                     &CharacterDialect::catchphrases, &CharacterDialect::updatedAt)

PENMARK_RECORD_HASH(Character)
PENMARK_RECORD_HASH(CharacterTrait)
PENMARK_RECORD_HASH(CharacterRelationship)
PENMARK_RECORD_HASH(CharacterAppearance)
PENMARK_RECORD_HASH(CharacterBackstory)
PENMARK_RECORD_HASH(CharacterDialect)

} // namespace penmark
