#pragma once

#include <functional>
#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The plain cards of the settings page and the pieces every card is made
// of. The cards with state of their own have their own classes.
namespace penmark::editing {

// A full-width card with its title; the returned layout takes the rest.
QWidget* makeSettingsCard(const QString& title, QVBoxLayout** column, QWidget* parent = nullptr);
// "PERSONALIZATION": the title in capitals, spaced, in the primary colour.
QLabel* makeSettingsSectionHeader(const QString& title, QWidget* parent = nullptr);
// A text (or tonal) button with a leading icon.
QPushButton* makeIconTextButton(const QString& text, char32_t icon, QWidget* parent = nullptr);

// "About Penmark": the description and the version line.
QWidget* makeAboutCard(QWidget* parent = nullptr);
// "Storage & Files": "Open settings folder" and "Reset settings".
QWidget* makeStorageCard(std::function<void()> openFolder, std::function<void()> reset,
                         QWidget* parent = nullptr);
// "Legal": the privacy policy and the licensing entries.
QWidget* makeLegalCard(std::function<void()> openPrivacy, std::function<void()> openLicensing,
                       QWidget* parent = nullptr);
// The copyright line and the web site button.
QWidget* makeFooterCard(const QString& copyright, const QString& websiteText,
                        std::function<void()> openWebsite, QWidget* parent = nullptr);

} // namespace penmark::editing
