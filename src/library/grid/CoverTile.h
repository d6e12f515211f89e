#pragma once

#include "data/records/ResultRecords.h"
#include "library/grid/CoverPictures.h"

#include <functional>
#include <optional>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The cover picture of one book and the small panels of the book details
// around it.
namespace penmark::grid {

// A book's cover, cropped to fill the tile. With a content id and a cover
// path it draws the cached thumbnail (the placeholder until it arrives, the
// cover file itself when there is none); without an id the cover file; with
// no cover, or one that does not decode, the placeholder.
class CoverTile : public QWidget {
    Q_OBJECT
public:
    explicit CoverTile(QWidget* parent = nullptr, CoverPictures* pictures = nullptr);

    void setCover(const std::optional<QString>& coverPath, const QString& contentId = {});
    void setPlaceholder(const QColor& color, int iconSize);
    void setCornerRadius(double radius);
    // Whether the picture made for its size is here.
    bool showsPicture() const;
    // Whether its last paint drew the cover (not the placeholder).
    bool paintedPicture() const { return m_paintedPicture; }
    bool hasCover() const { return m_path && !m_path->isEmpty(); }

    // How long after the last resize the size counts as settled.
    static constexpr int kSettleMs = 150;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QString pictureKey() const;

    QPointer<CoverPictures> m_pictures;
    // The last picture drawn, kept to be drawn scaled while the tile grows
    // or shrinks (an animation, a window resize): the picture for the new
    // size is asked for once the size has settled, not at every step.
    QImage m_shown;
    QString m_shownKey;
    QSize m_asked;
    QString m_askedKey;
    QTimer m_settle;
    bool m_paintedPicture = false;
    std::optional<QString> m_path;
    QString m_id;
    QColor m_color;   // none given: the primary colour of the theme in force
    int m_iconSize = 48;
    double m_radius = 0;
};

// The framed cover of the book details: curved corners, a soft shadow, and
// over a cover (not over the placeholder) a faint gradient to black at 5 %.
class BookCoverThumbnail : public QWidget {
    Q_OBJECT
public:
    explicit BookCoverThumbnail(QWidget* parent = nullptr, CoverPictures* pictures = nullptr);
    void setCover(const std::optional<QString>& coverPath, const QString& contentId = {});
    CoverTile* tile() const { return m_tile; }
    bool showsGradient() const;

private:
    CoverTile* m_tile;
    QWidget* m_gradient;
};

// The header row of the book details. Viewing: the title (large, bold, two
// lines at most) and "Edit details"; editing: the "Title" field, "Cancel"
// and "Save"; both end with "Close".
class BookDetailsHeader : public QWidget {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void()> onEdit, onCancel, onSave, onClose;
    };
    explicit BookDetailsHeader(Handlers handlers, QWidget* parent = nullptr);

    void setEditing(bool editing);
    void setTitle(const QString& title);
    bool editing() const { return m_editing; }
    QLineEdit* titleField() const { return m_field; }
    QLabel* titleLabel() const { return m_title; }
    QToolButton* editButton() const { return m_edit; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }
    QToolButton* closeButton() const { return m_close; }

private:
    Handlers m_handlers;
    bool m_editing = false;
    QString m_fullTitle;
    QLabel* m_title;
    QLineEdit* m_field;
    QToolButton* m_edit;
    QPushButton* m_cancel;
    QPushButton* m_save;
    QToolButton* m_close;
};

// One entry of the shortcuts list: its icon, label and address (two lines
// at most), and edit and delete buttons.
class ShortcutListTile : public QWidget {
    Q_OBJECT
public:
    ShortcutListTile(const ShortcutItem& item, std::function<void()> onEdit, std::function<void()> onDelete,
                     QWidget* parent = nullptr);
    const QString& key() const { return m_item.id; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* deleteButton() const { return m_delete; }
    QLabel* subtitle() const { return m_url; }

private:
    ShortcutItem m_item;
    QLabel* m_url;
    QToolButton* m_edit;
    QToolButton* m_delete;
};

} // namespace penmark::grid
