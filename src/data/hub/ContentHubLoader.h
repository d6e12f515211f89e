#pragma once

#include "data/hub/ContentMetadataStore.h"
#include "data/hub/FolderCategories.h"
#include "data/hub/HubPageStore.h"
#include "data/hub/HubState.h"
#include "data/hub/SectionStore.h"

#include <functional>

// Builds the whole ContentHubState from the database: pages, sections, the
// ordered ids of every section and their counts, no items. Repairs the
// section data on every load, so that no book is ever missing from view:
// links to rows that are gone are deleted, "Ungrouped"-titled sections are
// merged into the default page's ungrouped section, every page gets its
// ungrouped section, the legacy "__ungrouped__" group is migrated, and a
// live row that no section lists is filed under the default page's
// ungrouped section.
namespace penmark {

// A loaded state with the tallies its counts were made from.
struct HubLoad {
    ContentHubState state;
    ContentTallies tallies;
};

// ensurePageUngroupedSections over known pages: each page without its
// ungrouped section gets it appended (the default page's takes the legacy
// group's ids when there are any); the legacy key leaves the state.
ContentHubState ensurePageUngroupedSections(const ContentHubState& s, const QList<HubPageModel>& pages);

class ContentHubLoader {
public:
    using Progress = std::function<void(qint64 loaded, qint64 total)>;

    ContentHubLoader(ContentMetadataStore contents, SectionStore sections)
        : m_contents(contents), m_sections(sections) {}

    void setProgressCallback(Progress progress) { m_progress = std::move(progress); }

    // Logs and rethrows any failure that ends the load.
    HubLoad load();

    // The sections made for a library that has content but no sections and
    // no links: one per folder category on the default page, in order of
    // first appearance, items by row order; uncategorised items are linked
    // under the default page's ungrouped section. Each category is written
    // in its own savepoint; one that fails is logged and left out.
    AutoSectionResult createSectionsFromCategories(const CategoryGroups<QString>& groups);

    const ContentMetadataStore& contentStore() const { return m_contents; }
    const SectionStore& sectionStore() const { return m_sections; }

private:
    void autoCreateSectionsMetadataOnly(const QStringList& liveIds);
    QList<ContentItem> loadContentFromDb(const QStringList& ids);
    HubLoad loadSectionMetadataOnly(const QList<Section>& rows, const IdListMap& links, const ContentScan& scan);
    // Links and series written for ids the load filed somewhere new; a
    // failure is logged, the loaded state holds them all the same.
    void persistFiling(const QStringList& ids, const QString& sectionId, const char* event);

    ContentMetadataStore m_contents;
    SectionStore m_sections;
    Progress m_progress;
};

} // namespace penmark
