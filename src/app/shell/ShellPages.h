#pragma once

#include <QWidget>

class QLabel;

namespace penmark::shell {

// A page that shows only its title, centred, until its screen exists.
class TitlePage : public QWidget {
    Q_OBJECT
public:
    explicit TitlePage(const QString& title, QWidget* parent = nullptr);
    QString title() const;

private:
    QLabel* m_title;
};

// The character hub is not offered yet; this page says so.
class CharacterHubPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit CharacterHubPlaceholder(QWidget* parent = nullptr);

private:
    QLabel* m_heading;
    QLabel* m_subtitle;
    QWidget* m_icon;
};

} // namespace penmark::shell
