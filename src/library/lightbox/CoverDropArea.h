#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>

namespace penmark::grid {
class BookCoverThumbnail;
}

// The lightbox's cover. Viewing, the framed cover alone; editing, a veil
// over it that a click or dropped files act on ("Add Cover" or "Change
// Cover", "Drop image here" while files are dragged over it). Drops are
// taken only while editing.
namespace penmark::lightbox {

class CoverDropArea : public QWidget {
    Q_OBJECT
public:
    explicit CoverDropArea(QWidget* parent = nullptr);

    void setEditing(bool editing);
    void setCover(const std::optional<QString>& coverPath, const QString& contentId);
    bool editing() const { return m_editing; }
    bool dragging() const { return m_dragging; }
    QWidget* veil() const { return m_veil; }
    grid::BookCoverThumbnail* thumbnail() const { return m_thumbnail; }
    // The veil's label as shown now.
    QString veilLabel() const;

signals:
    void chooseCover();
    void coverDropped(const QStringList& paths);

protected:
    void resizeEvent(QResizeEvent*) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setDragging(bool dragging);

    grid::BookCoverThumbnail* m_thumbnail;
    QWidget* m_veil;
    bool m_editing = false;
    bool m_dragging = false;
    bool m_hasCover = false;
};

} // namespace penmark::lightbox
