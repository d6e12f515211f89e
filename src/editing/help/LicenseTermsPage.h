#pragma once

#include <QWidget>

namespace penmark::editing {

// "Licensing": the software licence, the terms of use and the open-source
// components.
class LicenseTermsPage : public QWidget {
    Q_OBJECT
public:
    explicit LicenseTermsPage(QWidget* parent = nullptr);
};

} // namespace penmark::editing
