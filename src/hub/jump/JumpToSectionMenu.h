#pragma once

#include "app/state/Container.h"
#include "ui/widgets/ClickableSurface.h"

#include <QFrame>
#include <QListView>
#include <QPointer>
#include <functional>


// "Jump to...": a box in the library header whose list offers the current
// page's sections (without the empty ones while those are hidden) and opens
// the one chosen. The list follows titles, counts and the hide-empty choice
// while it is open.
namespace penmark {
class ContentHubNotifier;
}

namespace penmark::hub {

class JumpListModel;

class JumpToSectionMenu : public ui::ClickableSurface {
    Q_OBJECT
public:
    JumpToSectionMenu(state::Container& c, std::function<void(const QString&)> openSection, QWidget* parent = nullptr);

    // The sections to offer, in the order the writer sees them; without
    // one, the current page's sections in hub order.
    void setSectionOrder(std::function<QStringList()> order);
    // Reads the offered sections again (the list follows the hub, the page
    // and the hide-empty choice by itself).
    void refresh();

    void openList();
    // The open list's pop-up and view; none while closed.
    QFrame* popup() const { return m_popup; }
    QListView* listView() const { return m_list; }
    JumpListModel* model() const { return m_model; }

private:
    void choose(const QString& sectionId);

    state::Container& m_c;
    ContentHubNotifier& m_hub;
    std::function<void(const QString&)> m_openSection;
    std::function<QStringList()> m_order;
    JumpListModel* m_model;
    QPointer<QFrame> m_popup;
    QPointer<QListView> m_list;
};

} // namespace penmark::hub
