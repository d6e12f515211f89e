/*
 * Implements ContentItem::copyWith by copying the whole item, then overwriting the fields the
 * changes mention.
 */
#include "data/records/LibraryRecords.h"

namespace penmark {

namespace {
// For a nested optional, T is itself an optional, so a present but empty change clears the field.
template <class T> void apply(T& field, const std::optional<T>& change) {
    if (change) field = *change;
}
} // namespace

ContentItem ContentItem::copyWith(const ContentItemChanges& c) const {
    ContentItem r = *this;
    apply(r.title, c.title);
    apply(r.docPath, c.docPath);
    apply(r.coverPath, c.coverPath);
    apply(r.series, c.series);
    apply(r.tags, c.tags);
    apply(r.summary, c.summary);
    apply(r.status, c.status);
    apply(r.wordCount, c.wordCount);
    apply(r.sectionId, c.sectionId);
    apply(r.pageId, c.pageId);
    return r;
}

} // namespace penmark
