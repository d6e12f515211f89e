#pragma once

#include "data/records/LibraryRecords.h"

#include <QWidget>
#include <optional>

class QPushButton;

namespace penmark::ui {
class Spinner;
}

// The left column of the lightbox: the cover at 2:3 over the buttons of the
// book's document ("Open", "Show file location"; editing also "Change
// Document File" or "Link Document File").
namespace penmark::lightbox {

class CoverDropArea;

class LightboxCoverColumn : public QWidget {
    Q_OBJECT
public:
    explicit LightboxCoverColumn(QWidget* parent = nullptr);

    // The item whose document the buttons offer, the cover to show.
    void setInputs(bool editing, const ContentItem& item, const std::optional<QString>& cover);
    CoverDropArea* coverArea() const { return m_cover; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* documentButton() const { return m_document; }
    QPushButton* locationButton() const { return m_location; }
    // The strip of the document's buttons under the cover.
    QWidget* buttonStrip() const { return m_buttons; }

    // While the document is being opened "Open" turns a spinner in place of
    // its icon and takes no clicks.
    void setOpening(bool opening);
    bool isOpening() const { return m_opening; }

signals:
    void chooseCover();
    void coverDropped(const QStringList& paths);
    void chooseDocument();
    void openDocument();
    void showLocation();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void placeCover();
    void placeSpinner();

    CoverDropArea* m_cover;
    QWidget* m_buttons;
    QPushButton* m_open;
    QPushButton* m_document;
    QPushButton* m_location;
    ui::Spinner* m_spinner;
    bool m_opening = false;
};

} // namespace penmark::lightbox
