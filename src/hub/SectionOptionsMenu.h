#pragma once

#include <QList>
#include <QString>

class QMenu;
class QWidget;

// The options of a named section's card, behind the menu button on its
// title row (and a secondary click on the card).
namespace penmark::hub {

enum class SectionOption { select, moveToPage, deleteSection, cancel };

struct SectionOptionEntry {
    SectionOption option;
    QString label;
    char32_t icon = 0;
    bool danger = false; // icon and label in the error colour
    bool operator==(const SectionOptionEntry&) const = default;
};

inline const QString kSectionOptionsTooltip = QStringLiteral("Section options");

// "Select" where the card can start a selection, then "Move to Page",
// "Delete" and "Cancel".
QList<SectionOptionEntry> sectionOptionEntries(bool canSelect);

// The menu of those entries, each action holding its SectionOption (as an
// int) for the caller to run; the danger entry is the menu's default item,
// which the style draws in the error colour.
QMenu* buildSectionOptionsMenu(bool canSelect, QWidget* parent);

} // namespace penmark::hub
