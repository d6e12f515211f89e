#pragma once

#include <QWidget>

namespace penmark::editing {

// "Privacy Policy": the policy's sections and the data management note.
class PrivacyPolicyPage : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyPolicyPage(QWidget* parent = nullptr);
};

} // namespace penmark::editing
