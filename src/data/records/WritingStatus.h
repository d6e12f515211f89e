#pragma once

#include "data/records/Enums.h"

#include <QColor>
#include <QString>
#include <optional>

// How far a work has come. The member name is the stored key ("onHold" with a
// capital H); every list of statuses follows the declaration order.
namespace penmark {

enum class WritingStatus { empty, idea, drafting, editing, publishing, completed, onHold };
PENMARK_ENUM_META_NAMED(WritingStatus, "ContentStatus", empty, "empty", "idea", "drafting", "editing", "publishing",
                  "completed", "onHold")
using ContentStatus = WritingStatus;

inline constexpr std::array kAllWritingStatuses = {
    WritingStatus::empty,      WritingStatus::idea,      WritingStatus::drafting, WritingStatus::editing,
    WritingStatus::publishing, WritingStatus::completed, WritingStatus::onHold};

// The member whose key equals the text exactly; empty for anything else.
WritingStatus writingStatusFromKey(const std::optional<QString>& key);
QString writingStatusKey(WritingStatus s);
QString writingStatusLabel(WritingStatus s);
// The colour of the library views and the import file list.
QColor writingStatusColor(WritingStatus s);
// The colour of the book details and the status chart (idea is lighter).
QColor writingStatusDetailsColor(WritingStatus s);

// The label for a section's free status text: case-insensitive match of a
// key, "No Status" for none, any other text unchanged.
QString statusLabel(const std::optional<QString>& text);
// The colour for a section's status text; none for a text that is no key.
std::optional<QColor> statusColour(const QString& text);

// 999 -> "999", 1500 -> "1.5K", 999999 -> "1.0M", 12345678 -> "12.3M".
QString compactCount(qint64 n);

} // namespace penmark
