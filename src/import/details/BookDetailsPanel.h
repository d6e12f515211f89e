#pragma once

#include <functional>
#include <optional>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace penmark::ui {
class ChipRow;
class ColourDot;
} // namespace penmark::ui

// The right-hand side of the import review: the metadata the focused
// document will get (title, category, status, summary, tags, cover), or,
// with several documents selected, a bulk editor of category, status and
// tags. It keeps nothing of its own: the review gives it the focused
// document's values on every change and hears every edit through the
// callbacks.
namespace penmark::import {

// The dot of a status key in this panel ("idea" lighter than in the list);
// #BDBDBD for a text that is no key.
QColor statusDotColor(const QString& status);

// A cover's thumbnail, decoded once per path at the size it is drawn.
class CoverThumbnails : public QObject {
    Q_OBJECT
public:
    enum class State { loading, ready, broken };
    static constexpr QSize kSize{120, 80};

    using QObject::QObject;
    // The state of the path's thumbnail; the first ask starts its decoding
    // on a worker thread.
    State state(const QString& path);
    QImage image(const QString& path) const { return m_images.value(path); }

signals:
    void ready(const QString& path);

private:
    QHash<QString, State> m_states;
    QHash<QString, QImage> m_images;
};

// Decodes an image file to fill the size (cropped to it, as a cover is
// shown); a null image when the file cannot be read or decoded.
QImage decodeCoverThumbnail(const QString& path, const QSize& size);

struct BookDetailsInputs {
    QString fileKey; // the focused document: a new one refills the text fields
    bool bulk = false;
    int selectedCount = 0;
    QString title;
    QString summary;
    QStringList categories;
    QString category;
    QString status;
    QStringList tags;
    std::optional<QString> coverPath;
};

class BookDetailsPanel : public QWidget {
    Q_OBJECT
public:
    explicit BookDetailsPanel(QWidget* parent = nullptr);

    void setInputs(const BookDetailsInputs& inputs);
    const BookDetailsInputs& inputs() const { return m_in; }

    std::function<void(const QString&)> onTitleEdited;
    std::function<void(const QString&)> onSummaryEdited;
    std::function<void(const QString&)> onCategoryChanged;
    std::function<void(const QString&)> onStatusChanged;
    std::function<void()> onAddTag;
    std::function<void(const QString&)> onRemoveTag;
    std::function<void()> onSelectCover;
    std::function<void()> onRemoveCover;

    // What tests read and press.
    QLabel* heading() const { return m_heading; }
    QLineEdit* titleField() const { return m_title; }
    QPlainTextEdit* summaryField() const { return m_summary; }
    QComboBox* categoryBox() const { return m_categoryBox; }
    QComboBox* statusBox() const { return m_statusBox; }
    QColor statusDot() const;
    QPushButton* addTagButton() const { return m_addTag; }
    QPushButton* coverButton() const { return m_coverButton; }
    QPushButton* removeCoverButton() const { return m_removeCover; }
    QList<QWidget*> tagChips() const;
    QLabel* noTagsLabel() const { return m_noTags; }
    QLabel* coverNameLabel() const { return m_coverName; }
    // "none", "loading", "ready" or "broken": what the cover box shows.
    QString coverView() const;
    bool sectionShown(const QString& name) const;
    CoverThumbnails* thumbnails() const { return m_thumbs; }

private:
    // The parts, top to bottom; each adds its section to the column.
    void buildHeading(QWidget* content, QVBoxLayout* column);
    void buildTitle(QWidget* content, QVBoxLayout* column);
    void buildCategory(QWidget* content, QVBoxLayout* column);
    void buildStatus(QWidget* content, QVBoxLayout* column);
    void buildSummary(QWidget* content, QVBoxLayout* column);
    void buildTags(QWidget* content, QVBoxLayout* column);
    void buildCover(QWidget* content, QVBoxLayout* column);
    // A titled section of the panel, named for sectionShown.
    QVBoxLayout* addSection(const QString& name, QWidget* content, QVBoxLayout* column);
    void rebuildTags();
    void refreshCover();
    void fitSummaryHeight();

    BookDetailsInputs m_in;
    bool m_first = true;
    QLabel* m_heading;
    QHash<QString, QWidget*> m_sections;
    QLineEdit* m_title;
    QComboBox* m_categoryBox;
    QComboBox* m_statusBox;
    ui::ColourDot* m_dot;
    QPlainTextEdit* m_summary;
    QPushButton* m_addTag;
    QFrame* m_tagBox;
    ui::ChipRow* m_tagRow;
    QLabel* m_noTags;
    QPushButton* m_coverButton;
    QStackedWidget* m_coverStack;
    QStackedWidget* m_thumbStack;
    QLabel* m_thumb;
    QLabel* m_coverName;
    QPushButton* m_removeCover;
    CoverThumbnails* m_thumbs;
};

} // namespace penmark::import
